// Reading and writing the read-outs: no text, however odd, makes them fail.
#include "game/readout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace brisko;

// Each case gives a text, its strict reading and its lenient reading. Strict accepts only one
// number with spaces around it and yields nothing otherwise. Lenient takes the leading number, or
// 0 if there is none. For example, "7x" and "1 2" have no strict reading but read as 7 and 1
// leniently, and "0013" reads as 13 both ways.
TEST(Readout, StrictAndLenientReadings) {
    struct Case {
        std::string text;
        std::optional<double> strict;
        double lenient;
    };
    const Case cases[] = {
        {"1", 1, 1},
        {" 2", 2, 2},
        {"12 ", 12, 12},
        {"  -3", -3, -3},
        {"+4", 4, 4},
        {"2.5", 2.5, 2.5},
        {"", std::nullopt, 0},
        {"   ", std::nullopt, 0},
        {"abc", std::nullopt, 0},
        {"7x", std::nullopt, 7},
        {"1 2", std::nullopt, 1},
        {"-", std::nullopt, 0},
        {".", std::nullopt, 0},
        {"\xff\xfe", std::nullopt, 0},
        {"99999999999999999999", 1e20, 1e20},
        {"0013", 13, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        EXPECT_EQ(ReadStrict(c.text), c.strict);
        EXPECT_EQ(ReadLenient(c.text), c.lenient);
    }
    // ReadStrictOr returns the given fallback whenever the strict reading fails.
    EXPECT_EQ(ReadStrictOr("x", -1), -1);
}

TEST(Readout, WrittenForms) {
    EXPECT_EQ(WritePlain(19), "19");
    EXPECT_EQ(WritePlain(-1), "-1");
    EXPECT_EQ(WriteSigned(2), " 2");
    EXPECT_EQ(WriteSigned(0), " 0");
    EXPECT_EQ(WriteSigned(-2), "-2");
    EXPECT_EQ(WriteSigned(74069), " 74069") << "a whole game's score passes 32767";
}

TEST(Readout, CutsStayInRange) {
    // ToInt16 floors instead of truncating, so -0.5 becomes -1 while 7.9 becomes 7. Values beyond
    // the 16-bit range clamp to 32767 or -32768.
    EXPECT_EQ(ToInt16(7.9), 7);
    EXPECT_EQ(ToInt16(-0.5), -1);
    EXPECT_EQ(ToInt16(1e20), 32767);
    EXPECT_EQ(ToInt16(-1e20), -32768);
    EXPECT_EQ(ToWide(40000.0), 40000);
    // ToWide clamps at 9e15, not at the 64-bit limit.
    EXPECT_EQ(ToWide(1e300), 9000000000000000LL);
}

}  // namespace
