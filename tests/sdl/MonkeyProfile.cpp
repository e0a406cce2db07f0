/*
 * Finds the profile list and the folder browser among the program's live controls and tells their
 * state and the screen points to press. The line functions work only while the list is dropped
 * down, so it must be opened first; the browser ones need the browser to be the active form.
 */
#include "MonkeyProfile.h"

#include "ScreenPoints.h"
#include "toolkit/editors/kvButtons.h"
#include "toolkit/editors/kvDropDownEdit.h"
#include "toolkit/editors/kvShellBrowser.h"
#include "toolkit/editors/kvShellTreeView.h"
#include "user/User.h"
#include "vcl/Forms.h"

namespace {

TkvComboBox* ProfileList(TComponent* main) { return dynamic_cast<TkvComboBox*>(main->FindComponent("cbProfile")); }

// The profile list's lines dropped down; null when they are not.
TkvCustomComboBoxListBox* DroppedProfileList(TComponent* main) {
  TkvComboBox* profile = ProfileList(main);
  if (!profile || !profile->GetDroppedDown()) return nullptr;
  TkvCustomComboBoxListBox* list = profile->GetComboLookupData()->ComboList();
  return list && list->HandleAllocated() && IsWindowVisible(list->GetHandle()) ? list : nullptr;
}

TkvShellBrowserDlg* Browser() { return dynamic_cast<TkvShellBrowserDlg*>(Screen()->GetActiveForm()); }

}  // namespace

int ProfileLines(TComponent* main) { return ProfileList(main)->GetComboBoxProperties()->GetItems()->GetCount(); }

POINT ProfileListPoint(TComponent* main) {
  TkvComboBox* profile = ProfileList(main);
  return ToScreen(profile, profile->GetWidth() - 8, profile->GetHeight() / 2);
}

bool ProfileListFocused(TComponent* main) {
  TkvComboBox* profile = ProfileList(main);
  const HWND focus = GetFocus();
  const HWND list = profile->HandleAllocated() ? profile->GetHandle() : nullptr;
  // IsChild is false for the window itself, so both tests are needed: the focus may be on the list
  // or on a window inside it.
  return focus && list && (focus == list || IsChild(list, focus));
}

bool ProfileLinesInSight(TComponent* main, int* first, int* count) {
  TkvCustomComboBoxListBox* list = DroppedProfileList(main);
  if (!list) return false;
  const TRect client = list->GetClientRect();
  *first = list->GetTopIndex();
  *count = 0;
  // Counts only lines that fit whole. With a client bottom of 100 and line bottoms at 16, 32 and
  // so on to 96, the count is 6; the next, at 112, ends it.
  for (int i = *first; i < list->GetItems()->GetCount() && list->ItemRect(i).Bottom <= client.Bottom; ++i) ++*count;
  return *count > 0;
}

int ProfileDroppedLine(TComponent* main) {
  TkvCustomComboBoxListBox* list = DroppedProfileList(main);
  return list ? list->GetItemIndex() : -1;
}

bool ProfileLinePoint(TComponent* main, int line, POINT* point) {
  TkvCustomComboBoxListBox* list = DroppedProfileList(main);
  if (!list) return false;
  const TRect r = list->ItemRect(line), client = list->GetClientRect();
  // Turns down an empty rectangle and a line partly out of view. In a client area from 0 to 100, a
  // line from 96 to 112 fails, while one from 80 to 96 gives a y of 88.
  if (r.Bottom <= r.Top || r.Top < client.Top || r.Bottom > client.Bottom) return false;
  *point = ToScreen(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  return true;
}

std::string BrowsedFolder() {
  TkvShellBrowserDlg* browser = Browser();
  TTreeNode* node = browser ? browser->kvStv->GetInnerTree()->GetSelected() : nullptr;
  return node ? node->GetText() : "";
}

POINT BrowserOkPoint() {
  TkvShellBrowserDlg* browser = Browser();
  if (!browser) return {-1, -1};
  // Either button may be the one, so the caption decides; -1,-1 tells the caller there is none.
  for (TkvButton* button : {browser->kvButton1, browser->kvButton2})
    if (button->GetCaption() == "OK") return ControlPoint(button);
  return {-1, -1};
}
