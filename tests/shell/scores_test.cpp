// The best scores: ten games at most, the best first, kept as text.
#include "shell/scores.h"

#include <gtest/gtest.h>

namespace brisko::shell {
namespace {

// The entry is built in brace order, with the date before the time played, although the arguments
// take the time played before the date.
ScoreEntry Game(std::int64_t score, int level = 3, std::int64_t played = 60'000, std::string date = "2026-12-13") {
    return {score, level, std::move(date), played};
}

// The order this test pins down: the higher score first; on equal scores the higher level; on
// equal score and level the shorter time played; on a full tie the entry already there stays
// above.
TEST(BestScores, TheBestStandFirstAndOnlyTenAreKept) {
    BestScores t;
    EXPECT_EQ(t.insert(Game(5000)), 0u);
    EXPECT_EQ(t.insert(Game(9000)), 0u);
    EXPECT_EQ(t.insert(Game(5000, 4)), 1u);          // the same score, further
    EXPECT_EQ(t.insert(Game(5000, 3, 50'000)), 2u);  // the same score and level, quicker
    // The table so far is 9000, 5000 at level 4, 5000 in 50 s, then the first 5000; the exact tie
    // goes below that one, at index 4.
    EXPECT_EQ(t.insert(Game(5000, 3, 60'000, "later")), 4u);  // a tie stands below the one there first
    EXPECT_EQ(t.entries()[3].date, "2026-12-13");
    // Five entries plus these five fill the table to exactly kKept.
    for (int i = 0; i < 5; ++i) t.insert(Game(100 + i));
    ASSERT_EQ(t.entries().size(), BestScores::kKept);
    // The table is full and 50 ranks below its last entry, 100, so nothing is inserted.
    EXPECT_EQ(t.insert(Game(50)), std::nullopt);  // does not make the ten
    // 20000 goes to the top and the lowest entry, 100, drops off the end, which leaves 101 last.
    EXPECT_EQ(t.insert(Game(20'000)), 0u);
    EXPECT_EQ(t.entries().size(), BestScores::kKept);
    EXPECT_EQ(t.entries().back().score, 101);
    // Above(a, b) is read as "a ranks above b": no entry may rank above the one before it.
    for (std::size_t i = 1; i < t.entries().size(); ++i)
        EXPECT_FALSE(BestScores::Above(t.entries()[i], t.entries()[i - 1])) << i;
}

// Negative scores, levels 0 and 13, and negative times played are rejected, while a time of 0 is
// accepted. A date is cut at its first newline, so the text after it never becomes a line of its
// own in the saved table.
TEST(BestScores, WhatIsNoGameIsNotKeptAndADateIsOneShortLine) {
    BestScores t;
    EXPECT_EQ(t.insert(Game(-1)), std::nullopt);
    EXPECT_EQ(t.insert(Game(10, 0)), std::nullopt);
    EXPECT_EQ(t.insert(Game(10, 13)), std::nullopt);
    EXPECT_EQ(t.insert(Game(10, 3, -5)), std::nullopt);
    EXPECT_EQ(t.insert(Game(10, 3, 0, "today\nscore 99999")), 0u);
    EXPECT_EQ(t.entries()[0].date, "today");
    // This score ties with the first 10 and is placed below it, at index 1. Its date of 100
    // characters is cut to kLongestDate.
    EXPECT_EQ(t.insert(Game(10, 3, 0, std::string(100, 'x'))), 1u);
    EXPECT_EQ(t.entries()[1].date.size(), BestScores::kLongestDate);
}

TEST(BestScores, TheTableReadsBackAndABrokenTextGivesAnEmptyTableAndOneMessage) {
    BestScores t;
    t.insert(Game(75'135, 12, 612'400, "2026-12-13 18:45"));
    t.insert(Game(3000, 2, 40'000, "a \"quoted\" \\ date"));
    // A date is written between double quotes, with each quote and backslash inside it escaped by
    // a backslash.
    EXPECT_EQ(t.text(),
              "brisko-scores 1\n"
              "score 75135 level 12 played 612400 date \"2026-12-13 18:45\"\n"
              "score 3000 level 2 played 40000 date \"a \\\"quoted\\\" \\\\ date\"\n");
    std::string message;
    EXPECT_EQ(BestScores::Read(t.text(), &message), t);
    EXPECT_EQ(message, "");
    // A header with no lines after it is an empty table, not an error.
    EXPECT_EQ(BestScores::Read("brisko-scores 1\n", &message), BestScores());
    EXPECT_EQ(message, "");

    std::string eleven = "brisko-scores 1\n";
    for (int i = 0; i < 11; ++i) eleven += "score " + std::to_string(1000 - i) + " level 1 played 5 date \"d\"\n";
    // Each text here must read as an empty table with a message. The cases include ascending
    // scores, which break the best-first order, eleven lines, which are more than kKept, and a
    // text one byte longer than kLongestText.
    const std::string broken[] = {
        "",
        "score 10 level 1 played 5 date \"d\"\n",                             // no header
        "brisko-scores 1\nscore 10 level 1 played 5 date d\n",                // the date unquoted
        "brisko-scores 1\nscore 10 level 1 played 5 date \"d\n",              // the quote not closed
        "brisko-scores 1\nscore 10 level 14 played 5 date \"d\"\n",           // no such level
        "brisko-scores 1\nscore -10 level 1 played 5 date \"d\"\n",           // no such score
        "brisko-scores 1\nscore 10 level 1 played 5\n",                       // cut short
        "brisko-scores 1\nscore 10 level 1 played 5 date \"d\"\nscore 20 level 1 played 5 date \"d\"\n",  // order
        eleven,
        std::string(BestScores::kLongestText + 1, ' '),
    };
    for (const std::string& text : broken) {
        message.clear();
        EXPECT_EQ(BestScores::Read(text, &message), BestScores()) << text.substr(0, 80);
        EXPECT_NE(message, "") << text.substr(0, 80);
    }
}

}  // namespace
}  // namespace brisko::shell
