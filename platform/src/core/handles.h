// The handle table shared by drawing objects and windows.  A handle is never
// an address: it is a tagged number (slot, kind, generation), so that a
// null, stale, forged or wrong-type handle is looked up and refused rather
// than dereferenced.
//
// Any thread may make, look up and delete objects, as on Win32.  Making and
// deleting take the table's lock; looking up takes none (the slots never
// move and their tags are atomic), so a program drawing on one thread pays
// nothing for the others.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace zorvic {

enum class Kind : uint8_t {
  none = 0,
  dc,
  pen,
  brush,
  bitmap,
  palette,
  font,
  region,
  window,
  icon,    // the shared system icons
  module,  // the program's module instance
};

// Base of every object the table owns.
struct Object {
  virtual ~Object() = default;
  bool stock = false;  // stock objects are never deleted
};

namespace handles {

// Live objects of the drawing kinds (dc..region) are limited as on Win32;
// windows have a quota of their own.
constexpr int kQuota = 10000;

// Adds an object and returns its handle, or null with ERROR_NOT_ENOUGH_MEMORY
// when the quota is spent.  `stock_name` names a stock object in trace lines.
void* add(Kind kind, std::unique_ptr<Object> object, const char* stock_name = nullptr);

// The handle as the table gave it out: only the low 32 bits of a handle
// name its object (the upper ones may hold anything, as a sign-extended
// 32-bit value does), so handles kept or compared go through this first.
const void* canonical(const void* handle);
template <typename H>
H canonical_as(H handle) {
  return static_cast<H>(const_cast<void*>(canonical(handle)));
}

// The object a handle names, when it is live and of that kind; else null.
// Any upper 32 bits are ignored.
Object* get(const void* handle, Kind kind);
template <typename T>
T* get_as(const void* handle, Kind kind) {
  return static_cast<T*>(get(handle, kind));
}

// The kind of a live handle, Kind::none otherwise.
Kind kind_of(const void* handle);

// Destroys the object and retires the handle.  False when it was not live.
bool remove(const void* handle);

// Trace name: "hdc3", "hpen1", ...; stock objects by their stock name.
std::string name(const void* handle);

// Number of live objects of a kind (tests, leak checks).
int live_count(Kind kind);

// The table's lock, for work that must see the objects and the contexts
// holding them as one whole while other threads make, select and delete
// them (selection and deletion, whose rules depend on every context).
// The table takes it itself for add and remove; it may be held around them.
std::recursive_mutex& lock();

}  // namespace handles
}  // namespace zorvic
