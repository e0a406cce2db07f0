// A TkvComboBox of 10,000 items: opening it until its list shows (every row is measured for the
// popup's width) and one incremental-search keystroke that finds the last item, against the
// platform's TComboBox with the same items dropped down and searched in the same run. Goal: at
// most twice the platform's combo.

#include "ComboBench.h"

#include <cstdio>
#include <string>

#include "BenchScreen.h"
#include "BenchTiming.h"
#include "controls/Edit.h"
#include "toolkit/editors/kvDropDownEdit.h"
#include "user/Painting.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr Integer kItems = 10000;

String ItemText(Integer Index) {
  if (Index == kItems - 1) return "Zune video, last of all";
  return "Profile " + std::to_string(Index) + std::string(static_cast<size_t>(Index % 23), 'x') + " (*.wmv)";
}

}  // namespace

void RunComboBench() {
  BenchScreen units;
  auto* form = new TForm(nullptr, 0);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 640, 480);
  form->Show();

  auto* combo = new TkvComboBox(form);
  combo->SetParent(form);
  combo->SetBounds(10, 10, 200, 21);
  TStrings* items = combo->GetComboBoxProperties()->GetItems();
  items->BeginUpdate();
  for (Integer i = 0; i < kItems; ++i) items->Add(ItemText(i));
  items->EndUpdate();

  auto* platform = new TComboBox(form);
  platform->SetParent(form);
  platform->SetBounds(300, 10, 200, 21);
  platform->SetStyle(csDropDownList);
  TStrings* platformItems = platform->GetItems();
  platformItems->BeginUpdate();
  for (Integer i = 0; i < kItems; ++i) platformItems->Add(ItemText(i));
  platformItems->EndUpdate();
  PumpBenchMessages();

  combo->SetFocus();
  PumpBenchMessages();
  auto close = [&] {
    combo->SetDroppedDown(false);
    PumpBenchMessages();
  };
  // Opening takes a tenth of a millisecond: the best of many runs keeps a loaded machine's noise out.
  const double open = Best(50, close, [&] {
    combo->SetDroppedDown(true);
    PumpBenchMessages();
  });
  HWND edit = GetFocus();
  const double search = Best(
      5,
      [&] {
        SendMessage(edit, EM_SETSEL, 0, -1);
        combo->GetComboLookupData()->HighlightRow(0);
        PumpBenchMessages();
      },
      [&] {
        SendMessage(edit, WM_CHAR, 'Z', 0);
        PumpBenchMessages();
      });
  const bool found = combo->GetComboLookupData()->GetHighlightedRow() == kItems - 1;
  combo->SetDroppedDown(false);
  PumpBenchMessages();

  platform->SetFocus();
  PumpBenchMessages();
  const double platformOpen = Best(
      50,
      [&] {
        platform->SetDroppedDown(false);
        PumpBenchMessages();
      },
      [&] {
        platform->SetDroppedDown(true);
        PumpBenchMessages();
      });
  const double platformSearch = Best(
      5,
      [&] {
        platform->SetItemIndex(0);
        PumpBenchMessages();
      },
      [&] {
        SendMessage(platform->GetHandle(), WM_CHAR, 'Z', 0);
        PumpBenchMessages();
      });
  const bool platformFound = platform->GetItemIndex() == kItems - 1;
  platform->SetDroppedDown(false);
  PumpBenchMessages();

  std::printf("editors: combo box of 10,000 items: open to shown %.2f ms (platform %.2f ms, ratio %.2f), "
              "search keystroke %.3f ms (platform %.3f ms, ratio %.2f) (goal <= 2)%s\n",
              open, platformOpen, open / platformOpen, search, platformSearch, search / platformSearch,
              found && platformFound ? "" : " [the search did not reach the last item]");
  delete form;
}
