// The small tables the extras keep as text (the best times, the best
// scores): read a line at a time, split into words, their numbers read
// strictly. No stream, no locale: the same bytes read the same everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace brisko::shell {

// The lines of a text, first to last. A '\n' ends a line; the text after the
// last one, if any, is a line too (an empty text has none, "\n" one empty
// line). A '\r' before the '\n' stays in the line: the words take it as a
// blank.
class TableLines {
  public:
    explicit TableLines(std::string_view text) : rest_(text) {}
    // The next line; false at the end.
    bool next(std::string_view& line);
    // The number of the line last given, from 1.
    int number() const { return n_; }

  private:
    std::string_view rest_;
    int n_ = 0;
};

// The words of a line, split at blanks (space, tab, CR, VT, FF), none empty.
std::vector<std::string_view> TableWords(std::string_view line);

// A whole number written as decimal digits alone (no sign, no blank, no
// point), that fits in 64 bits; nothing otherwise.
std::optional<std::int64_t> TableNumber(std::string_view word);

}  // namespace brisko::shell
