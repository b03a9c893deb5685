// Alpha blending, two channels at a time: red and blue (and alpha and
// green) sit in the 16-bit halves of one 32-bit word, where their products
// with an 8-bit alpha cannot carry into each other.  The divisions by 255
// are exact: for 0 <= t < 65536 - 256, t / 255 == (t + 1 + (t >> 8)) >> 8.
#include "raster/blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorvic::raster {
namespace {

constexpr uint32_t kLanes = 0x00FF00FFu;

// Each 16-bit lane of x (at most 255 * 255) divided by 255, rounded to
// nearest: (lane + 127) / 255.
inline uint32_t div255_lanes(uint32_t x) {
  const uint32_t t = x + 0x007F007Fu;
  return ((t + 0x00010001u + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

// Every channel of `cell` times a / 255, rounded to nearest.
inline uint32_t scale(uint32_t cell, uint32_t a) {
  return div255_lanes((cell & kLanes) * a) | (div255_lanes(((cell >> 8) & kLanes) * a) << 8);
}

// Lanes of at most 510 kept at most 255.
inline uint32_t saturate_lanes(uint32_t v) {
  const uint32_t over = ((v >> 8) & 0x00010001u) * 0xFF;
  return (v | over) & kLanes;
}

}  // namespace

void blend_row(uint32_t* dst, const uint32_t* src, int n, uint8_t constant_alpha, bool per_pixel) {
  const uint32_t a = constant_alpha;
  if (!per_pixel) {
    if (a == 0) return;
    const uint32_t b = 255 - a;
    int i = 0;
#if defined(__SSE2__)
    // Four cells at a time, each channel in a 16-bit lane.
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    const __m128i half = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    auto mix = [&](__m128i s16, __m128i d16) {
      __m128i t =
          _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, va), _mm_mullo_epi16(d16, vb)), half);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
      const __m128i lo = mix(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
      const __m128i hi = mix(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
      const uint32_t s = src[i], d = dst[i];
      const uint32_t rb = div255_lanes((s & kLanes) * a + (d & kLanes) * b);
      const uint32_t ag = div255_lanes(((s >> 8) & kLanes) * a + ((d >> 8) & kLanes) * b);
      dst[i] = rb | (ag << 8);
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    const uint32_t s = a == 255 ? src[i] : scale(src[i], a);
    const uint32_t sa = s >> 24;
    if (sa == 255) {
      dst[i] = s;
      continue;
    }
    const uint32_t d = sa ? scale(dst[i], 255 - sa) : dst[i];
    const uint32_t rb = saturate_lanes((s & kLanes) + (d & kLanes));
    const uint32_t ag = saturate_lanes(((s >> 8) & kLanes) + ((d >> 8) & kLanes));
    dst[i] = rb | (ag << 8);
  }
}

void keyed_row(uint32_t* dst, const uint32_t* src, int n, uint32_t key) {
  key &= 0x00FFFFFF;
  for (int i = 0; i < n; ++i) {
    const uint32_t s = src[i] & 0x00FFFFFF;
    if (s != key) dst[i] = s;
  }
}

}  // namespace zorvic::raster
