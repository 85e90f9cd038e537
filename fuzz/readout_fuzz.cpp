// libFuzzer target: the strict and lenient readings of a read-out, and the
// written forms read back.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "game/readout.h"

namespace {

void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brisko;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto strict = ReadStrict(text);
    const double lenient = ReadLenient(text);
    if (!std::isfinite(lenient)) Fail("lenient reading is not finite", text);
    if (strict) {
        if (!std::isfinite(*strict)) Fail("strict reading is not finite", text);
        // A text that is a number reads the same leniently.
        if (*strict != lenient) Fail("strict and lenient readings differ", text);
        // Blanks around a number change nothing.
        const std::string padded = " \t" + std::string(text) + "\t ";
        const auto again = ReadStrict(padded);
        if (!again || *again != *strict) Fail("blanks around the number change the strict reading", text);
    }
    if (ReadStrictOr(text, 12345.5) != (strict ? *strict : 12345.5)) Fail("strict reading with fallback", text);

    const std::int16_t narrow = ToInt16(lenient);
    if (std::floor(lenient) >= -32768 && std::floor(lenient) <= 32767 && narrow != std::floor(lenient))
        Fail("ToInt16 of a value in range", text);
    const std::int64_t wide = ToWide(lenient);
    if (std::fabs(std::floor(lenient)) < 9.0e15 && static_cast<double>(wide) != std::floor(lenient))
        Fail("ToWide of a value in range", text);

    // Whole numbers written in either form read back exactly.
    if (size >= 8) {
        std::int64_t n = 0;
        std::memcpy(&n, data, sizeof n);
        n %= std::int64_t{9000000000000000};  // the range a whole game's score is kept in
        for (const std::string& w : {WritePlain(n), WriteSigned(n)}) {
            const auto back = ReadStrict(w);
            if (!back || *back != static_cast<double>(n) || ReadLenient(w) != static_cast<double>(n))
                Fail("a written number does not read back", w);
            if (ToWide(*back) != n) Fail("ToWide of a written number", w);
        }
        if (n >= 0 && WriteSigned(n) != " " + WritePlain(n)) Fail("signed-blank form", WriteSigned(n));
    }
    return 0;
}
