// Read-outs with more digits than a double can hold read as the largest or
// the smallest number, never as something unrelated.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/readout.h"

namespace brisko {
namespace {

TEST(ReadoutExtremes, TooManyDigitsReadAsTheNearestNumberADoubleHolds) {
    const std::string huge = "1" + std::string(400, '0');
    const double max = std::numeric_limits<double>::max();
    EXPECT_EQ(ReadStrict(huge), max);
    EXPECT_EQ(ReadStrict(" -" + huge + " "), -max);
    EXPECT_EQ(ReadLenient(huge + "abc"), max);
    EXPECT_EQ(ToWide(*ReadStrict(huge)), 9'000'000'000'000'000);
    EXPECT_EQ(ToInt16(ReadLenient(huge)), 32767);
    // A fraction too small for a double is zero.
    EXPECT_EQ(ReadStrict("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_EQ(ReadStrict(std::string(400, '0') + ".5"), 0.5);
}

}  // namespace
}  // namespace brisko
