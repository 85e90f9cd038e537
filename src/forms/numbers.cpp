#include "forms/numbers.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace forms {
namespace {

// How many bits `v` needs (0 for 0). The browser build's library has no
// <bit> functions yet.
int BitWidth(std::uint64_t v) { return v ? 64 - __builtin_clzll(v) : 0; }

// An unsigned whole number of up to kLimbs * 32 bits, enough for any double
// scaled by the powers of ten and two the conversions below need.
class Big {
  public:
    static constexpr int kLimbs = 150;

    Big() = default;
    Big(const Big& o) : size_(o.size_) { std::memcpy(limb_.data(), o.limb_.data(), sizeof(std::uint32_t) * size_); }
    Big& operator=(const Big& o) {
        size_ = o.size_;
        std::memcpy(limb_.data(), o.limb_.data(), sizeof(std::uint32_t) * size_);
        return *this;
    }
    explicit Big(std::uint64_t v) {
        while (v) {
            limb_[size_++] = static_cast<std::uint32_t>(v);
            v >>= 32;
        }
    }

    bool zero() const { return size_ == 0; }
    int bits() const { return size_ == 0 ? 0 : (size_ - 1) * 32 + BitWidth(limb_[size_ - 1]); }

    void mulSmall(std::uint32_t m) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t p = static_cast<std::uint64_t>(limb_[i]) * m + carry;
            limb_[i] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry) limb_[size_++] = static_cast<std::uint32_t>(carry);
    }
    void mulPow10(int n) {
        for (; n >= 9; n -= 9) mulSmall(1000000000u);
        static constexpr std::uint32_t kSmall[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (n > 0) mulSmall(kSmall[n]);
    }
    void shiftLeft(int n) {
        if (size_ == 0 || n == 0) return;
        const int whole = n / 32, part = n % 32;
        if (part) {
            limb_[size_] = 0;
            for (int i = size_; i > 0; --i) limb_[i] = (limb_[i] << part) | (limb_[i - 1] >> (32 - part));
            limb_[0] <<= part;
            ++size_;
        }
        if (whole) {
            for (int i = size_ - 1; i >= 0; --i) limb_[i + whole] = limb_[i];
            for (int i = 0; i < whole; ++i) limb_[i] = 0;
            size_ += whole;
        }
        trim();
    }
    void shiftRight1() {
        for (int i = 0; i < size_; ++i) limb_[i] = (limb_[i] >> 1) | (i + 1 < size_ ? limb_[i + 1] << 31 : 0);
        trim();
    }
    void add(const Big& o) {
        std::uint64_t carry = 0;
        const int n = std::max(size_, o.size_);
        for (int i = 0; i < n; ++i) {
            const std::uint64_t s = static_cast<std::uint64_t>(at(i)) + o.at(i) + carry;
            limb_[i] = static_cast<std::uint32_t>(s);
            carry = s >> 32;
        }
        size_ = n;
        if (carry) limb_[size_++] = static_cast<std::uint32_t>(carry);
    }
    // this -= o, for o <= this.
    void sub(const Big& o) {
        std::int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            std::int64_t d = static_cast<std::int64_t>(limb_[i]) - o.at(i) - borrow;
            borrow = d < 0;
            if (d < 0) d += std::int64_t{1} << 32;
            limb_[i] = static_cast<std::uint32_t>(d);
        }
        trim();
    }
    // this /= d, returning the remainder.
    std::uint32_t divSmall(std::uint32_t d) {
        std::uint64_t rem = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const std::uint64_t cur = (rem << 32) | limb_[i];
            limb_[i] = static_cast<std::uint32_t>(cur / d);
            rem = cur % d;
        }
        trim();
        return static_cast<std::uint32_t>(rem);
    }
    // The `n` bits from bit `from` upwards (n <= 64).
    std::uint64_t bitsAt(int from, int n) const {
        std::uint64_t v = 0;
        for (int k = 0; k < n; ++k) {
            const int b = from + k;
            if (b / 32 < size_ && (limb_[b / 32] >> (b % 32)) & 1u) v |= std::uint64_t{1} << k;
        }
        return v;
    }
    bool anyBitBelow(int n) const {
        for (int i = 0; i < size_ && i * 32 < n; ++i) {
            const int left = n - i * 32;
            const std::uint32_t mask = left >= 32 ? ~0u : ((1u << left) - 1);
            if (limb_[i] & mask) return true;
        }
        return false;
    }

    friend int compare(const Big& a, const Big& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i)
            if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
        return 0;
    }
    // compare(a + b, c)
    friend int compareSum(const Big& a, const Big& b, const Big& c) {
        if (std::max(a.size_, b.size_) + 1 < c.size_) return -1;
        if (std::min(a.size_, b.size_) == 0) return compare(a.size_ ? a : b, c);
        if (std::max(a.size_, b.size_) > c.size_) return 1;
        // Limb by limb from the top, carrying the difference down.
        std::int64_t diff = 0;
        for (int i = c.size_; i >= 0; --i) {
            diff = diff * (std::int64_t{1} << 32) + static_cast<std::int64_t>(a.at(i)) + b.at(i) - c.at(i);
            if (diff > 1) return 1;
            if (diff < -1) return -1;
        }
        return diff > 0 ? 1 : diff < 0 ? -1 : 0;
    }

  private:
    std::uint32_t at(int i) const { return i < size_ ? limb_[i] : 0; }
    void trim() {
        while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
    }
    std::array<std::uint32_t, kLimbs + 1> limb_;  // limbs from size_ up are not kept
    int size_ = 0;
};

template <class F>
struct Layout;
template <>
struct Layout<float> {
    using Bits = std::uint32_t;
    static constexpr int kFraction = 23, kBias = 127, kExpMax = 255;
};
template <>
struct Layout<double> {
    using Bits = std::uint64_t;
    static constexpr int kFraction = 52, kBias = 1023, kExpMax = 2047;
};

void AppendExact(std::string& out, Big v) {
    if (v.zero()) {
        out += '0';
        return;
    }
    char buf[400];
    int at = sizeof buf;
    while (!v.zero()) {
        std::uint32_t chunk = v.divSmall(1000000000u);
        for (int k = 0; k < 9; ++k) {
            buf[--at] = static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    }
    while (at < static_cast<int>(sizeof buf) - 1 && buf[at] == '0') ++at;
    out.append(buf + at, sizeof buf - at);
}

template <class F>
void AppendShortestOf(std::string& out, F v) {
    using L = Layout<F>;
    typename L::Bits bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool negative = (bits >> (L::kFraction + (L::kExpMax == 255 ? 8 : 11))) & 1;
    const int biased = static_cast<int>((bits >> L::kFraction) & L::kExpMax);
    const std::uint64_t fraction = bits & ((typename L::Bits{1} << L::kFraction) - 1);
    if (biased == L::kExpMax) {
        if (negative) out += '-';
        out += fraction ? "nan" : "inf";
        return;
    }
    if (negative) out += '-';
    if (biased == 0 && fraction == 0) {
        out += '0';
        return;
    }

    // v = f * 2^e exactly.
    const std::uint64_t hidden = std::uint64_t{1} << L::kFraction;
    const std::uint64_t f = biased ? fraction | hidden : fraction;
    const int e = (biased ? biased : 1) - L::kBias - L::kFraction;
    // The values that read back to v lie between the midpoints to its two
    // neighbours; the one below is nearer when v is a power of two above the
    // smallest normal. A midpoint itself reads back to v when f is even.
    const bool lowerCloser = fraction == 0 && biased > 1;
    const bool even = (f & 1) == 0;

    // v = r / s, the upper midpoint (r + mPlus) / s, the lower (r - mMinus) / s.
    Big r(f), s(1), mPlus(1), mMinus(1);
    if (e >= 0) {
        r.shiftLeft(e + (lowerCloser ? 2 : 1));
        s = Big(lowerCloser ? 4 : 2);
        mMinus.shiftLeft(e);
        mPlus.shiftLeft(e + (lowerCloser ? 1 : 0));
    } else {
        r.shiftLeft(lowerCloser ? 2 : 1);
        s.shiftLeft(-e + (lowerCloser ? 2 : 1));
        if (lowerCloser) mPlus = Big(2);
    }

    // Scale by 10^k so that the upper midpoint falls below 1 (at 1 for an
    // even f); k starts from an estimate that is never too large.
    const int top = BitWidth(f) - 1 + e;  // 2^top <= v < 2^(top+1)
    int k = static_cast<int>(std::ceil(top * 0.30102999566398119521 - 1e-10));
    if (k >= 0) {
        s.mulPow10(k);
    } else {
        r.mulPow10(-k);
        mPlus.mulPow10(-k);
        mMinus.mulPow10(-k);
    }
    while (even ? compareSum(r, mPlus, s) >= 0 : compareSum(r, mPlus, s) > 0) {
        s.mulSmall(10);
        ++k;
    }

    // Digits of v, 0.d1d2... * 10^k, until one of the two nearest candidates
    // reads back; of two that do, the nearer (the even digit on a tie).
    char digits[32];
    int n = 0;
    for (;;) {
        r.mulSmall(10);
        mPlus.mulSmall(10);
        mMinus.mulSmall(10);
        int d = 0;
        while (compare(r, s) >= 0) {
            r.sub(s);
            ++d;
        }
        const int low = compare(r, mMinus);
        const bool lowReads = even ? low <= 0 : low < 0;
        const int high = compareSum(r, mPlus, s);
        const bool highReads = even ? high >= 0 : high > 0;
        if (!lowReads && !highReads) {
            digits[n++] = static_cast<char>('0' + d);
            continue;
        }
        if (lowReads && highReads) {
            const int half = compareSum(r, r, s);
            if (half > 0 || (half == 0 && d % 2 == 1)) ++d;
        } else if (highReads) {
            ++d;
        }
        digits[n++] = static_cast<char>('0' + d);
        break;
    }

    // Scientific: d.ddde+XX. Plain: the digits with the point placed, or
    // for a whole number the exact value of v.
    const int x = k - 1;
    const int ax = x < 0 ? -x : x;
    const int sciLength = n + (n > 1 ? 1 : 0) + 2 + (ax >= 100 ? 3 : 2);
    std::string whole;
    int plainLength = sciLength + 1;
    if (x > sciLength) {
        // A whole number of more digits than the scientific form has characters.
    } else if (x >= n - 1) {
        Big exact(f);
        if (e >= 0) {
            exact.shiftLeft(e);
        } else {
            // A whole number with a binary fraction: v's neighbours are less
            // than one apart, so v is the whole number its digits say.
            exact = Big(f >> -e);
        }
        AppendExact(whole, exact);
        plainLength = static_cast<int>(whole.size());
    } else if (x >= 0) {
        plainLength = n + 1;
    } else {
        plainLength = n + 1 - x;  // "0." and -x-1 zeros
    }

    if (plainLength <= sciLength) {
        if (!whole.empty()) {
            out += whole;
        } else if (x >= 0) {
            out.append(digits, static_cast<std::size_t>(x + 1));
            out += '.';
            out.append(digits + x + 1, static_cast<std::size_t>(n - x - 1));
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-x - 1), '0');
            out.append(digits, static_cast<std::size_t>(n));
        }
        return;
    }
    out += digits[0];
    if (n > 1) {
        out += '.';
        out.append(digits + 1, static_cast<std::size_t>(n - 1));
    }
    out += 'e';
    out += x < 0 ? '-' : '+';
    if (ax < 10) out += '0';
    out += std::to_string(ax);
}

// The most significant digits of a decimal that are read one by one: a
// double halfway between two others has fewer, so the digits beyond only
// count as being zero or not.
constexpr int kMaxDigits = 800;

}  // namespace

void AppendShortest(std::string& out, float v) { AppendShortestOf(out, v); }
void AppendShortest(std::string& out, double v) { AppendShortestOf(out, v); }

std::string Shortest(float v) {
    std::string s;
    AppendShortest(s, v);
    return s;
}

std::string Shortest(double v) {
    std::string s;
    AppendShortest(s, v);
    return s;
}

ReadResult ReadDecimal(std::string_view text, double& value) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;

    // value = N * 10^E, N the significant digits (at most kMaxDigits of them,
    // and a final 1 standing for any non-zero digits beyond).
    char sig[kMaxDigits + 1];
    int n = 0;
    std::int64_t exp10 = 0;
    bool beyond = false, point = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return ReadResult::NotANumber;
        ++digits;
        if (n == 0 && c == '0') {
            if (point) --exp10;
        } else if (n < kMaxDigits) {
            sig[n++] = c;
            if (point) --exp10;
        } else {
            if (!point) ++exp10;
            beyond = beyond || c != '0';
        }
    }
    if (digits == 0) return ReadResult::NotANumber;
    if (beyond) {
        sig[n++] = '1';
        --exp10;
    }
    while (n > 0 && sig[n - 1] == '0') {
        --n;
        ++exp10;
    }
    if (n == 0) {
        value = negative ? -0.0 : 0.0;
        return ReadResult::Ok;
    }
    // 10^(n-1+E) <= value < 10^(n+E)
    if (n + exp10 > 309) return ReadResult::OutOfRange;
    if (n + exp10 < -324) return ReadResult::OutOfRange;

    // Few digits and a small power of ten: one exact operation of doubles.
    if (n <= 15 && exp10 >= -22 && exp10 <= 22) {
        std::uint64_t whole = 0;
        for (int k = 0; k < n; ++k) whole = whole * 10 + static_cast<std::uint64_t>(sig[k] - '0');
        static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        double v = static_cast<double>(whole);
        v = exp10 >= 0 ? v * kPow10[exp10] : v / kPow10[-exp10];
        value = negative ? -v : v;
        return ReadResult::Ok;
    }

    Big big;
    for (int k = 0; k < n;) {
        const int take = std::min(9, n - k);
        std::uint32_t chunk = 0;
        for (int t = 0; t < take; ++t) chunk = chunk * 10 + static_cast<std::uint32_t>(sig[k + t] - '0');
        big.mulPow10(take);
        Big part(chunk);
        big.add(part);
        k += take;
    }

    // value = q * 2^shift, and below q's last bit `sticky` says whether
    // anything is left.
    std::uint64_t q;
    int shift;
    bool sticky;
    if (exp10 >= 0) {
        big.mulPow10(static_cast<int>(exp10));
        const int b = big.bits();
        shift = std::max(0, b - 64);
        q = big.bitsAt(shift, 64);
        sticky = big.anyBitBelow(shift);
    } else {
        Big d(1);
        d.mulPow10(static_cast<int>(-exp10));
        // A quotient of 63 or 64 bits.
        const int up = 63 + d.bits() - big.bits();
        if (up >= 0) {
            big.shiftLeft(up);
        } else {
            d.shiftLeft(-up);
        }
        shift = -up;
        Big step = d;
        step.shiftLeft(63);
        q = 0;
        for (int b = 63; b >= 0; --b) {
            if (compare(big, step) >= 0) {
                big.sub(step);
                q |= std::uint64_t{1} << b;
            }
            step.shiftRight1();
        }
        sticky = !big.zero();
    }

    // Round q to the bits a double keeps at its size: 53, fewer below the
    // smallest normal.
    const int length = BitWidth(q);
    const int top = length - 1 + shift;  // 2^top <= value
    int keep = 53;
    if (top < -1022) keep = 53 - (-1022 - top);
    const int drop = length - keep;
    std::uint64_t m;
    int scale;
    if (drop <= 0) {
        m = q;
        scale = shift;
    } else if (drop > 64) {
        m = 0;
        scale = shift + drop;
    } else {
        m = drop == 64 ? 0 : q >> drop;
        const std::uint64_t rest = drop == 64 ? q : q & ((std::uint64_t{1} << drop) - 1);
        const std::uint64_t half = std::uint64_t{1} << (drop - 1);
        if (rest > half || (rest == half && (sticky || (m & 1)))) ++m;
        scale = shift + drop;
    }
    if (m == 0) return ReadResult::OutOfRange;
    const double v = std::ldexp(static_cast<double>(m), scale);
    if (std::isinf(v)) return ReadResult::OutOfRange;
    value = negative ? -v : v;
    return ReadResult::Ok;
}

}  // namespace forms
