// Bar layouts restored from untrusted settings: the input is read as an ini file, then as the
// registry stand-in's file, into a shown form with a manager, a menu and a toolbar and items of
// each kind. A damaged layout is refused with the layout error before anything changes; an
// accepted one is shown and painted, and the layout saved from it loads again.

#include <cstdlib>
#include <fstream>
#include <span>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"
#include "toolkit/bars/qzBar.h"
#include "vcl/Forms.h"

namespace {

const char* const kRegistryPath = "\\Software\\Tavren\\Layout\\";

// The items of the designed form, by kind, and which of them each place links.
TqzBarItem* NewItem(TForm* AForm, Integer AKind) {
  switch (AKind) {
    case 0: return new TqzBarButton(AForm);
    case 1: return new TqzBarSubItem(AForm);
    case 2: return new TqzBarEdit(AForm);
    case 3: return new TqzBarCombo(AForm);
    case 4: return new TqzBarListItem(AForm);
    case 5: return new TqzBarContainerItem(AForm);
    default: return new TqzBarSeparator(AForm);
  }
}
const char* const kItemNames[] = {"Open", "FileMenu", "Find", "Zoom", "Recent", "More", "Line"};
const Integer kMenuLinks[] = {1};
const Integer kToolLinks[] = {0, 3, 2, 4, 5};
const Integer kFileMenuLinks[] = {0, 6, 4};

// A shown form with a manager, a main menu and a toolbar, and items of each kind linked on both
// and in the sub-menu.
TqzBarManager* DesignedForm(TForm*& AForm) {
  AForm = new TForm(nullptr, 0);
  AForm->SetName("MainForm");
  AForm->SetBounds(0, 0, 500, 300);
  auto* manager = new TqzBarManager(AForm);
  manager->SetName("BarManager1");
  TqzBarItem* items[7];
  for (Integer i = 0; i < 7; ++i) {
    items[i] = NewItem(AForm, i);
    items[i]->SetName(kItemNames[i]);
    items[i]->SetCaption(kItemNames[i]);
  }
  auto addBar = [&](const char* ACaption, std::span<const Integer> ALinks) {
    TqzBar* bar = manager->GetBars()->AddBar();
    bar->SetCaption(ACaption);
    for (Integer link : ALinks) bar->GetItemLinks()->AddLinkForItem(items[link]);
    return bar;
  };
  addBar("Menu", kMenuLinks)->SetIsMainMenu(true);
  TqzBar* tools = addBar("Tools", kToolLinks);
  tools->SetDockingStyle(dsTop);
  tools->SetRow(1);
  for (Integer i = 0; i < manager->GetBars()->GetCount(); ++i) manager->GetBars()->GetBar(i)->SetVisible(true);
  for (Integer link : kFileMenuLinks) items[1]->GetItemLinks()->AddLinkForItem(items[link]);
  AForm->Show();
  FuzzPump();
  return manager;
}

String LayoutText(TqzBarManager* AManager) {
  TMemIniFile file("");
  AManager->SaveLayout(&file, AManager->DefaultSectionBase(), false);
  TStringList lines;
  file.GetStrings(&lines);
  return lines.GetText();
}

// Loads with Load into the form's manager: a refusal must leave the layout as it was; an accepted
// layout is shown, and what is saved from it loads again.
template <typename TLoad>
void Restore(TForm* AForm, TqzBarManager* AManager, TLoad Load) {
  const String before = LayoutText(AManager);
  try {
    Load(AManager);
  } catch (const EqzBarLayoutError&) {
    if (LayoutText(AManager) != before) std::abort();
    return;
  }
  FuzzPump();
  FuzzPaintAll(AForm);
  TMemIniFile saved("");
  AManager->SaveLayout(&saved, AManager->DefaultSectionBase(), false);
  AManager->LoadLayout(&saved, AManager->DefaultSectionBase(), false);
}

}  // namespace

TAVREN_FUZZ_TARGET(BarLayout) {
  const String text(FuzzText(data, size));
  TForm* form = nullptr;
  TqzBarManager* manager = DesignedForm(form);
  Restore(form, manager, [&](TqzBarManager* AManager) {
    TStringList lines;
    lines.SetText(text);
    TMemIniFile file("");
    file.SetStrings(&lines);
    AManager->LoadLayout(&file, AManager->DefaultSectionBase(), false);
  });
  std::ofstream(FuzzRegistryFile(), std::ios::binary | std::ios::trunc) << text;
  Restore(form, manager, [](TqzBarManager* AManager) { AManager->LoadFromRegistry(kRegistryPath); });
  FuzzFreeForm(form);
}
