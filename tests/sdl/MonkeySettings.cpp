/*
 * Turns a row number of the Settings dialog into its inspector item, and that item into a state, a
 * line count or a screen point. The functions that read an item go through Row(), which looks the
 * dialog up anew at each call, so nothing is kept between calls. The two functions for dropped
 * lines search the thread's windows for the open list instead.
 */
#include "MonkeySettings.h"

#include "ScreenPoints.h"
#include "app/FormatsAdvance.h"
#include "app/Main.h"
#include "toolkit/inspector/JyPopupControl.h"
#include "toolkit/inspector/JyPropertyItemClasses.h"
#include "user/User.h"

const char* const kSettingsRowNames[kSettingsRows] = {"VCodec", "Size",   "Fps",      "Aspect",  "VBitRate",
                                                      "ACodec", "Sample", "Channels", "ABitRate"};
const char* const kSelectionNames[9] = {"Format", "VCodec", "VBitrate", "Size", "Fps", "Aspect", "ABitrate",
                                        "SampleRate", "Channels"};

namespace {

// Null without a main window or dialog, for a number outside 0..8, or when the component is no
// combo box item; callers must test for it.
TJyComboBoxItem* Row(int row) {
  TFormOSetting* settings = FormMain ? FormMain->GetSettings() : nullptr;
  if (!settings || row < 0 || row >= kSettingsRows) return nullptr;
  return dynamic_cast<TJyComboBoxItem*>(settings->FrameOFormat->FindComponent(kSettingsRowNames[row]));
}

// The list a Settings row shows dropped down; null when none is.
TJyPopupList* DroppedSettingsList() {
  TJyPopupList* found = nullptr;
  // The callback captures nothing, so its result travels through data. It goes on after a match:
  // of several open lists, the last one enumerated is returned.
  EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM data) -> BOOL {
    auto* list = dynamic_cast<TJyPopupList*>(FindControl(window));
    if (list && IsWindowVisible(window) && !list->GetClosed()) *reinterpret_cast<TJyPopupList**>(data) = list;
    return TRUE;
  }, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

int SettingsRowIndex(int row) {
  // Row 4 (VBitRate) gives 2, its place in kSelectionNames. Index 0, Format, has no row here.
  static const int kIndexes[kSettingsRows] = {1, 3, 4, 5, 2, -1, 7, 8, 6};
  return row >= 0 && row < kSettingsRows ? kIndexes[row] : -1;
}

bool SettingsRowEnabled(int row) {
  TJyComboBoxItem* item = Row(row);
  return item && item->GetEnabled();
}

bool SettingsRowShown(int row) {
  TJyComboBoxItem* item = Row(row);
  if (!item || !item->GetVisible()) return false;
  // A hidden or folded group at any level hides the row, so the walk goes up to the outermost
  // parent.
  for (TJyPropertyItem* parent = item->GetParentItem(); parent; parent = parent->GetParentItem())
    if (!parent->GetVisible() || !parent->GetExpanded()) return false;
  return true;
}

int SettingsRowLines(int row) {
  TJyComboBoxItem* item = Row(row);
  return item ? item->GetLines()->GetCount() : 0;
}

POINT SettingsRowPoint(int row) {
  TJyComboBoxItem* item = Row(row);
  if (!item) return {-1, -1};
  TJyInspector* inspector = FormMain->GetSettings()->FrameOFormat->OFormat;
  const TRect value = inspector->RowArea(item, raValueColumn);
  return ToScreen(inspector, value.Left + 20, (value.Top + value.Bottom) / 2);
}

int SettingsRowSelected() {
  TFormOSetting* settings = FormMain ? FormMain->GetSettings() : nullptr;
  if (!settings || !settings->GetVisible()) return -1;
  TJyPropertyItem* selected = settings->FrameOFormat->OFormat->GetSelectedItem();
  for (int row = 0; row < kSettingsRows; ++row)
    if (selected && selected == Row(row)) return row;
  return -1;
}

bool SettingsLinesInSight(int* first, int* count) {
  TJyPopupList* list = DroppedSettingsList();
  if (!list) return false;
  const TRect client = list->GetClientRect();
  *first = -1;
  *count = 0;
  for (int i = 0; i < list->ItemCount(); ++i) {
    const TRect r = list->RowRect(i);
    // Lines cut by an edge do not count: with 3 to 7 whole and 2 and 8 cut, first is 3 and count
    // 5.
    if (r.Top < client.Top || r.Bottom > client.Bottom) continue;
    if (*first < 0) *first = i;
    ++*count;
  }
  return *count > 0;
}

bool SettingsLinePoint(int line, POINT* point) {
  TJyPopupList* list = DroppedSettingsList();
  if (!list) return false;
  const TRect r = list->RowRect(line), client = list->GetClientRect();
  // An empty rectangle has no middle to click, so it is refused along with lines cut by an edge.
  if (r.Bottom <= r.Top || r.Top < client.Top || r.Bottom > client.Bottom) return false;
  *point = ToScreen(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  return true;
}
