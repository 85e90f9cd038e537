/*
 * Reads the words of a script line: Number checks that an unquoted token is an optional sign,
 * digits and at most one dot, then leaves the value to forms::ReadDecimal; Integer and Boolean
 * build on that, and Q and BoolText give the forms that messages show.
 */
#include "script/words.h"

#include <cctype>
#include <cmath>

#include "files/files.h"
#include "forms/numbers.h"

namespace brisko::script {

std::string Q(const std::string& s) { return "'" + files::Excerpt(s) + "'"; }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::optional<double> Number(const Token& t) {
    if (t.quoted || t.text.empty()) return std::nullopt;
    const std::string& s = t.text;
    // The sign is skipped only for the character check; a leading '+' is cut off before
    // ReadDecimal, while '-' is passed on.
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    bool digits = false, dot = false;
    for (std::size_t k = i; k < s.size(); ++k) {
        if (std::isdigit(static_cast<unsigned char>(s[k]))) {
            digits = true;
        } else if (s[k] == '.' && !dot) {
            dot = true;
        } else {
            return std::nullopt;
        }
    }
    // "-", "." and "+." hold no digit and are refused here.
    if (!digits) return std::nullopt;
    double v = 0;
    if (forms::ReadDecimal(std::string_view(s).substr(s[0] == '+' ? 1 : 0), v) != forms::ReadResult::Ok)
        return std::nullopt;
    return v;
}

std::optional<std::int64_t> Integer(const Token& t, std::int64_t lo, std::int64_t hi) {
    auto v = Number(t);
    // 2.5 fails the floor test; with lo 1 and hi 5, "7" gives nothing.
    if (!v || std::floor(*v) != *v || *v < static_cast<double>(lo) || *v > static_cast<double>(hi)) return std::nullopt;
    return static_cast<std::int64_t>(*v);
}

std::optional<bool> Boolean(const Token& t) {
    if (t.quoted) return std::nullopt;
    // "TRUE", "true" and "True" all read as true.
    const std::string l = Lower(t.text);
    if (l == "true") return true;
    if (l == "false") return false;
    return std::nullopt;
}

std::string BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace brisko::script
