// Stretched and blended transfers against pixman doing the same work in
// the same run: a 320 x 240 image doubled onto 640 x 480 and a 640 x 480
// image halved, nearest cell (COLORONCOLOR / PIXMAN_FILTER_NEAREST), and a
// 640 x 480 image blended over another with a constant alpha of one half
// (AlphaBlend / PIXMAN_OP_OVER through a solid mask).  Each benchmark takes
// one argument, the drawer: 0 ours, 1 pixman.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "windows.h"

namespace {

// Both must stay even: the small images are kWidth / 2 by kHeight / 2, and Pixman sizes its small
// buffer as a quarter of the big one (307,200 / 4 = 76,800 = 320 x 240).
constexpr int kWidth = 640, kHeight = 480;

// Red is the low byte of x ^ y, green that of y, blue that of x, and the top byte stays 0:
// seed(320, 0) is 0x00400040.
uint32_t seed(int x, int y) {
  return (((x ^ y) & 255u) << 16) | ((y & 255u) << 8) | (x & 255u);
}

struct Ours {
  HDC big = nullptr, small = nullptr, other = nullptr;
  static HDC make(int w, int h) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    // StretchBlt takes the mode from the destination context, and both big and small serve as
    // destinations. The default mode would combine dropped rows and columns when halving instead
    // of skipping them.
    SetStretchBltMode(dc, COLORONCOLOR);
    return dc;
  }
  Ours() {
    big = make(kWidth, kHeight);
    small = make(kWidth / 2, kHeight / 2);
    other = make(kWidth, kHeight);
    std::vector<uint32_t> bits(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) bits[static_cast<size_t>(y) * kWidth + x] = seed(x, y);
    // CreateBitmap copies the bits, so the vector may go when the constructor ends.
    HBITMAP picture = CreateBitmap(kWidth, kHeight, 1, 32, bits.data());
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    BitBlt(big, 0, 0, kWidth, kHeight, dc, 0, 0, SRCCOPY);
    BitBlt(other, 0, 0, kWidth, kHeight, dc, 320, 0, SRCCOPY);
    BitBlt(small, 0, 0, kWidth / 2, kHeight / 2, dc, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
  }
};

// Built on the first call, which the benchmarks make before their timed loop, and shared by them
// all afterwards.
Ours& ours() {
  static Ours o;
  return o;
}

struct Pixman {
  // The images below draw straight into these vectors, which must therefore never be resized. big
  // has to be declared first, because the sizes of the other two are taken from it.
  std::vector<uint32_t> big, small, other;
  pixman_image_t *big_image, *small_image, *other_image, *half_alpha;
  Pixman() : big(static_cast<size_t>(kWidth) * kHeight), small(big.size() / 4), other(big.size()) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        big[static_cast<size_t>(y) * kWidth + x] = seed(x, y);
        other[static_cast<size_t>(y) * kWidth + x] = seed(x + 320, y);
        if (x < kWidth / 2 && y < kHeight / 2)
          small[static_cast<size_t>(y) * (kWidth / 2) + x] = seed(x, y);
      }
    big_image = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, big.data(), kWidth * 4);
    other_image =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, other.data(), kWidth * 4);
    small_image = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth / 2, kHeight / 2, small.data(),
                                           kWidth / 2 * 4);
    // Channels are 16 bits wide, so 0x8080 is the 8-bit alpha 128, matching the constant alpha
    // given to AlphaBlend.
    const pixman_color_t half = {0, 0, 0, 0x8080};
    half_alpha = pixman_image_create_solid_fill(&half);
  }
  // `from` drawn scaled onto `to` (the whole of each), nearest sample.
  static void scale(pixman_image_t* from, int fw, int fh, pixman_image_t* to, int tw, int th) {
    // The transform maps destination to source, hence from-size over to-size: doubling gives 320 /
    // 640 = 0.5, halving 640 / 320 = 2.
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_int_to_fixed(fw) / tw, pixman_int_to_fixed(fh) / th);
    pixman_image_set_transform(from, &t);
    pixman_image_set_filter(from, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, tw, th);
    // The images are shared between benchmarks, so the scale must not stay on one after the call.
    pixman_image_set_transform(from, nullptr);
  }
};

Pixman& pixman() {
  static Pixman p;
  return p;
}

// Called after the loop, when the iteration count is final. The rate counts 640 x 480 pixels an
// iteration, which for halving is the source's size, not the destination's.
void label(benchmark::State& state) {
  state.SetLabel(state.range(0) == 0 ? "ours" : "pixman");
  state.counters["pixels"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kWidth * kHeight, benchmark::Counter::kIsRate);
}

void BM_Stretch_double(benchmark::State& state) {
  if (state.range(0) == 0) {
    Ours& o = ours();
    for (auto _ : state)
      StretchBlt(o.big, 0, 0, kWidth, kHeight, o.small, 0, 0, kWidth / 2, kHeight / 2, SRCCOPY);
  } else {
    Pixman& p = pixman();
    for (auto _ : state)
      Pixman::scale(p.small_image, kWidth / 2, kHeight / 2, p.big_image, kWidth, kHeight);
  }
  label(state);
}

void BM_Stretch_half(benchmark::State& state) {
  if (state.range(0) == 0) {
    Ours& o = ours();
    for (auto _ : state)
      StretchBlt(o.small, 0, 0, kWidth / 2, kHeight / 2, o.big, 0, 0, kWidth, kHeight, SRCCOPY);
  } else {
    Pixman& p = pixman();
    for (auto _ : state)
      Pixman::scale(p.big_image, kWidth, kHeight, p.small_image, kWidth / 2, kHeight / 2);
  }
  label(state);
}

void BM_AlphaBlend_half(benchmark::State& state) {
  if (state.range(0) == 0) {
    Ours& o = ours();
    // The last 0 leaves per-pixel alpha out of the blend, so the zero top byte from seed has no
    // effect and 128 alone sets the weight.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 128, 0};
    for (auto _ : state)
      AlphaBlend(o.big, 0, 0, kWidth, kHeight, o.other, 0, 0, kWidth, kHeight, blend);
  } else {
    Pixman& p = pixman();
    for (auto _ : state)
      pixman_image_composite32(PIXMAN_OP_OVER, p.other_image, p.half_alpha, p.big_image, 0, 0, 0, 0,
                               0, 0, kWidth, kHeight);
  }
  label(state);
}

BENCHMARK(BM_Stretch_double)->Arg(0)->Arg(1);
BENCHMARK(BM_Stretch_half)->Arg(0)->Arg(1);
BENCHMARK(BM_AlphaBlend_half)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
