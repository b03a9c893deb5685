// The key queue's ring buffer: capacity one less than its slots, the oldest
// character dropped when full, only the low 8 bits kept.
#include "graphics/char_queue.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/graphics_state.h"

namespace {

// The characters held, oldest first, read from the slots without taking.
std::string held(const char_queue& q) {
  std::string out;
  for (int i = q.get_index; i != q.put_index; i = (i + 1) % q.size)
    out += static_cast<char>(q.buffer[i]);
  return out;
}

TEST(CharQueue, KeepsTheLast255Of256Slots) {
  char_queue q(256);
  EXPECT_EQ(q.put_index, 0);
  EXPECT_EQ(q.get_index, 0);
  std::string sent;
  for (int i = 0; i < 255; ++i) {
    q.put(i + 1);
    sent += static_cast<char>(i + 1);
  }
  EXPECT_EQ(q.put_index, 255);
  EXPECT_EQ(q.get_index, 0);
  EXPECT_EQ(held(q), sent);

  q.put(0x100 + 7);  // the 256th: slot 255, wraps, drops the first
  EXPECT_EQ(q.buffer[255], 7);
  EXPECT_EQ(q.put_index, 0);
  EXPECT_EQ(q.get_index, 1);
  EXPECT_EQ(held(q), sent.substr(1) + '\x07');

  // m >= 256 puts: the last 255 in arrival order.
  std::string all = sent + '\x07';
  for (int i = 0; i < 300; ++i) {
    q.put('a' + i % 26);
    all += static_cast<char>('a' + i % 26);
  }
  EXPECT_EQ(held(q), all.substr(all.size() - 255));
}

TEST(CharQueue, StoresLowEightBitsAndGetsOldestFirst) {
  char_queue q(4);
  q.put(0x141);
  q.put(-1);
  EXPECT_EQ(q.get(), 0x41);
  EXPECT_EQ(q.get(), 0xFF);
  EXPECT_EQ(q.get_index, q.put_index);
}

TEST(CharQueue, OneSlotQueueStaysEmpty) {
  char_queue q(1);
  for (int c : {'x', 'y', 'z'}) {
    q.put(c);
    EXPECT_EQ(q.put_index, 0);
    EXPECT_EQ(q.get_index, 0);
  }
}

TEST(CharQueue, TheLayersKeyQueueHas256Slots) {
  EXPECT_EQ(key_queue.size, 256);
  EXPECT_NE(key_queue.buffer, nullptr);
}

}  // namespace
