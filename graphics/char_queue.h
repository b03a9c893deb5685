// The key queue's ring buffer: a fixed number of 8-bit slots that keeps the
// most recent characters, dropping the oldest when full, so a queue of n
// slots holds at most n - 1 characters.
#pragma once

#include <cstdint>

class char_queue {
 public:
  explicit char_queue(int slots);
  ~char_queue();
  char_queue(const char_queue&) = delete;
  char_queue& operator=(const char_queue&) = delete;

  // Stores the low 8 bits of c; when that fills the last free slot the
  // oldest character is dropped.
  void put(int c);
  // Takes the oldest character.  Does not test for emptiness: put calls it
  // only when every slot is full.
  uint8_t get();

  uint8_t* buffer;
  int32_t put_index;
  int32_t get_index;
  int32_t size;
};
