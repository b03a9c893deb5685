// The handle table: slots of owned objects, addressed by tagged numbers.
// Layout of a handle value: bits 0..15 slot + 1, bits 16..19 kind,
// bits 20..31 generation.  Values stay within 32 bits because programs pass
// handles through 32-bit message values.
#include "core/handles.h"

#include <cstdio>
#include <vector>

namespace zorvic::handles {
namespace {

struct Slot {
  std::unique_ptr<Object> object;
  Kind kind = Kind::none;
  uint16_t generation = 0;  // 12 bits used
  uint32_t serial = 0;
  const char* stock_name = nullptr;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<uint16_t> free_slots;
  int live[16] = {};
  uint32_t serials[16] = {};
};

Table& table() {
  static Table* t = new Table;  // never destroyed: handles may be used during exit
  return *t;
}

bool is_window_kind(Kind k) {
  return k == Kind::window;
}

int class_count(const Table& t, Kind k) {
  if (is_window_kind(k)) return t.live[static_cast<int>(Kind::window)];
  int n = 0;
  for (int i = static_cast<int>(Kind::dc); i <= static_cast<int>(Kind::region); ++i) n += t.live[i];
  return n;
}

Slot* lookup(const void* handle) {
  auto value = reinterpret_cast<uintptr_t>(handle);
  if (value == 0 || value > 0xFFFFFFFFu) return nullptr;
  uint32_t index = (value & 0xFFFF);
  if (index == 0) return nullptr;
  index -= 1;
  Table& t = table();
  if (index >= t.slots.size()) return nullptr;
  Slot& s = t.slots[index];
  if (!s.object) return nullptr;
  if (static_cast<uint32_t>(s.kind) != ((value >> 16) & 0xF)) return nullptr;
  if (s.generation != ((value >> 20) & 0xFFF)) return nullptr;
  return &s;
}

const char* kind_prefix(Kind k) {
  switch (k) {
    case Kind::dc:
      return "hdc";
    case Kind::pen:
      return "hpen";
    case Kind::brush:
      return "hbrush";
    case Kind::bitmap:
      return "hbitmap";
    case Kind::palette:
      return "hpalette";
    case Kind::font:
      return "hfont";
    case Kind::region:
      return "hrgn";
    case Kind::window:
      return "hwnd";
    default:
      return "h";
  }
}

}  // namespace

void* add(Kind kind, std::unique_ptr<Object> object, const char* stock_name) {
  Table& t = table();
  if (!object || kind == Kind::none) return nullptr;
  if (class_count(t, kind) >= kQuota && !stock_name) return nullptr;
  uint32_t index;
  if (!t.free_slots.empty()) {
    index = t.free_slots.back();
    t.free_slots.pop_back();
  } else {
    if (t.slots.size() >= 0xFFFF) return nullptr;
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  Slot& s = t.slots[index];
  s.object = std::move(object);
  s.kind = kind;
  s.generation = static_cast<uint16_t>((s.generation + 1) & 0xFFF);
  if (s.generation == 0) s.generation = 1;
  s.stock_name = stock_name;
  s.serial = ++t.serials[static_cast<int>(kind)];
  if (s.stock_name) s.object->stock = true;
  t.live[static_cast<int>(kind)]++;
  uintptr_t value = (index + 1) | (static_cast<uintptr_t>(kind) << 16) |
                    (static_cast<uintptr_t>(s.generation) << 20);
  return reinterpret_cast<void*>(value);
}

Object* get(const void* handle, Kind kind) {
  Slot* s = lookup(handle);
  if (!s || s->kind != kind) return nullptr;
  return s->object.get();
}

Kind kind_of(const void* handle) {
  Slot* s = lookup(handle);
  return s ? s->kind : Kind::none;
}

bool remove(const void* handle) {
  Slot* s = lookup(handle);
  if (!s) return false;
  Table& t = table();
  // Retire the slot before the destructor runs, so that an object whose
  // destructor looks itself up finds nothing.
  std::unique_ptr<Object> doomed = std::move(s->object);
  t.live[static_cast<int>(s->kind)]--;
  s->kind = Kind::none;
  s->stock_name = nullptr;
  t.free_slots.push_back(static_cast<uint16_t>(s - t.slots.data()));
  doomed.reset();
  return true;
}

std::string name(const void* handle) {
  if (!handle) return "null";
  Slot* s = lookup(handle);
  char buffer[48];
  if (!s) {
    std::snprintf(buffer, sizeof buffer, "stale:0x%lx",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(handle)));
    return buffer;
  }
  if (s->stock_name) return s->stock_name;
  std::snprintf(buffer, sizeof buffer, "%s%u", kind_prefix(s->kind), s->serial);
  return buffer;
}

int live_count(Kind kind) {
  return table().live[static_cast<int>(kind)];
}

}  // namespace zorvic::handles
