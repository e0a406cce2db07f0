#pragma once
// The groups of the program's main window, built on any ribbon: one tab without headers, three
// groups of large buttons with 32 x 32 images and the glyph at the left, every click recorded.

#include <vector>

#include "RibbonTestSupport.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonGroupBar.h"

struct TClicks : TObject {
  std::vector<String> Names;
  void Clicked(TObject* Sender) { Names.push_back(static_cast<TqzBarItem*>(Sender)->GetCaption()); }
};

struct MainWindowGroups {
  void BuildGroups(TForm* form, TqzBarManager* manager, TqzCustomRibbon* ribbon) {
    images = NewColourImages(form, 32, 3);
    manager->SetLargeImages(images);
    ribbon->SetColorSchemeName("Blue");
    ribbon->SetShowTabHeaders(false);
    ribbon->GetQuickAccessToolbar()->SetVisible(false);
    tab = ribbon->GetTabs()->Add();
    tab->SetCaption("Home");
    const struct {
      const char* Group;
      std::vector<const char*> Buttons;
    } kGroups[] = {{"File", {"Add", "Delete", "Clear"}}, {"Edit", {"Effect", "Trim", "Crop"}}, {"Help", {"Help", "About"}}};
    Integer image = 0;
    for (const auto& g : kGroups) {
      TqzBar* bar = manager->GetBars()->AddBar();
      bar->SetCaption(g.Group);
      for (const char* caption : g.Buttons) {
        auto* button = new TqzBarLargeButton(form);
        button->SetCaption(caption);
        button->SetLargeImageIndex(image++);
        button->SetGlyphLayout(glLeft);
        button->SetOnClick(MakeEvent<&TClicks::Clicked>(&clicks));
        bar->GetItemLinks()->AddLinkForItem(button);
        buttons.push_back(button);
      }
      bar->SetVisible(true);
      tab->GetGroups()->AddGroup()->SetToolBar(bar);
      bars.push_back(bar);
    }
  }

  // The window of group AIndex.
  TqzRibbonGroupBarControl* Group(Integer AIndex) {
    return dynamic_cast<TqzRibbonGroupBarControl*>(bars[AIndex]->GetBarControl());
  }
  // Every button stays large: the groups cannot be reduced, only collapsed (and scrolled). A
  // link's levels reach its control when the window makes its controls anew.
  void KeepButtonsLarge() {
    for (TqzBar* bar : bars) {
      for (Integer i = 0; i < bar->GetItemLinks()->GetCount(); ++i)
        bar->GetItemLinks()->GetLink(i)->SetViewLevels(TqzBarItemViewLevels{ivlLargeIconWithText});
      bar->GetBarControl()->Refresh(true);
    }
  }

  TImageList* images = nullptr;
  TqzRibbonTab* tab = nullptr;
  std::vector<TqzBar*> bars;
  std::vector<TqzBarLargeButton*> buttons;
  TClicks clicks;
};
