#include "game/readout.h"

#include <cmath>
#include <limits>

#include "forms/numbers.h"

namespace brisko {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads [sign] digits [. digits] from position i; returns how many characters
// made a number (0 if none) and its value.
std::size_t ScanNumber(std::string_view s, std::size_t i, double& value) {
    const std::size_t start = i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t numberStart = i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        std::size_t frac = 0;
        while (j < s.size() && IsDigit(s[j])) {
            ++j;
            ++frac;
        }
        if (frac > 0) {
            i = j;
            digits += frac;
        }
    }
    if (digits == 0) return 0;
    double v = 0;
    if (forms::ReadDecimal(s.substr(numberStart, i - numberStart), v) == forms::ReadResult::OutOfRange) {
        // Too many digits for a double: a whole part that is not all zeros
        // is as large as a double goes, anything else as small (zero).
        bool large = false;
        for (std::size_t k = numberStart; k < i && s[k] != '.'; ++k) large = large || s[k] != '0';
        v = large ? std::numeric_limits<double>::max() : 0;
    }
    value = negative ? -v : v;
    return i - start;
}

}  // namespace

std::optional<double> ReadStrict(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    double v = 0;
    const std::size_t n = ScanNumber(text, i, v);
    if (n == 0) return std::nullopt;
    i += n;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i != text.size()) return std::nullopt;
    return v;
}

double ReadStrictOr(std::string_view text, double fallback) { return ReadStrict(text).value_or(fallback); }

double ReadLenient(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    double v = 0;
    return ScanNumber(text, i, v) ? v : 0;
}

std::string WritePlain(std::int64_t n) { return std::to_string(n); }

std::string WriteSigned(std::int64_t n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

std::int16_t ToInt16(double v) {
    if (std::isnan(v)) return 0;
    v = std::floor(v);
    if (v < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
    if (v > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(v);
}

std::int64_t ToWide(double v) {
    if (std::isnan(v)) return 0;
    v = std::floor(v);
    constexpr double lim = 9.0e15;  // well inside the exact range of a double
    if (v < -lim) return static_cast<std::int64_t>(-lim);
    if (v > lim) return static_cast<std::int64_t>(lim);
    return static_cast<std::int64_t>(v);
}

}  // namespace brisko
