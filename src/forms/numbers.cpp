#include "forms/numbers.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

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

// A finite, non-zero binary number as the shortest-digits search needs it:
// v = f * 2^e exactly.
struct Binary {
    std::uint64_t f = 0;
    int e = 0;
    // The values that read back to v lie between the midpoints to its two
    // neighbours; the one below is nearer when v is a power of two above the
    // smallest normal. A midpoint itself reads back to v when f is even.
    bool lowerCloser = false;
    bool even = false;
};

// Writes the sign, and the whole text of an infinity, a NaN or a zero;
// anything else comes back as its Binary.
template <class F>
std::optional<Binary> Decode(std::string& out, F v) {
    using L = Layout<F>;
    typename L::Bits bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool negative = (bits >> (L::kFraction + (L::kExpMax == 255 ? 8 : 11))) & 1;
    const int biased = static_cast<int>((bits >> L::kFraction) & L::kExpMax);
    const std::uint64_t fraction = bits & ((typename L::Bits{1} << L::kFraction) - 1);
    if (negative) out += '-';
    if (biased == L::kExpMax) {
        out += fraction ? "nan" : "inf";
        return std::nullopt;
    }
    if (biased == 0 && fraction == 0) {
        out += '0';
        return std::nullopt;
    }
    Binary b;
    const std::uint64_t hidden = std::uint64_t{1} << L::kFraction;
    b.f = biased ? fraction | hidden : fraction;
    b.e = (biased ? biased : 1) - L::kBias - L::kFraction;
    b.lowerCloser = fraction == 0 && biased > 1;
    b.even = (b.f & 1) == 0;
    return b;
}

// v = r / s, its upper midpoint (r + mPlus) / s and its lower (r - mMinus) / s,
// all scaled by 10^-k so that the upper midpoint falls just below 1 (at 1
// for an even f): v = 0.d1d2... * 10^k.
struct Scaled {
    Big r, s, mPlus, mMinus;
    int k = 0;
};

Scaled Scale(const Binary& b) {
    Scaled x{Big(b.f), Big(1), Big(1), Big(1), 0};
    if (b.e >= 0) {
        x.r.shiftLeft(b.e + (b.lowerCloser ? 2 : 1));
        x.s = Big(b.lowerCloser ? 4 : 2);
        x.mMinus.shiftLeft(b.e);
        x.mPlus.shiftLeft(b.e + (b.lowerCloser ? 1 : 0));
    } else {
        x.r.shiftLeft(b.lowerCloser ? 2 : 1);
        x.s.shiftLeft(-b.e + (b.lowerCloser ? 2 : 1));
        if (b.lowerCloser) x.mPlus = Big(2);
    }
    // k starts from an estimate that is never too large.
    const int top = BitWidth(b.f) - 1 + b.e;  // 2^top <= v < 2^(top+1)
    x.k = static_cast<int>(std::ceil(top * 0.30102999566398119521 - 1e-10));
    if (x.k >= 0) {
        x.s.mulPow10(x.k);
    } else {
        x.r.mulPow10(-x.k);
        x.mPlus.mulPow10(-x.k);
        x.mMinus.mulPow10(-x.k);
    }
    while (b.even ? compareSum(x.r, x.mPlus, x.s) >= 0 : compareSum(x.r, x.mPlus, x.s) > 0) {
        x.s.mulSmall(10);
        ++x.k;
    }
    return x;
}

// The digits of v, until one of the two nearest candidates reads back; of
// two that do, the nearer (the even digit on a tie). Returns how many.
int Digits(Scaled& x, bool even, char (&digits)[32]) {
    int n = 0;
    for (;;) {
        x.r.mulSmall(10);
        x.mPlus.mulSmall(10);
        x.mMinus.mulSmall(10);
        int d = 0;
        while (compare(x.r, x.s) >= 0) {
            x.r.sub(x.s);
            ++d;
        }
        const int low = compare(x.r, x.mMinus);
        const bool lowReads = even ? low <= 0 : low < 0;
        const int high = compareSum(x.r, x.mPlus, x.s);
        const bool highReads = even ? high >= 0 : high > 0;
        if (!lowReads && !highReads) {
            digits[n++] = static_cast<char>('0' + d);
            continue;
        }
        if (lowReads && highReads) {
            const int half = compareSum(x.r, x.r, x.s);
            if (half > 0 || (half == 0 && d % 2 == 1)) ++d;
        } else if (highReads) {
            ++d;
        }
        digits[n++] = static_cast<char>('0' + d);
        return n;
    }
}

// A whole number's exact digits: v's neighbours are less than one apart when
// v has a binary fraction, so v is the whole number its digits say.
std::string WholeDigits(const Binary& b) {
    Big exact(b.f);
    if (b.e >= 0)
        exact.shiftLeft(b.e);
    else
        exact = Big(b.f >> -b.e);
    std::string whole;
    AppendExact(whole, exact);
    return whole;
}

// d.ddde+XX
void AppendScientific(std::string& out, const char* digits, int n, int x) {
    out += digits[0];
    if (n > 1) {
        out += '.';
        out.append(digits + 1, static_cast<std::size_t>(n - 1));
    }
    const int ax = x < 0 ? -x : x;
    out += 'e';
    out += x < 0 ? '-' : '+';
    if (ax < 10) out += '0';
    out += std::to_string(ax);
}

// The shorter of the plain form (the digits with the point placed, or for a
// whole number the exact value of v) and the scientific one; plain on a tie.
void AppendFormatted(std::string& out, const Binary& b, const char* digits, int n, int k) {
    const int x = k - 1;  // v = d.ddd * 10^x
    const int ax = x < 0 ? -x : x;
    const int sciLength = n + (n > 1 ? 1 : 0) + 2 + (ax >= 100 ? 3 : 2);
    if (x > sciLength) {
        // A whole number of more digits than the scientific form has characters.
        AppendScientific(out, digits, n, x);
    } else if (x >= n - 1) {
        const std::string whole = WholeDigits(b);
        if (static_cast<int>(whole.size()) <= sciLength)
            out += whole;
        else
            AppendScientific(out, digits, n, x);
    } else if (x >= 0) {
        if (n + 1 > sciLength) return AppendScientific(out, digits, n, x);
        out.append(digits, static_cast<std::size_t>(x + 1));
        out += '.';
        out.append(digits + x + 1, static_cast<std::size_t>(n - x - 1));
    } else {
        if (n + 1 - x > sciLength) return AppendScientific(out, digits, n, x);  // "0." and -x-1 zeros
        out += "0.";
        out.append(static_cast<std::size_t>(-x - 1), '0');
        out.append(digits, static_cast<std::size_t>(n));
    }
}

template <class F>
void AppendShortestOf(std::string& out, F v) {
    const auto b = Decode(out, v);
    if (!b) return;
    Scaled x = Scale(*b);
    char digits[32];
    const int n = Digits(x, b->even, digits);
    AppendFormatted(out, *b, digits, n, x.k);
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

namespace {

// A decimal as read: value = sig * 10^exp10, sig the significant digits (at
// most kMaxDigits of them, and a final 1 standing for any non-zero digits
// beyond), without leading or trailing zeros.
struct Decimal {
    bool negative = false;
    char sig[kMaxDigits + 1];
    int n = 0;
    std::int64_t exp10 = 0;
};

// Reads [-]digits[.digits]; nothing for any other text.
std::optional<Decimal> ParseDecimal(std::string_view text) {
    Decimal d;
    std::size_t i = 0;
    d.negative = i < text.size() && text[i] == '-';
    if (d.negative) ++i;
    bool beyond = false, point = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++digits;
        if (d.n == 0 && c == '0') {
            if (point) --d.exp10;
        } else if (d.n < kMaxDigits) {
            d.sig[d.n++] = c;
            if (point) --d.exp10;
        } else {
            if (!point) ++d.exp10;
            beyond = beyond || c != '0';
        }
    }
    if (digits == 0) return std::nullopt;
    if (beyond) {
        d.sig[d.n++] = '1';
        --d.exp10;
    }
    while (d.n > 0 && d.sig[d.n - 1] == '0') {
        --d.n;
        ++d.exp10;
    }
    return d;
}

// Few digits and a small power of ten: one exact operation of doubles.
std::optional<double> ExactlyByDoubles(const Decimal& d) {
    if (d.n > 15 || d.exp10 < -22 || d.exp10 > 22) return std::nullopt;
    std::uint64_t whole = 0;
    for (int k = 0; k < d.n; ++k) whole = whole * 10 + static_cast<std::uint64_t>(d.sig[k] - '0');
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double v = static_cast<double>(whole);
    return d.exp10 >= 0 ? v * kPow10[d.exp10] : v / kPow10[-d.exp10];
}

// The value as q * 2^shift, q of up to 64 bits, and whether anything is left
// below q's last bit.
struct Bits64 {
    std::uint64_t q = 0;
    int shift = 0;
    bool sticky = false;
};

Big Significand(const Decimal& d) {
    Big big;
    for (int k = 0; k < d.n;) {
        const int take = std::min(9, d.n - k);
        std::uint32_t chunk = 0;
        for (int t = 0; t < take; ++t) chunk = chunk * 10 + static_cast<std::uint32_t>(d.sig[k + t] - '0');
        big.mulPow10(take);
        big.add(Big(chunk));
        k += take;
    }
    return big;
}

Bits64 ToBits(const Decimal& d) {
    Big big = Significand(d);
    Bits64 out;
    if (d.exp10 >= 0) {
        big.mulPow10(static_cast<int>(d.exp10));
        out.shift = std::max(0, big.bits() - 64);
        out.q = big.bitsAt(out.shift, 64);
        out.sticky = big.anyBitBelow(out.shift);
        return out;
    }
    // Long division by 10^-exp10, for a quotient of 63 or 64 bits.
    Big divisor(1);
    divisor.mulPow10(static_cast<int>(-d.exp10));
    const int up = 63 + divisor.bits() - big.bits();
    if (up >= 0)
        big.shiftLeft(up);
    else
        divisor.shiftLeft(-up);
    out.shift = -up;
    Big step = divisor;
    step.shiftLeft(63);
    for (int b = 63; b >= 0; --b) {
        if (compare(big, step) >= 0) {
            big.sub(step);
            out.q |= std::uint64_t{1} << b;
        }
        step.shiftRight1();
    }
    out.sticky = !big.zero();
    return out;
}

// Rounds to the bits a double keeps at its size (53, fewer below the
// smallest normal), to the nearest, ties to even. Nothing when the value
// rounds to zero or to infinity.
std::optional<double> RoundToDouble(const Bits64& b) {
    const int length = BitWidth(b.q);
    const int top = length - 1 + b.shift;  // 2^top <= value
    int keep = 53;
    if (top < -1022) keep = 53 - (-1022 - top);
    const int drop = length - keep;
    std::uint64_t m;
    int scale;
    if (drop <= 0) {
        m = b.q;
        scale = b.shift;
    } else if (drop > 64) {
        m = 0;
        scale = b.shift + drop;
    } else {
        m = drop == 64 ? 0 : b.q >> drop;
        const std::uint64_t rest = drop == 64 ? b.q : b.q & ((std::uint64_t{1} << drop) - 1);
        const std::uint64_t half = std::uint64_t{1} << (drop - 1);
        if (rest > half || (rest == half && (b.sticky || (m & 1)))) ++m;
        scale = b.shift + drop;
    }
    if (m == 0) return std::nullopt;
    const double v = std::ldexp(static_cast<double>(m), scale);
    if (std::isinf(v)) return std::nullopt;
    return v;
}

}  // namespace

ReadResult ReadDecimal(std::string_view text, double& value) {
    const auto d = ParseDecimal(text);
    if (!d) return ReadResult::NotANumber;
    if (d->n == 0) {
        value = d->negative ? -0.0 : 0.0;
        return ReadResult::Ok;
    }
    // 10^(n-1+E) <= value < 10^(n+E)
    if (d->n + d->exp10 > 309 || d->n + d->exp10 < -324) return ReadResult::OutOfRange;
    auto v = ExactlyByDoubles(*d);
    if (!v) v = RoundToDouble(ToBits(*d));
    if (!v) return ReadResult::OutOfRange;
    value = d->negative ? -*v : *v;
    return ReadResult::Ok;
}

}  // namespace forms
