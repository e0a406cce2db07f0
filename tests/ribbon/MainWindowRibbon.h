#pragma once
// A ribbon as the program's main window has it, on the headless screen.

#include <cstdlib>
#include <string>
#include <vector>

#include "MainWindowGroups.h"
#include "RibbonFixture.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"

// A ribbon as the program's main window has it: one tab without headers, three groups of large
// buttons with 32 x 32 images and the glyph at the left.
class MainWindowRibbon : public RibbonOnForm, protected MainWindowGroups {
 protected:
  void SetUp() override {
    RibbonOnForm::SetUp();
    form->SetBounds(0, 0, 760, 300);
    BuildGroups(form, manager, ribbon);
    Pump();
  }
  // Each group's total width as the last fit left it.
  std::vector<Integer> Widths() {
    std::vector<Integer> result;
    for (size_t i = 0; i < bars.size(); ++i) result.push_back(Group(i)->GroupViewInfo()->GetTotalSize().cx);
    return result;
  }
  TqzRibbonGroupsDockControlViewInfo* Fit() { return tab->GetDockControl()->GetViewInfo(); }
  // What the keyboard selected: a button's caption, a group's caption for a collapsed group, the
  // tab's caption, or "" for nothing.
  static String Selected() {
    TqzBarHelperRef current = NavigationControllerInstance()->CurrentSelection();
    TObject* owner = current ? current->BarHelperObject()->GetOwnerObject() : nullptr;
    if (auto* control = dynamic_cast<TqzBarItemControl*>(owner)) return control->GetItem()->GetCaption();
    if (auto* group = dynamic_cast<TqzRibbonGroupBarControl*>(owner)) return group->GetBar()->GetCaption();
    if (auto* node = dynamic_cast<TqzRibbonTab*>(owner)) return node->GetCaption();
    return String();
  }
  void FitTo(Integer AWidth) { Fit()->Calculate(TRect(0, 0, AWidth, 100)); }
  void SavePicture(const char* AName) {
    if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
      Pump();
      EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), std::string(root) + "/" + AName + ".png"));
    }
  }

};
