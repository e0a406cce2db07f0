// Controls placed after a caption on its row keep clear of the caption's measured text.

#include "vcl/CaptionRows.h"

#include <algorithm>
#include <map>
#include <vector>

#include "vcl/Controls.h"

namespace {

// One caption and the controls to its right that share its line, nearest first.
struct TCaptionRow {
  Integer Clears = 0;  // where the caption's text plus the gap ends
  std::vector<TControl*> Followers;
};

bool SharesLine(TControl* Control, Integer Top, Integer Height) {
  return Control->GetTop() < Top + Height && Top < Control->GetTop() + Control->GetHeight();
}

std::vector<TCaptionRow> CaptionRowsOf(TWinControl* Parent) {
  std::vector<TCaptionRow> rows;
  const Integer count = Parent->GetControlCount();
  for (Integer i = 0; i < count; ++i) {
    TControl* caption = Parent->GetControls(i);
    TSize size;
    if (caption->GetAlign() != alNone || !caption->MeasureCaption(size)) continue;
    TCaptionRow row;
    row.Clears = caption->GetLeft() + size.cx + kCaptionGap;
    for (Integer j = 0; j < count; ++j) {
      TControl* other = Parent->GetControls(j);
      if (other != caption && other->GetAlign() == alNone && other->GetLeft() > caption->GetLeft() &&
          SharesLine(other, caption->GetTop(), size.cy))
        row.Followers.push_back(other);
    }
    if (row.Followers.empty()) continue;
    std::stable_sort(row.Followers.begin(), row.Followers.end(),
                     [](TControl* a, TControl* b) { return a->GetLeft() < b->GetLeft(); });
    rows.push_back(std::move(row));
  }
  return rows;
}

void KeepRowsClear(TWinControl* Parent) {
  const std::vector<TCaptionRow> rows = CaptionRowsOf(Parent);
  // How far each column (the place where a caption's follower starts) must move.
  std::map<Integer, Integer> columnShift;
  for (const TCaptionRow& row : rows) {
    const Integer column = row.Followers.front()->GetLeft();
    Integer& shift = columnShift[column];
    shift = std::max(shift, row.Clears - column);
  }
  std::map<TControl*, Integer> moves;
  for (const TCaptionRow& row : rows) {
    const Integer shift = columnShift[row.Followers.front()->GetLeft()];
    if (shift <= 0) continue;
    for (TControl* follower : row.Followers) {
      Integer& move = moves[follower];
      move = std::max(move, shift);
    }
  }
  for (const auto& [control, move] : moves)
    control->SetBounds(control->GetLeft() + move, control->GetTop(), control->GetWidth(), control->GetHeight());
}

}  // namespace

void KeepClearOfCaptions(TWinControl* Parent) {
  KeepRowsClear(Parent);
  for (Integer i = 0; i < Parent->GetControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(Parent->GetControls(i))) KeepClearOfCaptions(child);
}
