// Loading .bmp files: the pixels of good files in both row orders, as
// bitmaps or DIB sections, at their size or another; the malformed files of
// data/bmp each refused with ERROR_INVALID_DATA; every cut and byte flip of
// a good file refused or loaded without reading past it (run under ASan in
// the suite); what LoadBitmap takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gdi/bitmaps.h"
#include "windows.h"

namespace {

// The result is a temporary, and the tests pass its c_str() straight into LoadImageA. The string
// lives until the end of that full expression, so a pointer kept for a later statement would
// dangle.
std::string data_path(const char* name) {
  return std::string(ZORVIC_TEST_SOURCE_DIR) + "/platform/data/bmp/" + name;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty vector rather
// than an error, so the caller has to check the size before it relies on the contents.
std::vector<uint8_t> read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixels of a loaded bitmap, row by row.
std::vector<COLORREF> pixels_of(HANDLE image) {
  BITMAP bm{};
  GetObjectA(image, sizeof bm, &bm);
  HDC dc = CreateCompatibleDC(nullptr);
  // GetPixel reads through a device context, so the bitmap is selected into a memory one. The old
  // object goes back before the context is deleted, which leaves the image free for the caller to
  // delete.
  HGDIOBJ old = SelectObject(dc, image);
  std::vector<COLORREF> out;
  // y counts down from the top of the picture whichever row order the file used, so the expected
  // lists of the tests are written top row first.
  for (int y = 0; y < bm.bmHeight; ++y)
    for (int x = 0; x < bm.bmWidth; ++x) out.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

const COLORREF R = RGB(255, 0, 0), G = RGB(0, 255, 0), B = RGB(0, 0, 255), W = RGB(255, 255, 255),
               K = RGB(0, 0, 0);

TEST(ImageFile, GoodFilesLoadAsBitmapsAndSections) {
  struct Case {
    const char* file;
    UINT flags;
    WORD depth;
    std::vector<COLORREF> pixels;
  };
  // A plain load comes out 32 bits deep whatever the file holds, and a section keeps the file's
  // own depth, 24 or 8. With LR_MONOCHROME only white stays white, so B, W, R, G is read back as
  // K, W, K, K.
  const Case cases[] = {
      // Stored bottom row first: red, green / blue, white.
      {"good_24.bmp", 0, 32, {B, W, R, G}},
      {"good_24.bmp", LR_CREATEDIBSECTION, 24, {B, W, R, G}},
      {"good_24.bmp", LR_MONOCHROME, 1, {K, W, K, K}},
      // Stored top row first.
      {"good_8_top_down.bmp", 0, 32, {K, W, K, W, K, W}},
      {"good_8_top_down.bmp", LR_CREATEDIBSECTION, 8, {K, W, K, W, K, W}},
  };
  for (const Case& k : cases) {
    // Width and height of 0, without LR_DEFAULTSIZE, ask for the size stored in the file.
    HANDLE image = LoadImageA(nullptr, data_path(k.file).c_str(), IMAGE_BITMAP, 0, 0,
                              LR_LOADFROMFILE | k.flags);
    ASSERT_NE(image, nullptr) << k.file << " " << k.flags;
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(image, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmBitsPixel, k.depth) << k.file << " " << k.flags;
    EXPECT_EQ(pixels_of(image), k.pixels) << k.file << " " << k.flags;
    DIBSECTION ds{};
    // GetObjectA returns how many bytes it filled in, and that tells the two kinds apart: a
    // section fills the whole DIBSECTION, while a plain bitmap given the same larger buffer fills
    // only the BITMAP part.
    EXPECT_EQ(GetObjectA(image, sizeof ds, &ds),
              (int)(k.flags & LR_CREATEDIBSECTION ? sizeof ds : sizeof bm));
    EXPECT_TRUE(DeleteObject(image));
  }
  // Another size: each pixel from the nearest source pixel.
  HANDLE wide =
      LoadImageA(nullptr, data_path("good_24.bmp").c_str(), IMAGE_BITMAP, 4, 1, LR_LOADFROMFILE);
  ASSERT_NE(wide, nullptr);
  // The source is 2 x 2 with B, W on top. Four columns over two make each source pixel appear
  // twice, and the single row is taken from the top one.
  EXPECT_EQ(pixels_of(wide), (std::vector<COLORREF>{B, B, W, W}));
  DeleteObject(wide);
}

TEST(ImageFile, MalformedFilesAreRefusedWithAReason) {
  struct Case {
    const char* file;
    DWORD error;
  };
  const Case cases[] = {
      {"empty.bmp", ERROR_FILE_INVALID},
      {"missing.bmp", ERROR_FILE_NOT_FOUND},
      {"wrong_magic.bmp", ERROR_INVALID_DATA},
      {"truncated_file_header.bmp", ERROR_INVALID_DATA},
      {"truncated_info_header.bmp", ERROR_INVALID_DATA},
      {"header_size_past_end.bmp", ERROR_INVALID_DATA},
      {"offset_past_end.bmp", ERROR_INVALID_DATA},
      {"offset_inside_header.bmp", ERROR_INVALID_DATA},
      {"pixels_truncated.bmp", ERROR_INVALID_DATA},
      {"huge_dimensions.bmp", ERROR_INVALID_DATA},
      {"huge_width_overflow.bmp", ERROR_INVALID_DATA},
      {"zero_width.bmp", ERROR_INVALID_DATA},
      {"zero_height.bmp", ERROR_INVALID_DATA},
      {"bad_bit_count.bmp", ERROR_INVALID_DATA},
      {"zero_bit_count.bmp", ERROR_INVALID_DATA},
      {"palette_past_end.bmp", ERROR_INVALID_DATA},
      {"rle8_absent.bmp", ERROR_INVALID_DATA},
      {"rle8_overrun.bmp", ERROR_INVALID_DATA},
      {"bitfields_at_24.bmp", ERROR_INVALID_DATA},
      {"bitfields_masks_absent.bmp", ERROR_INVALID_DATA},
      {"unknown_compression.bmp", ERROR_INVALID_DATA},
  };
  for (const Case& k : cases) {
    // Each file is tried both as a bitmap and as a section, since both kinds of load must refuse
    // it with the same code.
    for (UINT flags : {0u, (UINT)LR_CREATEDIBSECTION}) {
      // Cleared before each load, so that a code left by the previous case cannot pass for this
      // one's.
      SetLastError(0);
      EXPECT_EQ(LoadImageA(nullptr, data_path(k.file).c_str(), IMAGE_BITMAP, 0, 0,
                           LR_LOADFROMFILE | flags),
                nullptr)
          << k.file;
      EXPECT_EQ(GetLastError(), k.error) << k.file;
    }
  }
  // A colour count past the depth's stands for the depth's own.
  HANDLE many = LoadImageA(nullptr, data_path("clr_used_too_many.bmp").c_str(), IMAGE_BITMAP, 0, 0,
                           LR_LOADFROMFILE);
  EXPECT_NE(many, nullptr);
  DeleteObject(many);
}

TEST(ImageFile, EveryCutAndFlipOfAGoodFileStaysInsideIt) {
  for (const char* name : {"good_24.bmp", "good_8_top_down.bmp"}) {
    const std::vector<uint8_t> good = read_all(data_path(name));
    // The two headers take 14 + 40 = 54 bytes. The check also stops the test when the file could
    // not be read, and it keeps the index of the flip loop below within the copy.
    ASSERT_GT(good.size(), 54u);
    // Every shorter file: the pixels are cut, so none loads.
    for (size_t n = 0; n < good.size(); ++n) {
      // An exact-size copy, so that ASan sees any read past its end.
      std::vector<uint8_t> cut(good.begin(), good.begin() + n);
      // The loader is called on memory, not through a file, so that the buffer ends exactly where
      // the data does. At n = 0 the pointer may be null, with a size of 0.
      HBITMAP b = zorvic::gdi::load_bmp_data(cut.data(), cut.size(), 0, 0, 0);
      EXPECT_EQ(b, nullptr) << name << " cut to " << n;
    }
    // Each header byte set to 0xFF or 0x80: refused or loaded, never more.
    for (size_t i = 0; i < 54; ++i) {
      // In the highest byte of a little-endian field either value sets the sign bit: byte 21 ends
      // biWidth, so 0x80 there turns a width of 2 into a negative number.
      for (uint8_t value : {uint8_t{0xFF}, uint8_t{0x80}}) {
        std::vector<uint8_t> flipped = good;
        flipped[i] = value;
        // Odd positions load as a section and even ones as a bitmap. The result is not checked,
        // because some changed bytes still leave a loadable file; a bitmap that does load is
        // freed.
        HBITMAP b = zorvic::gdi::load_bmp_data(flipped.data(), flipped.size(), 0, 0,
                                               i % 2 ? LR_CREATEDIBSECTION : 0);
        if (b) DeleteObject(b);
      }
    }
  }
}

TEST(ImageFile, AFileWrittenHereLoadsBack) {
  // A 3 x 2 4-bit file with a three-entry table, rows bottom-up.
  std::vector<uint8_t> file(14 + 40 + 3 * 4 + 2 * 4, 0);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfSize = static_cast<DWORD>(file.size());
  // The pixels start at 66, after the headers and the 12 bytes of table; the copy of the rows
  // below must use the same offset.
  fh.bfOffBits = 14 + 40 + 12;
  // The positive height of 2 means bottom-up rows. The colour count of 3 has to be given, because
  // 0 would mean all 16 entries of a 4-bit table, which would run over the pixels.
  BITMAPINFOHEADER ih = {sizeof ih, 3, 2, 1, 4, BI_RGB, 0, 0, 0, 3, 0};
  std::memcpy(file.data(), &fh, sizeof fh);
  std::memcpy(file.data() + 14, &ih, sizeof ih);
  const RGBQUAD table[3] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}};
  std::memcpy(file.data() + 54, table, sizeof table);
  // Each half byte is a table index, high half first, and a row of 12 bits is padded to 4 bytes.
  // The first row, 1 2 0, is the bottom one: R, B, K. The second, 2 1 1, is the top: B, R, R.
  // Table entries hold blue first, so entry 1 is red and entry 2 blue.
  const uint8_t rows[8] = {0x12, 0x00, 0, 0, 0x21, 0x10, 0, 0};
  std::memcpy(file.data() + 66, rows, sizeof rows);
  const std::string path = ::testing::TempDir() + "zorvic_image_file_test.bmp";
  {
    // The inner scope closes the stream, which writes out its buffer before LoadImageA opens the
    // same path.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
  }
  // The copies above rely on this: with padding, the file header would run into the bytes where
  // the info header starts.
  static_assert(sizeof(BITMAPFILEHEADER) == 14, "the file header is packed");
  for (UINT flags : {0u, (UINT)LR_CREATEDIBSECTION}) {
    HANDLE image = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | flags);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(pixels_of(image), (std::vector<COLORREF>{B, R, R, R, B, K})) << flags;
    DeleteObject(image);
  }
  std::remove(path.c_str());
}

TEST(ImageFile, LoadBitmapTakesResourcesNotFiles) {
  struct Case {
    HINSTANCE instance;
    LPCSTR name;
    DWORD error;
  };
  const HINSTANCE self = GetModuleHandleA(nullptr);
  // The instance decides the error, not the form of the name. MAKEINTRESOURCEA(5) is a number
  // carried in a pointer, so it must not be read as text.
  const Case cases[] = {
      {nullptr, "good_24.bmp", ERROR_RESOURCE_NAME_NOT_FOUND},
      {nullptr, MAKEINTRESOURCEA(5), ERROR_RESOURCE_NAME_NOT_FOUND},
      {self, "good_24.bmp", ERROR_RESOURCE_DATA_NOT_FOUND},
      {self, MAKEINTRESOURCEA(5), ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  for (const Case& k : cases) {
    SetLastError(0);
    EXPECT_EQ(LoadBitmapA(k.instance, k.name), nullptr);
    EXPECT_EQ(GetLastError(), k.error);
  }
  SetLastError(0);
  EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  // The file is a good one, so it is the image type that makes this load fail.
  EXPECT_EQ(
      LoadImageA(nullptr, data_path("good_24.bmp").c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE),
      nullptr);
  // Without LR_LOADFROMFILE the name means a resource, not a file.
  EXPECT_EQ(LoadImageA(nullptr, "good_24.bmp", IMAGE_BITMAP, 0, 0, 0), nullptr);
}

}  // namespace
