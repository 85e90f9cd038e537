#include "web/convert.h"

#include <algorithm>
#include <cmath>

namespace brisko::web {

using emscripten::val;

std::vector<double> Numbers(const val& array) {
    // More than any page passes; a longer array is read no further.
    constexpr double kMost = 65536;
    const bool arrayLike = val::global("Array").call<bool>("isArray", array) ||
                           val::global("ArrayBuffer").call<bool>("isView", array);
    if (!arrayLike || array["length"].as<double>() > kMost) return {};
    // One copy through a Float64Array: what is not a number comes as NaN.
    return emscripten::convertJSArrayToNumberVector<double>(array);
}

int ToPixel(double v) {
    constexpr double kLimit = 1'000'000;
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, -kLimit, kLimit)) : 0;
}

bool WholeMs(double ms, std::int64_t& out) {
    if (!std::isfinite(ms)) return false;
    constexpr double kLimit = 9.0e15;
    out = static_cast<std::int64_t>(std::floor(std::clamp(ms, -kLimit, kLimit)));
    return true;
}

char32_t OneCharacter(const std::string& key) {
    if (key.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(key[i]); };
    const unsigned char lead = b(0);
    // How many bytes the first character takes, and its bits in the first.
    const std::size_t size = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (size == 0 || key.size() != size) return 0;
    char32_t c = size == 1 ? lead : lead & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b(i) & 0x3F);
    }
    return c;
}

}  // namespace brisko::web
