// The handle table: slots of owned objects, addressed by tagged numbers.
// Layout of a handle value: bits 0..15 slot + 1, bits 16..19 kind,
// bits 20..31 generation.  Values stay within 32 bits because programs pass
// handles through 32-bit message values.
//
// The slots live in blocks that are made once and never move or go away, so
// a lookup on any thread reads a slot with no lock: a slot's tag (the upper
// half of the handle that names it, 0 while free) and its object are atomic.
// Everything else (free list, counts, serials, names) is kept under the lock.
#include "core/handles.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "core/last_error.h"
#include "windows.h"

namespace zorvic::handles {
namespace {

constexpr uint32_t kBlockBits = 10;
constexpr uint32_t kBlockSlots = 1u << kBlockBits;
constexpr uint32_t kMaxSlots = 0xFFFF;  // slot + 1 fits 16 bits
constexpr uint32_t kBlocks = (kMaxSlots + kBlockSlots - 1) / kBlockSlots;

struct Slot {
  std::atomic<uint32_t> tag{0};  // kind << 16 | generation << 20 while live; 0 while free
  std::atomic<Object*> object{nullptr};
  // Under the lock:
  std::unique_ptr<Object> owned;
  Kind kind = Kind::none;
  uint16_t generation = 0;  // 12 bits used
  uint32_t serial = 0;
  const char* stock_name = nullptr;
};

struct Table {
  std::recursive_mutex mutex;
  std::atomic<Slot*> blocks[kBlocks] = {};
  uint32_t used = 0;  // slots handed out at least once
  std::vector<uint16_t> free_slots;
  int live[16] = {};
  uint32_t serials[16] = {};
};

Table& table() {
  static Table* t = new Table;  // never destroyed: handles may be used during exit
  return *t;
}

// A slot made at least once, by index; called under the lock.
Slot& slot_at(Table& t, uint32_t index) {
  return t.blocks[index >> kBlockBits].load(std::memory_order_relaxed)[index & (kBlockSlots - 1)];
}

uint32_t tag_of(Kind kind, uint16_t generation) {
  return (static_cast<uint32_t>(kind) << 16) | (static_cast<uint32_t>(generation) << 20);
}

int class_count(const Table& t, Kind k) {
  if (k == Kind::window) return t.live[static_cast<int>(Kind::window)];
  int n = 0;
  for (int i = static_cast<int>(Kind::dc); i <= static_cast<int>(Kind::region); ++i) n += t.live[i];
  return n;
}

// The live slot a handle names and its object, with no lock.  The tag is
// read again after the object so that a slot retired and made again in
// between is not mistaken for the one the handle names.
Slot* lookup(const void* handle, Object** object) {
  // Only the low 32 bits name the object, as on 64-bit Win32: a handle
  // passed through a sign-extending 32-bit value names the same one.
  const auto value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
  uint32_t index = (value & 0xFFFF);
  if (index == 0) return nullptr;
  index -= 1;
  Slot* block = table().blocks[index >> kBlockBits].load(std::memory_order_acquire);
  if (!block) return nullptr;
  Slot& s = block[index & (kBlockSlots - 1)];
  const uint32_t tag = value & 0xFFFF0000u;
  if (s.tag.load(std::memory_order_acquire) != tag) return nullptr;
  Object* o = s.object.load(std::memory_order_acquire);
  if (!o || s.tag.load(std::memory_order_acquire) != tag) return nullptr;
  *object = o;
  return &s;
}

Kind kind_in(const void* handle) {
  return static_cast<Kind>((reinterpret_cast<uintptr_t>(handle) >> 16) & 0xF);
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
    case Kind::icon:
      return "hicon";
    case Kind::module:
      return "hinstance";
    default:
      return "h";
  }
}

}  // namespace

const void* canonical(const void* handle) {
  return reinterpret_cast<const void*>(
      static_cast<uintptr_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle))));
}

void* add(Kind kind, std::unique_ptr<Object> object, const char* stock_name) {
  if (!object || kind == Kind::none) return nullptr;
  Table& t = table();
  std::lock_guard<std::recursive_mutex> guard(t.mutex);
  if (class_count(t, kind) >= kQuota && !stock_name) {
    // As Win32 refuses an object past the process's quota.
    set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  uint32_t index;
  if (!t.free_slots.empty()) {
    index = t.free_slots.back();
    t.free_slots.pop_back();
  } else {
    if (t.used >= kMaxSlots) {
      set_last_error(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    index = t.used;
    std::atomic<Slot*>& block = t.blocks[index >> kBlockBits];
    if (!block.load(std::memory_order_relaxed)) {
      auto* made = new (std::nothrow) Slot[kBlockSlots];
      if (!made) {
        set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
      }
      block.store(made, std::memory_order_release);
    }
    ++t.used;
  }
  Slot& s = slot_at(t, index);
  s.generation = static_cast<uint16_t>((s.generation + 1) & 0xFFF);
  if (s.generation == 0) s.generation = 1;
  s.kind = kind;
  s.stock_name = stock_name;
  s.serial = ++t.serials[static_cast<int>(kind)];
  if (stock_name) object->stock = true;
  s.owned = std::move(object);
  s.object.store(s.owned.get(), std::memory_order_release);
  const uint32_t tag = tag_of(kind, s.generation);
  s.tag.store(tag, std::memory_order_release);  // from here on lookups find it
  t.live[static_cast<int>(kind)]++;
  return reinterpret_cast<void*>(static_cast<uintptr_t>((index + 1) | tag));
}

Object* get(const void* handle, Kind kind) {
  Object* o = nullptr;
  if (kind_in(handle) != kind || !lookup(handle, &o)) return nullptr;
  return o;
}

Kind kind_of(const void* handle) {
  Object* o = nullptr;
  return lookup(handle, &o) ? kind_in(handle) : Kind::none;
}

bool remove(const void* handle) {
  Table& t = table();
  std::unique_ptr<Object> doomed;
  {
    std::lock_guard<std::recursive_mutex> guard(t.mutex);
    Object* o = nullptr;
    Slot* s = lookup(handle, &o);
    if (!s) return false;
    // Retire the slot before the destructor runs, so that an object whose
    // destructor looks itself up finds nothing.
    s->tag.store(0, std::memory_order_release);
    s->object.store(nullptr, std::memory_order_release);
    doomed = std::move(s->owned);
    t.live[static_cast<int>(s->kind)]--;
    s->kind = Kind::none;
    s->stock_name = nullptr;
    t.free_slots.push_back(
        static_cast<uint16_t>((reinterpret_cast<uintptr_t>(handle) & 0xFFFF) - 1));
  }
  doomed.reset();
  return true;
}

std::string name(const void* handle) {
  if (!handle) return "null";
  Table& t = table();
  std::lock_guard<std::recursive_mutex> guard(t.mutex);
  Object* o = nullptr;
  Slot* s = lookup(handle, &o);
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
  Table& t = table();
  std::lock_guard<std::recursive_mutex> guard(t.mutex);
  return t.live[static_cast<int>(kind)];
}

std::recursive_mutex& lock() {
  return table().mutex;
}

}  // namespace zorvic::handles
