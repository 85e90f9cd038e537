/*
 * Reads small text tables without streams: TableLines steps through lines, TableWords splits one
 * line at blanks, and TableNumber reads one word as an unsigned decimal.
 */
#include "shell/tabletext.h"

#include <charconv>

namespace brisko::shell {

bool TableLines::next(std::string_view& line) {
    if (rest_.empty()) return false;
    const auto end = rest_.find('\n');
    line = rest_.substr(0, end);
    // With no '\n' left, the whole rest is this line and the text is used up. Otherwise the '\n'
    // is skipped too, so "\n" gives one empty line and then ends.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    ++n_;
    return true;
}

std::vector<std::string_view> TableWords(std::string_view line) {
    constexpr std::string_view kBlanks = " \t\r\v\f";
    std::vector<std::string_view> out;
    for (std::size_t at = line.find_first_not_of(kBlanks); at != std::string_view::npos;
         at = line.find_first_not_of(kBlanks, at)) {
        const auto end = line.find_first_of(kBlanks, at);
        out.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end;
    }
    return out;
}

std::optional<std::int64_t> TableNumber(std::string_view word) {
    // from_chars would take a leading '-', so the first character must be a digit. "-5" and "+5"
    // give nothing.
    if (word.empty() || word[0] < '0' || word[0] > '9') return std::nullopt;
    std::int64_t v = 0;
    const char* end = word.data() + word.size();
    const auto r = std::from_chars(word.data(), end, v);
    // A value too big for 64 bits sets ec. A word with anything after its digits, as "12a", stops
    // ptr short of the end.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

}  // namespace brisko::shell
