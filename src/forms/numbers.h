// Numbers to text and back, exactly and whatever the locale: the state dump,
// the read-outs and the scripts all go through here, so a number reads and
// writes the same on every build of the game (the desktop and the browser).
#pragma once

#include <string>
#include <string_view>

namespace forms {

// The shortest text that reads back to exactly `v`: plain ("12.5", "4900",
// "0.001") or scientific ("1e+05", "1.5e-07"), whichever is shorter, plain
// when both are as long; a whole number written plain is its exact value.
// "-0", "inf", "-inf", "nan" and "-nan" for the values that have no digits.
void AppendShortest(std::string& out, float v);
void AppendShortest(std::string& out, double v);
std::string Shortest(float v);
std::string Shortest(double v);

enum class ReadResult {
    Ok,
    NotANumber,  // not [-]digits[.digits] with a digit on either side of the point
    OutOfRange,  // beyond the largest double, or too small to be anything but zero
};

// Reads a decimal number written [-]digits[.digits] (".5" and "5." too, no
// exponent, no blanks) to the nearest double, a tie going to the even one.
// The whole text must be the number. On OutOfRange `value` is left alone.
ReadResult ReadDecimal(std::string_view text, double& value);

}  // namespace forms
