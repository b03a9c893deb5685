// Images: the sizes image_size gives and refuses, get_image's header and
// pixels (off the page black, relative to the viewport), put_image's five
// operations against the mix they must make, both targets, the image
// bitmap's reuse and release, refused buffers and the closed layer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/layer_fixture.h"
#include "graphics/our_platform.h"

namespace {

using namespace layer_test;

// A COLORREF as an image pixel, 0x00RRGGBB.
uint32_t pixel_of(COLORREF c) {
  // A COLORREF keeps red in its low byte, while an image pixel keeps blue there, so the two outer
  // bytes change places: RGB(255, 0, 0) is 0x0000FF as a COLORREF and 0xFF0000 here.
  return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

// An image buffer taken apart: four 32-bit header fields in buffer order, 16 bytes in all, then
// one 32-bit value per pixel.
struct Image {
  int32_t width = 0, height = 0;
  uint32_t tag = 0, reserved = 0;
  std::vector<uint32_t> pixels;
};

// The buffer must be longer than its 16-byte header, since the last copy takes the address of byte
// 16. The pixel count comes from the buffer's length, not from the header, so the tests check
// width and height separately.
Image parse(const std::vector<unsigned char>& bytes) {
  Image image;
  std::memcpy(&image.width, &bytes[0], 4);
  std::memcpy(&image.height, &bytes[4], 4);
  std::memcpy(&image.tag, &bytes[8], 4);
  std::memcpy(&image.reserved, &bytes[12], 4);
  // For a 5 x 3 image, 76 bytes less the header leave 60, which is 15 pixels.
  image.pixels.resize((bytes.size() - 16) / 4);
  std::memcpy(image.pixels.data(), &bytes[16], image.pixels.size() * 4);
  return image;
}

// The inverse of parse. Width, height and tag are stored as given and never checked against the
// pixels, which lets the refusal tests build headers that disagree with their data.
std::vector<unsigned char> buffer_of(int32_t width, int32_t height, uint32_t tag,
                                     const std::vector<uint32_t>& pixels) {
  std::vector<unsigned char> bytes(16 + 4 * pixels.size());
  const uint32_t reserved = 0;
  std::memcpy(&bytes[0], &width, 4);
  std::memcpy(&bytes[4], &height, 4);
  std::memcpy(&bytes[8], &tag, 4);
  std::memcpy(&bytes[12], &reserved, 4);
  if (!pixels.empty()) std::memcpy(&bytes[16], pixels.data(), 4 * pixels.size());
  return bytes;
}

// Corners are inclusive and relative to the viewport. They must be ones image_size accepts,
// because its result sizes the buffer. The 0xA5 fill makes any byte that get_image fails to write
// show up in a comparison.
std::vector<unsigned char> take_image(int left, int top, int right, int bottom) {
  std::vector<unsigned char> bytes(image_size(left, top, right, bottom), 0xA5);
  get_image(left, top, right, bottom, bytes.data());
  return bytes;
}

// The pixels of a rectangle of a context, device positions, as image pixels.
std::vector<uint32_t> pixels_at(HDC dc, int x, int y, int width, int height) {
  // Collected row by row from the top, the order of an image's pixels, so the result compares
  // directly with Image::pixels.
  std::vector<uint32_t> out;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      out.push_back(pixel_of(GetPixel(dc, x + column, y + row)));
  return out;
}

class Images : public OpenWindow {
 protected:
  // Viewport and active page go back to their defaults while the layer is still open, and reading
  // the result drops an error that a refusal test left recorded. Both come before the base class's
  // own teardown.
  void TearDown() override {
    graphics_record& g = graphics_state;
    if (layer_is_open()) {
      set_viewport(0, 0, g.width - 1, g.height - 1, false);
      set_active_page(0);
    }
    graphics_result();
    OpenWindow::TearDown();
  }
};

TEST_F(Images, SizesIncludeTheCornersAndRefuseWhatDoesNotFit) {
  // Corners are inclusive, so (0, 0, 9, 4) is 10 x 5 pixels. The refused sizes are ones that
  // 32-bit arithmetic would wrap: 1073741820 pixels need exactly 2^32 bytes with the header, and
  // INT_MIN to INT_MAX is 2^32 columns. The last two cases have a right or bottom edge one before
  // its opposite, a width or height of 0.
  struct Case {
    int left, top, right, bottom;
    unsigned bytes;
  };
  // 1073741819 pixels is the most a 32-bit total holds after the header.
  const Case cases[] = {{0, 0, 0, 0, 20},
                        {0, 0, 9, 4, 16 + 4 * 50},
                        {-5, -5, 4, 4, 16 + 4 * 100},
                        {0, 0, 1073741818, 0, 4294967292u},
                        {0, 0, 1073741819, 0, 0},
                        {0, 0, 65535, 65535, 0},
                        {INT_MIN, 0, INT_MAX, 0, 0},
                        {5, 0, 4, 0, 0},
                        {0, 5, 0, 4, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(image_size(c.left, c.top, c.right, c.bottom), c.bytes)
        << c.left << " " << c.top << " " << c.right << " " << c.bottom;
    // A size of 0 goes with error 87 and any other size with no error. Reading the result in each
    // round keeps one case's error out of the next.
    EXPECT_EQ(graphics_result(), c.bytes ? 0 : 87);
  }
}

TEST_F(Images, GetImageWritesTheHeaderAndThePixelsRowsTopFirst) {
  const graphics_record& g = graphics_state;
  // Fifteen different colours fill 5 columns by 3 rows, so a flipped or transposed image cannot
  // match. For example, i = 7 puts colour 8 at (102, 201).
  for (int i = 0; i < 15; ++i) put_pixel(100 + i % 5, 200 + i / 5, i + 1);
  const Image image = parse(take_image(100, 200, 104, 202));
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 3);
  EXPECT_EQ(image.tag, 0x474D495Au);
  EXPECT_EQ(image.reserved, 0u);
  EXPECT_EQ(image.pixels, pixels_at(g.memory_dc, 100, 200, 5, 3));
  // Fixed values check what the comparison above cannot, since it relies on pixel_of: blue and red
  // would trade places if the channels were swapped. Index 14 is the last pixel of the bottom row.
  EXPECT_EQ(image.pixels[0], 0x0000FFu);   // colour 1, blue
  EXPECT_EQ(image.pixels[3], 0xFF0000u);   // colour 4, red
  EXPECT_EQ(image.pixels[14], 0xFFFFFFu);  // colour 15, white
  EXPECT_EQ(graphics_result(), 0);
}

TEST_F(Images, PixelsOffThePageComeBackBlack) {
  graphics_record& g = graphics_state;
  g.background_color = 15;
  clear_device();
  g.background_color = 0;
  // The image bitmap holds white from a first image of the same size.
  const Image white = parse(take_image(10, 10, 13, 13));
  EXPECT_EQ(white.pixels, std::vector<uint32_t>(16, 0xFFFFFFu));
  const int w = g.screen_width, h = g.screen_height;
  struct Case {
    int left, top;
  };
  // Each 4 x 4 image overlaps the page in a 2 x 2 corner. From (-2, -2) only rows and columns 2
  // and 3 are on the page; from (w - 2, h - 2) only 0 and 1. White left in the reused bitmap would
  // show in the other twelve pixels.
  const Case cases[] = {{-2, -2}, {w - 2, h - 2}};
  for (const Case& c : cases) {
    const Image image = parse(take_image(c.left, c.top, c.left + 3, c.top + 3));
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column) {
        const bool on_page =
            c.left + column >= 0 && c.left + column < w && c.top + row >= 0 && c.top + row < h;
        EXPECT_EQ(image.pixels[4 * row + column], on_page ? 0xFFFFFFu : 0u)
            << c.left << " row " << row << " column " << column;
      }
  }
}

TEST_F(Images, PutImageMixesWithWhatIsThere) {
  NEEDS_OUR_PLATFORM();
  const graphics_record& g = graphics_state;
  // Four source pixels over four destination pixels, in every operation.
  const std::vector<uint32_t> source = {0x00FF00u, 0xFF00FFu, 0x123456u, 0xFFFFFFu};
  // The second pair tells the operations apart: 0xFF00FF with 0x00FFFF gives 0xFFFF00 by XOR,
  // 0xFFFFFF by OR and 0x0000FF by AND. The third pair shares no set bits, so XOR and OR both give
  // 0x777777.
  const COLORREF destination[4] = {RGB(255, 0, 0), RGB(0, 255, 255), RGB(0x65, 0x43, 0x21),
                                   RGB(0, 0, 0)};
  const std::vector<unsigned char> buffer = buffer_of(2, 2, image_format_tag, source);
  struct Case {
    int operation;
    std::function<uint32_t(uint32_t, uint32_t)> mix;
  };
  // The inverted copy is masked because ~ also sets the unused top byte, which pixel_of leaves at
  // 0.
  const Case cases[] = {{0, [](uint32_t s, uint32_t) { return s; }},
                        {1, [](uint32_t s, uint32_t d) { return s ^ d; }},
                        {2, [](uint32_t s, uint32_t d) { return s | d; }},
                        {3, [](uint32_t s, uint32_t d) { return s & d; }},
                        {4, [](uint32_t s, uint32_t) { return ~s & 0xFFFFFFu; }}};
  for (const Case& c : cases) {
    std::vector<uint32_t> want;
    // Both targets are painted afresh in each round, since the previous operation changed them.
    // This happens before the recorder starts, so the trace covers put_image alone.
    for (int i = 0; i < 4; ++i) {
      for (HDC dc : {g.memory_dc, g.window_dc})
        SetPixel(dc, 50 + i % 2, 60 + i / 2, destination[i]);
      want.push_back(c.mix(source[i], pixel_of(destination[i])));
    }
    zorvic::trace::Recorder trace;
    put_image(50, 60, buffer.data(), c.operation);
    EXPECT_EQ(graphics_result(), 0);
    EXPECT_EQ(pixels_at(g.memory_dc, 50, 60, 2, 2), want) << "operation " << c.operation;
    EXPECT_EQ(pixels_at(g.window_dc, 50, 60, 2, 2), want) << "operation " << c.operation;
    // One blit for each target, the memory context first and the window second.
    const auto blits = trace.only({"BitBlt"});
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(arg(blits[0], 0), H(g.memory_dc));
    EXPECT_EQ(arg(blits[1], 0), H(g.window_dc));
  }
}

TEST_F(Images, ImagesFollowTheViewportAndItsClip) {
  const graphics_record& g = graphics_state;
  // Drawn before the viewport moves, so these are page coordinates; from the viewport at (100,
  // 200) the same pixel is (5, 5).
  put_pixel(105, 205, 14);
  set_viewport(100, 200, 119, 219, true);
  const Image image = parse(take_image(5, 5, 5, 5));
  EXPECT_EQ(image.pixels, std::vector<uint32_t>{0xFFFF00u});
  // A 4 x 1 image across the viewport's right edge: the part beyond stays.
  const std::vector<unsigned char> buffer =
      buffer_of(4, 1, image_format_tag, std::vector<uint32_t>(4, 0xFF0000u));
  // Column 18 is device column 118, so the image spans 118 to 121. The viewport's right edge, 119,
  // is inclusive: two pixels are drawn and two are cut off.
  put_image(18, 0, buffer.data(), 0);
  // The clip is lifted before the check because GetPixel gives CLR_INVALID for a position outside
  // a context's clip region.
  set_viewport(0, 0, g.width - 1, g.height - 1, false);
  EXPECT_EQ(pixels_at(g.memory_dc, 117, 200, 5, 1),
            (std::vector<uint32_t>{0, 0xFF0000u, 0xFF0000u, 0, 0}));
}

TEST_F(Images, ImagesOfAHiddenPageComeFromItAndGoOnlyToIt) {
  NEEDS_OUR_PLATFORM();
  const graphics_record& g = graphics_state;
  // Page 2 is drawn on but not shown, so the single blit goes to the memory context and the window
  // keeps its black pixel.
  set_active_page(2);
  put_pixel(1, 1, 4);
  const std::vector<unsigned char> red = take_image(1, 1, 1, 1);
  EXPECT_EQ(parse(red).pixels, std::vector<uint32_t>{0xFF0000u});
  zorvic::trace::Recorder trace;
  put_image(3, 3, red.data(), 0);
  const auto blits = trace.only({"BitBlt"});
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(arg(blits[0], 0), H(g.memory_dc));
  EXPECT_EQ(GetPixel(g.memory_dc, 3, 3), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(g.window_dc, 3, 3), RGB(0, 0, 0));
}

TEST_F(Images, TheImageBitmapIsKeptForItsSizeAndReleasedForAnother) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  const auto before = live_counts();
  take_image(0, 0, 3, 3);
  const HBITMAP first = g.image_bitmap;
  ASSERT_NE(first, nullptr);
  // The name is taken while the bitmap exists, for comparison with the DeleteObject call that
  // later releases it.
  const std::string first_name = H(first);
  {
    zorvic::trace::Recorder trace;
    // Corners 8 to 11 are again 4 x 4, so both the read and the write reuse the held bitmap
    // although the position differs.
    const std::vector<unsigned char> again = take_image(8, 8, 11, 11);
    put_image(20, 20, again.data(), 0);
    EXPECT_TRUE(trace.only({"CreateCompatibleBitmap", "DeleteObject"}).empty());
  }
  EXPECT_EQ(g.image_bitmap, first);
  {
    zorvic::trace::Recorder trace;
    take_image(0, 0, 4, 3);
    const auto l = trace.only({"CreateCompatibleBitmap", "DeleteObject", "SelectObject"});
    // The replacement is created before the old bitmap is deleted. The two selections put the new
    // one into the auxiliary context and take it out again.
    ASSERT_EQ(names(l), (std::vector<std::string>{"CreateCompatibleBitmap", "DeleteObject",
                                                  "SelectObject", "SelectObject"}));
    EXPECT_EQ(args(l[0]), (std::vector<std::string>{H(g.window_dc), "5", "4"}));
    EXPECT_EQ(arg(l[1], 0), first_name);
    EXPECT_EQ(args(l[2]), (std::vector<std::string>{H(g.aux_dc[0]), H(g.image_bitmap)}));
  }
  EXPECT_EQ(zorvic::handles::kind_of(first), zorvic::Kind::none);
  // Between images the bitmap is in no context, so reads and writes of its
  // bits and its release are all allowed.
  EXPECT_NE(GetCurrentObject(g.aux_dc[0], OBJ_BITMAP), g.image_bitmap);
  std::vector<int> after = live_counts();
  after[3] -= 1;  // the one image bitmap
  EXPECT_EQ(after, before);
}

TEST_F(Images, BadBuffersAndArgumentsAreRefused) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  const std::vector<uint32_t> four(4, 0xFFFFFFu);
  struct Case {
    const char* what;
    std::vector<unsigned char> buffer;
    int operation;
  };
  // Each case spoils one thing in an otherwise acceptable call. The 65536 x 65536 header claims
  // 2^34 bytes of pixels, which is 0 in 32 bits, while the buffer holds only four, so it must be
  // refused before any pixel is read.
  const Case cases[] = {
      {"another tag", buffer_of(2, 2, 0x474D4959u, four), 0},
      {"width 0", buffer_of(0, 2, image_format_tag, four), 0},
      {"height 0", buffer_of(2, 0, image_format_tag, four), 0},
      {"negative width", buffer_of(-2, 2, image_format_tag, four), 0},
      {"too large", buffer_of(65536, 65536, image_format_tag, four), 0},
      {"operation -1", buffer_of(2, 2, image_format_tag, four), -1},
      {"operation 5", buffer_of(2, 2, image_format_tag, four), 5},
  };
  // A one-pixel image makes sure a bitmap is held, so the check at the end can show that no
  // refused call replaced it.
  take_image(0, 0, 0, 0);
  const HBITMAP held = g.image_bitmap;
  for (const Case& c : cases) {
    zorvic::trace::Recorder trace;
    put_image(30, 30, c.buffer.data(), c.operation);
    EXPECT_EQ(graphics_result(), 87) << c.what;
    // An empty trace shows that the arguments are checked before any traced platform call is made.
    EXPECT_TRUE(trace.lines().empty()) << c.what;
  }
  {
    zorvic::trace::Recorder trace;
    put_image(30, 30, nullptr, 0);
    EXPECT_EQ(graphics_result(), 87);
    get_image(0, 0, 1, 1, nullptr);
    EXPECT_EQ(graphics_result(), 87);
    std::vector<unsigned char> untouched(64, 0xA5);
    get_image(5, 0, 4, 0, untouched.data());
    EXPECT_EQ(graphics_result(), 87);
    get_image(0, 5, 0, 4, untouched.data());
    EXPECT_EQ(graphics_result(), 87);
    EXPECT_EQ(untouched, std::vector<unsigned char>(64, 0xA5));
    EXPECT_TRUE(trace.lines().empty());
  }
  EXPECT_EQ(g.image_bitmap, held);
  EXPECT_EQ(GetPixel(g.memory_dc, 30, 30), RGB(0, 0, 0));
}

// A plain test without the fixture, because it opens and closes the layer itself. The buffer is a
// valid 1 x 1 image, so 1400 can come only from the closed layer and not from a bad argument.
TEST(ImagesClosed, EveryOperationRecordsTheClosedLayer) {
  NEEDS_OUR_PLATFORM();
  open_default();
  close_graphics();
  graphics_result();
  std::vector<unsigned char> bytes = buffer_of(1, 1, image_format_tag, {0xFFFFFFu});
  const std::vector<unsigned char> kept = bytes;
  const std::function<void()> operations[] = {[] { EXPECT_EQ(image_size(0, 0, 1, 1), 0u); },
                                              [&] { get_image(0, 0, 0, 0, bytes.data()); },
                                              [&] { put_image(0, 0, bytes.data(), 0); }};
  for (const auto& op : operations) {
    zorvic::trace::Recorder trace;
    op();
    EXPECT_EQ(graphics_result(), 1400);
    EXPECT_TRUE(trace.lines().empty());
  }
  // The buffer has room for the pixel that get_image was asked for, so a write despite the closed
  // layer would show here.
  EXPECT_EQ(bytes, kept);
}

}  // namespace
