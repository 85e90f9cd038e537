// The kept tables' reader: lines, words and numbers, without a stream.
#include "shell/tabletext.h"

#include <gtest/gtest.h>

#include <string>

namespace brisko::shell {
namespace {

// Gathers every line TableLines yields and checks at each step that number() counts from 1, so the
// third line read reports 3.
std::vector<std::string> AllLines(std::string_view text) {
    TableLines lines(text);
    std::vector<std::string> out;
    for (std::string_view l; lines.next(l);) {
        out.emplace_back(l);
        EXPECT_EQ(lines.number(), static_cast<int>(out.size()));
    }
    return out;
}

TEST(TableText, LinesEndAtALineBreakAndTheLastNeedsNone) {
    using L = std::vector<std::string>;
    EXPECT_EQ(AllLines(""), L{});
    EXPECT_EQ(AllLines("\n"), L{""});
    // Only a line break ends a line: a break at the very end adds no empty line, a lone break
    // makes one empty line, and two breaks in a row make an empty line between.
    EXPECT_EQ(AllLines("a\n\nb"), (L{"a", "", "b"}));
    // A carriage return before the break stays in the line, as "a\r".
    EXPECT_EQ(AllLines("a\r\nb\n"), (L{"a\r", "b"}));
    const std::string longLine(100'000, 'x');
    // A 100,000-character line comes back whole, and the next line still follows it.
    EXPECT_EQ(AllLines(longLine + "\nend\n"), (L{longLine, "end"}));
}

TEST(TableText, WordsAreSplitAtAnyBlank) {
    using W = std::vector<std::string_view>;
    EXPECT_EQ(TableWords(""), W{});
    // Space, tab and carriage return all count as blanks, so a text of blanks alone has no words.
    EXPECT_EQ(TableWords(" \t\r "), W{});
    EXPECT_EQ(TableWords("level 3 12000"), (W{"level", "3", "12000"}));
    // Leading, doubled and trailing blanks separate words without making empty ones.
    EXPECT_EQ(TableWords("\tgame  612400\r"), (W{"game", "612400"}));
}

TEST(TableText, ANumberIsDigitsAloneThatFit) {
    // Only plain decimal digits that fit a signed 64-bit value make a number: leading zeros are
    // allowed, but any sign, blank, point, exponent or hex prefix refuses the whole word.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"0", 0},
        {"007", 7},
        {"9223372036854775807", 9'223'372'036'854'775'807},
        {"9223372036854775808", std::nullopt},  // past 64 bits
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1000x", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [word, want] : cases) EXPECT_EQ(TableNumber(word), want) << word;
}

}  // namespace
}  // namespace brisko::shell
