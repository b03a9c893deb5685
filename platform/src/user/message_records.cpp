// The records behind the LPARAM of the messages the platform sends itself
// (WM_GETMINMAXINFO, WM_NCCREATE/WM_CREATE, WM_NCCALCSIZE,
// WM_WINDOWPOSCHANGING/CHANGED).  Each lives on the sending call's stack and
// is listed here while it does, so that default handling follows only the
// platform's own records: a number a program passes with one of these
// messages is never read as an address.
#include <algorithm>
#include <vector>

#include "user/user.h"

namespace zorvic::user {
namespace {

struct Span {
  const unsigned char* begin;
  size_t bytes;
};

std::vector<Span>& live() {
  thread_local std::vector<Span> spans;
  return spans;
}

}  // namespace

void note_record(const void* p, size_t bytes) {
  live().push_back({static_cast<const unsigned char*>(p), bytes});
}

void forget_record(const void* p) {
  std::vector<Span>& spans = live();
  auto it = std::find_if(spans.rbegin(), spans.rend(),
                         [p](const Span& s) { return s.begin == p; });
  if (it != spans.rend()) spans.erase(std::next(it).base());
}

bool holds_record(const void* p, size_t bytes) {
  auto* b = static_cast<const unsigned char*>(p);
  for (const Span& s : live())
    if (b >= s.begin && b + bytes <= s.begin + s.bytes) return true;
  return false;
}

}  // namespace zorvic::user
