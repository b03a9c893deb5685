// Saved states of contexts (SaveDC, RestoreDC): each a copy of every
// attribute a program sets, its selected objects and its clip, kept on a
// stack per context.  A saved selection holds its object as a selection
// does: a pen, brush or font deleted meanwhile is only marked and goes
// once no context and no saved state holds it; a palette or bitmap held is
// not deleted.  Kept beside the contexts (they carry no field for it), all
// under the handle table's lock.
#include <new>
#include <unordered_map>
#include <vector>

#include "gdi/clip.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "windows.h"

namespace zorvic::gdi {
namespace {

struct SavedState {
  HPEN pen;
  HBRUSH brush;
  HFONT font;
  HPALETTE palette;
  HBITMAP bitmap;
  COLORREF text_color;
  COLORREF bk_color;
  int bk_mode;
  int rop2;
  POINT position;
  POINT brush_origin;
  int poly_fill_mode;
  int arc_direction;
  int stretch_mode;
  float miter_limit;
  COLORREF dc_brush_color;
  COLORREF dc_pen_color;
  ClipState clip;
  Mapping mapping;
  UINT text_align;
  int char_extra;
  int break_extra, break_count, break_remainder;
};

using Stacks = std::unordered_map<const DeviceContext*, std::vector<SavedState>>;
Stacks& stacks() {
  static auto* all = new Stacks;  // never destroyed: usable during exit
  return *all;
}

// The objects a state holds, to be let go of once it is gone.
void held_by(const SavedState& s, std::vector<const void*>& out) {
  out.insert(out.end(), {s.pen, s.brush, s.font, s.palette, s.bitmap});
}

}  // namespace

int save_state(DeviceContext& dc) {
  SavedState s{dc.pen,           dc.brush,        dc.font,         dc.palette,
               dc.bitmap,        dc.text_color,   dc.bk_color,     dc.bk_mode,
               dc.rop2,          dc.position,     dc.brush_origin, dc.poly_fill_mode,
               dc.arc_direction, dc.stretch_mode, dc.miter_limit,  dc.dc_brush_color,
               dc.dc_pen_color,  save_clip(dc),   dc.mapping,      dc.text_align,
               dc.char_extra,    dc.break_extra,  dc.break_count,  dc.break_remainder};
  try {
    std::vector<SavedState>& stack = stacks()[&dc];
    stack.push_back(std::move(s));
    return static_cast<int>(stack.size());
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

bool restore_state(DeviceContext& dc, int level) {
  auto it = stacks().find(&dc);
  if (it == stacks().end() || level == 0) return false;
  std::vector<SavedState>& stack = it->second;
  const long long depth = static_cast<long long>(stack.size());
  const long long target = level < 0 ? depth + level + 1 : level;
  if (target < 1 || target > depth) return false;

  SavedState s = std::move(stack[target - 1]);
  std::vector<const void*> let_go;
  for (long long i = target; i < depth; ++i) held_by(stack[i], let_go);
  stack.resize(target - 1);
  if (stack.empty()) stacks().erase(it);

  // The selections come back as SelectObject would make them; an object
  // that could not stay (a bitmap now in another context) leaves the
  // current one in place.
  let_go.push_back(s.pen);
  let_go.push_back(s.brush);
  let_go.push_back(s.font);
  let_go.push_back(s.palette);
  let_go.push_back(s.bitmap);
  const HGDIOBJ previous[] = {dc.pen, dc.brush, dc.font, dc.bitmap};
  for (HGDIOBJ object :
       {static_cast<HGDIOBJ>(s.pen), static_cast<HGDIOBJ>(s.brush), static_cast<HGDIOBJ>(s.font)}) {
    if (handles::kind_of(object) != Kind::none) select_object(dc, object);
  }
  if (dc.memory && handles::kind_of(s.bitmap) == Kind::bitmap) select_object(dc, s.bitmap);
  if (auto* palette = handles::get_as<PaletteObject>(s.palette, Kind::palette))
    select_palette(dc, s.palette, *palette);

  dc.text_color = s.text_color;
  dc.bk_color = s.bk_color;
  dc.bk_mode = s.bk_mode;
  dc.rop2 = s.rop2;
  dc.position = s.position;
  dc.brush_origin = s.brush_origin;
  dc.poly_fill_mode = s.poly_fill_mode;
  dc.arc_direction = s.arc_direction;
  dc.stretch_mode = s.stretch_mode;
  dc.miter_limit = s.miter_limit;
  dc.dc_brush_color = s.dc_brush_color;
  dc.dc_pen_color = s.dc_pen_color;
  dc.mapping = s.mapping;
  dc.text_align = s.text_align;
  dc.char_extra = s.char_extra;
  dc.break_extra = s.break_extra;
  dc.break_count = s.break_count;
  dc.break_remainder = s.break_remainder;
  mapping_changed(dc);
  dc.line_pen_stale = true;
  dc.fill_stale = true;
  restore_clip(dc, s.clip);

  for (const void* h : previous) release_if_pending(h);
  for (const void* h : let_go) release_if_pending(h);
  return true;
}

void drop_saved_states(DeviceContext& dc) {
  Stacks& all = stacks();
  if (all.empty()) return;
  auto it = all.find(&dc);
  if (it == all.end()) return;
  std::vector<const void*> let_go;
  for (const SavedState& s : it->second) held_by(s, let_go);
  all.erase(it);
  for (const void* h : let_go) release_if_pending(h);
}

bool saved_anywhere(const void* handle) {
  for (const auto& entry : stacks()) {
    for (const SavedState& s : entry.second) {
      if (s.pen == handle || s.brush == handle || s.font == handle || s.palette == handle ||
          s.bitmap == handle)
        return true;
    }
  }
  return false;
}

}  // namespace zorvic::gdi
