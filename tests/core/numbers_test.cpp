// The game's own number conversions against the standard library's, which
// the native build still has: the same text for every value written, the
// same double for every decimal read.
#include "forms/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace {

using forms::ReadDecimal;
using forms::ReadResult;
using forms::Shortest;

// to_chars without a format or precision writes the shortest text that reads back to the same
// value, choosing plain or scientific form by length. This is the reference every written value is
// held to, and 64 bytes is more than any float or double needs that way.
template <class F>
std::string Standard(F v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// On a mismatch the raw bits are printed, 32 for a float and 64 for a double, so the exact value
// can be rebuilt; the printed decimal could itself be the fault.
template <class F>
void ExpectLikeStandard(F v) {
    ASSERT_EQ(Shortest(v), Standard(v))
        << "bits " << std::bit_cast<std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>>(v);
}

TEST(Numbers, WritesTrickyValuesAsTheStandardDoes) {
    // These values include both signed zeros, whole numbers at and above 2^24 where floats start
    // skipping integers, and values near the plain-versus-scientific switch. They also include the
    // largest, smallest normal and smallest subnormal floats, repeating fractions, and infinities
    // and NaNs of both signs.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            0.1f,
                            0.5f,
                            12.5f,
                            4900.0f,
                            -5000.0f,
                            10000.0f,
                            100000.0f,
                            123456.0f,
                            1234567.0f,
                            16777216.0f,
                            16777218.0f,
                            33554436.0f,
                            1e10f,
                            1.2345e13f,
                            123456789e5f,
                            1e15f,
                            9.999999e9f,
                            1e-5f,
                            0.001f,
                            0.0001f,
                            1e-7f,
                            3.4028235e38f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            1.17549421e-38f,
                            7.0385307e-26f,
                            2.0f / 3.0f,
                            1.0f / 3.0f,
                            0.3f,
                            8388608.5f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN()};
    for (float v : floats) ExpectLikeStandard(v);
    const double doubles[] = {0.0,
                              -0.0,
                              0.1,
                              0.3,
                              1.0 / 3.0,
                              5e-324,
                              2.2250738585072014e-308,
                              1.7976931348623157e308,
                              1e22,
                              1e23,
                              9007199254740993.0,
                              123456789012345680.0,
                              1e21,
                              5e-7,
                              2.0 / 3.0,
                              4503599627370496.5,
                              0.000123456789,
                              1e100,
                              1.5e300,
                              9.5367431640625e-07};
    for (double v : doubles) ExpectLikeStandard(v);
}

TEST(Numbers, WritesEveryKindOfValueAsTheStandardDoes) {
    // Every quarter twip the scene can hold, and its negative.
    for (int q = 0; q <= 4 * 40000; ++q) {
        ExpectLikeStandard(static_cast<float>(q) / 4.0f);
        ExpectLikeStandard(-static_cast<float>(q) / 4.0f);
    }
    // Random bit patterns cover every exponent, subnormals included.
    std::mt19937_64 random(18);
    for (int k = 0; k < 100000; ++k) {
        const std::uint64_t b = random();
        ExpectLikeStandard(std::bit_cast<float>(static_cast<std::uint32_t>(b)));
        ExpectLikeStandard(std::bit_cast<double>(b));
    }
    // Whole numbers around every power of two and ten, where plain and
    // scientific come close.
    for (int p = 0; p < 64; ++p) {
        for (int d = -3; d <= 3; ++d) {
            ExpectLikeStandard(std::ldexp(1.0f, p) + static_cast<float>(d));
            ExpectLikeStandard(std::ldexp(1.0, p) + d);
            ExpectLikeStandard(std::nextafter(std::pow(10.0f, static_cast<float>(p % 39)), 0.0f));
            ExpectLikeStandard(std::nextafter(std::pow(10.0, p), 1e300));
        }
    }
}

// The standard reading of the same text: the value, or what went wrong.
ReadResult StandardRead(const std::string& text, double& v) {
    // chars_format::fixed accepts no exponent. Out-of-range input is reported as such, and any
    // other error or unread trailing text makes the whole string not a number.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) return ReadResult::OutOfRange;
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return ReadResult::NotANumber;
    return ReadResult::Ok;
}

void ExpectReadLikeStandard(const std::string& text) {
    // Both start at 7. On an out-of-range read from_chars leaves the value untouched, so the bit
    // comparison then requires ReadDecimal to leave 7 as well.
    double mine = 7, standard = 7;
    const ReadResult a = ReadDecimal(text, mine);
    const ReadResult b = StandardRead(text, standard);
    ASSERT_EQ(a, b) << text;
    if (a == ReadResult::NotANumber) return;  // the standard reads a part of it
    // Bits are compared rather than values, so -0 and 0 must agree too.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(mine), std::bit_cast<std::uint64_t>(standard)) << text;
}

TEST(Numbers, ReadsDecimalsAsTheStandardDoes) {
    const std::string zeros300(300, '0'), nines400(400, '9');
    // These cover zero with a sign, a point with no digits on one side, values on rounding
    // boundaries, and digits that only differ far beyond a double's precision, so correct rounding
    // needs every digit. They also cover overflow by hundreds of digits, values near and below the
    // smallest subnormal, and an exponent letter that leaves text unread.
    const std::string texts[] = {
        "0",
        "-0",
        "5",
        "5.",
        ".5",
        "-.5",
        "12.5",
        "4900",
        "0.1",
        "0.30000000000000004",
        "9007199254740993",
        "9007199254740993.0000000000001",
        "123456789012345678901234567890",
        "1" + zeros300,
        "17976931348623157" + std::string(292, '0'),
        "17976931348623159" + std::string(292, '0'),
        nines400,
        "0." + zeros300 + "1",
        "0." + std::string(323, '0') + "5",
        "0." + std::string(323, '0') + "24703282292062328",
        "0." + std::string(323, '0') + "2470328229206232720882538",
        "0." + std::string(400, '0') + "1",
        "2.2250738585072011e-308",  // not a decimal of this kind: the letter stops it
        "0." + std::string(307, '0') + "22250738585072011",
        "0.000000000000000000000000000001",
        "1.00000000000000011102230246251565404236316680908203125",
        "1.00000000000000011102230246251565404236316680908203124",
        "1.00000000000000011102230246251565404236316680908203125" + std::string(900, '0') + "1"};
    for (const std::string& t : texts) ExpectReadLikeStandard(t);

    std::mt19937 random(18);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 40), coin(0, 3);
    for (int k = 0; k < 100000; ++k) {
        std::string t;
        if (coin(random) == 0) t += '-';
        const int n = length(random);
        // The point index runs from 0 to n. At 0 the text starts with '.', and at n it is never
        // placed, so no text ends in a bare point.
        const int point = std::uniform_int_distribution<int>(0, n)(random);
        for (int i = 0; i < n; ++i) {
            if (i == point) t += '.';
            t += static_cast<char>('0' + digit(random));
        }
        ExpectReadLikeStandard(t);
    }
}

TEST(Numbers, RefusesWhatIsNotADecimal) {
    // Each text is refused outright, and the value must stay 7, so a refused read never writes a
    // partial result.
    for (const char* t : {"", "-", ".", "-.", "1.2.3", "+1", "1e5", " 1", "1 ", "--1", "0x10", "1,5", "inf", "nan"}) {
        double v = 7;
        EXPECT_EQ(ReadDecimal(t, v), ReadResult::NotANumber) << t;
        EXPECT_EQ(v, 7) << t;
    }
}

TEST(Numbers, WrittenTextReadsBack) {
    std::mt19937_64 random(5);
    for (int k = 0; k < 20000; ++k) {
        // The exponent field is forced to 0x3ff, giving doubles between 1 and 2 with random
        // fractions. Their shortest text is plain, with no exponent, which ReadDecimal would
        // refuse, and it must read back to the same double.
        const double v =
            std::bit_cast<double>((random() & ~(std::uint64_t{0x7ff} << 52)) | (std::uint64_t{0x3ff} << 52));
        double back = 0;
        ASSERT_EQ(ReadDecimal(Shortest(v), back), ReadResult::Ok) << Shortest(v);
        ASSERT_EQ(back, v) << Shortest(v);
    }
}

}  // namespace
