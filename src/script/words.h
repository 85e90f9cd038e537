// Reading the words of a script line: numbers, whole numbers, booleans, and
// a word quoted in a message. Shared by the parser, the runner and the
// replay checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "script/script.h"

namespace brisko::script {

// A word of a script quoted in a message: escaped, and cut short.
std::string Q(const std::string& s);
std::string Lower(std::string s);
// A whole token that is a decimal number (sign, digits, optional fraction).
std::optional<double> Number(const Token& t);
std::optional<std::int64_t> Integer(const Token& t, std::int64_t lo, std::int64_t hi);
std::optional<bool> Boolean(const Token& t);
std::string BoolText(bool b);

}  // namespace brisko::script
