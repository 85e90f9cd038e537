// The 100-twip lattice: after start-up every hit box, platform, ladder and
// lava edge lies on it, and the exact-equality contact tests rely on that.
#pragma once

#include <cmath>

namespace brisko {

// The lattice point at or below `v` (Int(v / 100) * 100).
inline float Floor100(float v) { return static_cast<float>(std::floor(static_cast<double>(v) / 100.0) * 100.0); }

}  // namespace brisko
