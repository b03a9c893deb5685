// The ring buffer behind key_queue.  Constant time per operation; the only
// allocation is the buffer, at construction.
#include "graphics/char_queue.h"

char_queue::char_queue(int slots) : buffer(nullptr), put_index(0), get_index(0), size(slots) {
  buffer = new uint8_t[slots];  // contents left uninitialised, as nothing reads them unset
}

char_queue::~char_queue() {
  delete[] buffer;
}

void char_queue::put(int c) {
  buffer[put_index] = static_cast<uint8_t>(c & 0xFF);
  if (++put_index == size) put_index = 0;
  if (put_index == get_index) get();  // full: the oldest character makes room
}

uint8_t char_queue::get() {
  const uint8_t c = buffer[get_index];
  if (++get_index == size) get_index = 0;
  return c;
}
