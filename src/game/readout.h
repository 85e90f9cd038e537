// The four read-outs (nuts, lives, score, level) hold their value as text.
// These are the two ways the game reads such a text and the two ways it
// writes a number back. None of them fails on any text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brisko {

// Strict reading: the whole text, blanks around it allowed, must be a decimal
// number (optional sign, digits, optional fraction). Anything else reads as
// no number at all.
std::optional<double> ReadStrict(std::string_view text);

// Strict reading with a fallback for a text that is not a number.
double ReadStrictOr(std::string_view text, double fallback);

// Lenient reading: the longest decimal number at the start of the text,
// leading blanks skipped; 0 when the text starts with no number.
double ReadLenient(std::string_view text);

// Plain digits: "19", "-3".
std::string WritePlain(std::int64_t n);

// Signed-blank form: one blank before a number that is not negative (" 2"),
// the minus sign otherwise ("-2").
std::string WriteSigned(std::int64_t n);

// A reading cut to a whole number, rounded down and held inside the range of
// the game's 16-bit fields (and of a whole game's score for the wide form).
std::int16_t ToInt16(double v);
std::int64_t ToWide(double v);

}  // namespace brisko
