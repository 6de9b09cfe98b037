// Finding the next byte that ends a run of ordinary field bytes: the scanner's inner loop.

#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrenso {

// Up to three byte values to look for (repeat one to look for fewer). Built once per run,
// so the search itself does no set-up.
class ByteSet {
 public:
  ByteSet(unsigned char a, unsigned char b, unsigned char c)
      : a_(a),
        b_(b),
        c_(c)
#if defined(__SSE2__)
        ,
        va_(_mm_set1_epi8(static_cast<char>(a))),
        vb_(_mm_set1_epi8(static_cast<char>(b))),
        vc_(_mm_set1_epi8(static_cast<char>(c)))
#endif
  {
  }

  // One bit per byte of p[0..64) that is in the set (bit i for p[i]). Reads all 64 bytes:
  // the caller must own them, and masks off the bits past its data.
  std::uint64_t mask64(const unsigned char* p) const {
#if defined(__SSE2__)
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      const __m128i hit =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va_), _mm_cmpeq_epi8(v, vb_)), _mm_cmpeq_epi8(v, vc_));
      mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << (16 * i);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) {
      if (p[i] == a_ || p[i] == b_ || p[i] == c_) mask |= std::uint64_t{1} << i;
    }
    return mask;
#endif
  }

  // The first byte in [p, end) of the set; end when there is none. Sixteen bytes a step
  // where SSE2 is there (every x86-64), one at a time otherwise and for the tail.
  unsigned char* find(unsigned char* p, unsigned char* end) const {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i hit =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va_), _mm_cmpeq_epi8(v, vb_)), _mm_cmpeq_epi8(v, vc_));
      if (const int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p != end; ++p) {
      if (*p == a_ || *p == b_ || *p == c_) return p;
    }
    return end;
  }

 private:
  unsigned char a_, b_, c_;
#if defined(__SSE2__)
  __m128i va_, vb_, vc_;
#endif
};

}  // namespace tavrenso
