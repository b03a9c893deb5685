// The low record arena: WM_GETMINMAXINFO, WM_NCCREATE/WM_CREATE,
// WM_NCCALCSIZE and WM_WINDOWPOSCHANGING/CHANGED carry the address of a
// record in their 32-bit LPARAM, so the records live in one block mapped
// below 2 GiB.  Messages nest only a few levels, so 64 KiB is plenty; the
// block is mapped once and never released.
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "user/user.h"

namespace zorvic::user {
namespace {

constexpr size_t kArenaBytes = 64 * 1024;
constexpr uintptr_t kLimit = 0x80000000u;  // addresses must fit 31 bits

struct Arena {
  unsigned char* base = nullptr;
  size_t top = 0;
};

unsigned char* map_low() {
  void* p = MAP_FAILED;
#if defined(__x86_64__) && defined(MAP_32BIT)
  p = mmap(nullptr, kArenaBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT,
           -1, 0);
  if (p != MAP_FAILED && reinterpret_cast<uintptr_t>(p) + kArenaBytes > kLimit) {
    munmap(p, kArenaBytes);
    p = MAP_FAILED;
  }
#endif
  // Elsewhere (or when that fails) try a few hint addresses in the low half.
  for (uintptr_t hint = 0x10000000u; p == MAP_FAILED && hint < kLimit; hint += 0x08000000u) {
    p = mmap(reinterpret_cast<void*>(hint), kArenaBytes, PROT_READ | PROT_WRITE,
             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED && reinterpret_cast<uintptr_t>(p) + kArenaBytes > kLimit) {
      munmap(p, kArenaBytes);
      p = MAP_FAILED;
    }
  }
  if (p == MAP_FAILED) {
    std::fprintf(stderr, "zorvic: no memory below 2 GiB for window message records; ending\n");
    std::abort();
  }
  return static_cast<unsigned char*>(p);
}

Arena& arena() {
  static Arena a{map_low(), 0};
  return a;
}

}  // namespace

void* low_take(size_t bytes) {
  Arena& a = arena();
  size_t size = (bytes + 15) & ~size_t{15};
  if (a.top + size > kArenaBytes) {
    std::fprintf(stderr, "zorvic: window messages nested too deeply; ending\n");
    std::abort();
  }
  void* p = a.base + a.top;
  a.top += size;
  return p;
}

void low_give_back(void* p) {
  Arena& a = arena();
  a.top = static_cast<size_t>(static_cast<unsigned char*>(p) - a.base);
}

bool low_holds(const void* p, size_t bytes) {
  Arena& a = arena();
  auto* b = static_cast<const unsigned char*>(p);
  return b >= a.base && b + bytes <= a.base + a.top;
}

}  // namespace zorvic::user
