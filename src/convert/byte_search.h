// Finding the next byte that ends a run of ordinary field bytes: the scanner's inner loop.

#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrenso {

// Up to four byte values to look for (repeat one to look for fewer). Built once per run,
// so the searches themselves do no set-up.
class ByteSet {
 public:
  ByteSet(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
      : bytes_{a, b, c, d}
#if defined(__SSE2__)
        ,
        va_(_mm_set1_epi8(static_cast<char>(a))),
        vb_(_mm_set1_epi8(static_cast<char>(b))),
        vc_(_mm_set1_epi8(static_cast<char>(c))),
        vd_(_mm_set1_epi8(static_cast<char>(d)))
#endif
  {
  }

  bool has(unsigned char b) const { return b == bytes_[0] || b == bytes_[1] || b == bytes_[2] || b == bytes_[3]; }

  // The first byte in [p, end) of the set; end when there is none. Sixteen bytes a step
  // where SSE2 is there (every x86-64), one at a time otherwise and for the tail.
  unsigned char* find(unsigned char* p, unsigned char* end) const {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
      if (const unsigned mask = hits16(p)) return p + __builtin_ctz(mask);
    }
#endif
    for (; p != end; ++p) {
      if (has(*p)) return p;
    }
    return end;
  }

 private:
#if defined(__SSE2__)
  unsigned hits16(const unsigned char* p) const {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i ab = _mm_or_si128(_mm_cmpeq_epi8(v, va_), _mm_cmpeq_epi8(v, vb_));
    const __m128i cd = _mm_or_si128(_mm_cmpeq_epi8(v, vc_), _mm_cmpeq_epi8(v, vd_));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(ab, cd)));
  }
#endif

  unsigned char bytes_[4];
#if defined(__SSE2__)
  __m128i va_, vb_, vc_, vd_;
#endif
};

// The bytes that end or open a field, as two bit masks of 64 bytes: delimiters apart from
// the rest (LF, CR and, when quotes count, the quote), since inside quotes only the rest
// counts.
class FieldStops {
 public:
  struct Masks {
    std::uint64_t all = 0;     // delimiters and others
    std::uint64_t others = 0;  // LF, CR, and the quote when it counts
  };

  FieldStops(unsigned char delimiter, bool quotes)
      : delimiter_(delimiter), quote_(quotes ? '"' : '\n')
#if defined(__SSE2__)
        ,
        vd_(_mm_set1_epi8(static_cast<char>(delimiter))),
        vq_(_mm_set1_epi8(static_cast<char>(quote_))),
        vlf_(_mm_set1_epi8('\n')),
        vcr_(_mm_set1_epi8('\r'))
#endif
  {
  }

  // The masks of base[0..64), keeping only the bits of [from, end). Reads all 64 bytes.
  [[gnu::always_inline]] Masks at(const unsigned char* base, const unsigned char* from, const unsigned char* end) const {
    Masks m;
#if defined(__SSE2__)
    for (int i = 0; i < 4; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + 16 * i));
      const __m128i other =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, vlf_), _mm_cmpeq_epi8(v, vcr_)), _mm_cmpeq_epi8(v, vq_));
      const __m128i all = _mm_or_si128(other, _mm_cmpeq_epi8(v, vd_));
      m.all |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(all))) << (16 * i);
      m.others |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(other))) << (16 * i);
    }
#else
    for (int i = 0; i < 64; ++i) {
      const unsigned char b = base[i];
      const bool other = b == '\n' || b == '\r' || b == quote_;
      if (other) m.others |= std::uint64_t{1} << i;
      if (other || b == delimiter_) m.all |= std::uint64_t{1} << i;
    }
#endif
    if (from > base || end - base < 64) {  // only at a block's end or behind a CR LF
      const std::uint64_t keep = bitsBelow(end - base) & ~bitsBelow(from - base);
      m.all &= keep;
      m.others &= keep;
    }
    return m;
  }

  // The low n bits set, for n from below 0 (none) to above 64 (all).
  static std::uint64_t bitsBelow(std::ptrdiff_t n) {
    if (n <= 0) return 0;
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
  }

 private:
  [[maybe_unused]] unsigned char delimiter_;  // the scalar fallback reads these two
  unsigned char quote_;  // the quote when it counts, else a repeat of LF
#if defined(__SSE2__)
  __m128i vd_, vq_, vlf_, vcr_;
#endif
};

}  // namespace tavrenso
