#include <gtest/gtest.h>

#include <algorithm>

#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "controls/Edit.h"
#include "toolkit/bars/qzBarAccessibility.h"
#include "toolkit/bars/qzBarCustPopup.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Backend.h"
#include "user/Clock.h"
#include "user/Focus.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"

namespace {

struct TEditEvents : TObject {
  Integer changes = 0;
  Integer currentChanges = 0;
  void Changed(TObject*) { ++changes; }
  void CurrentChanged(TObject*) { ++currentChanges; }
};

// A docked toolbar holding an edit (with a caption) and a button, on a shown form that also holds
// a plain edit box to click away to.
class InPlaceEdits : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    bar = manager->GetBars()->AddBar();
    bar->SetCaption("Find");
    edit = new TqzBarEdit(form);
    edit->SetCaption("Find:");
    edit->SetShowCaption(true);
    edit->SetWidth(120);
    edit->SetText("start");
    edit->SetOnChange(MakeEvent<&TEditEvents::Changed>(&events));
    edit->SetOnCurChange(MakeEvent<&TEditEvents::CurrentChanged>(&events));
    bar->GetItemLinks()->AddLinkForItem(edit);
    auto* button = new TqzBarButton(form);
    button->SetCaption("Go");
    button->SetPaintStyle(psCaption);
    bar->GetItemLinks()->AddLinkForItem(button);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    static_cast<FakeClock&>(CurrentClock()).Advance(2000);
  }
  TqzBarEditControl* Control() { return dynamic_cast<TqzBarEditControl*>(bar->GetItemLinks()->GetLink(0)->GetControl()); }
  POINT ScreenPoint(const TRect& R) {
    TPoint p = bar->GetBarControl()->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    return {p.X, p.Y};
  }
  // Clicks into the edit part and types.
  void ClickAndType(const String& AText) {
    TqzBarEditControl* control = Control();
    ScriptClick(ScreenPoint(control->GetPartRects()[qzEditPart]));
    Pump();
    // In pieces, as a person types: the input queue holds a few hundred events.
    for (size_t i = 0; i < AText.size(); i += 50) {
      ScriptTypeText(AText.substr(i, 50));
      Pump();
    }
  }
  String EditorText() {
    String text;
    Control()->GetInnerText(text);
    return text;
  }

  TEditEvents events;
  TqzBar* bar = nullptr;
  TqzBarEdit* edit = nullptr;
};

TEST_F(InPlaceEdits, AClickPutsTheEditorOverTheEditPartWithTheTextSelected) {
  TqzBarEditControl* control = Control();
  ASSERT_NE(control, nullptr);
  EXPECT_FALSE(IsWindowVisible(control->GetEditWindow()));
  // Caption, then the edit part taking the item's Width.
  const std::vector<TRect>& parts = control->GetPartRects();
  EXPECT_LT(parts[qzEditCaptionPart].Left, parts[qzEditPart].Left);
  EXPECT_GT(parts[qzEditCaptionPart].Width(), 0);
  EXPECT_GE(parts[qzEditPart].Width(), 120 - 4);
  ScriptClick(ScreenPoint(parts[qzEditPart]));
  Pump();
  EXPECT_TRUE(control->GetInPlaceActive());
  EXPECT_TRUE(IsWindowVisible(control->GetEditWindow()));
  EXPECT_EQ(GetFocus(), control->GetEditWindow());
  RECT r;
  GetWindowRect(control->GetEditWindow(), &r);
  TPoint topLeft = bar->GetBarControl()->ClientToScreen(TPoint(parts[qzEditPart].Left, parts[qzEditPart].Top));
  EXPECT_EQ(r.Left, topLeft.X);
  EXPECT_EQ(r.Top, topLeft.Y);
  EXPECT_EQ(EditorText(), "start");
  DWORD selection = static_cast<DWORD>(SendMessage(control->GetEditWindow(), EM_GETSEL, 0, 0));
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 5);
  // Loading the item's text was no change of the user's.
  EXPECT_EQ(events.currentChanges, 0);
  EXPECT_EQ(ActiveBarControl(), bar->GetBarControl());
  // The control owns its bar window, as every control does, and the window it hosts besides.
  EXPECT_TRUE(control->OwnsWindow(bar->GetBarControl()->GetHandle()));
  EXPECT_TRUE(control->OwnsWindow(control->GetEditWindow()));
  EXPECT_FALSE(control->OwnsWindow(form->GetHandle()));
}

// On a bar docked upright the edit shows as a button: while that button is the active place, the
// item holds no text being edited, and writing one reaches nothing.
TEST_F(InPlaceEdits, AnEditShownAsAButtonHasNoCurrentText) {
  bar->SetDockingStyle(dsLeft);
  Pump();
  TqzBarItemControl* control = bar->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(dynamic_cast<TqzBarWinControl*>(control), nullptr);
  control->Activate(false);
  ASSERT_NE(edit->GetActiveLink(), nullptr);
  EXPECT_EQ(edit->GetCurrentText(), "");
  edit->SetCurrentText("elsewhere");
  EXPECT_EQ(edit->GetText(), "start");
  EXPECT_EQ(events.changes, 0);
  control->Deactivate(false);
  EXPECT_EQ(edit->GetCurrentText(), "start");
}

// A right click in the editor is the bar's: it lists the toolbars instead of showing a menu of
// the edit window, and the editor stays where it was.
// Code opens the editor of a window item and reads and writes the text being edited: the
// editor's while it is in place, else the item's.
TEST_F(InPlaceEdits, CodeOpensTheEditorAndReachesTheTextBeingEdited) {
  EXPECT_EQ(edit->GetActiveLink(), nullptr);
  EXPECT_EQ(edit->GetCurrentText(), "start");
  edit->SetCurrentText("first");
  EXPECT_EQ(edit->GetText(), "first");
  EXPECT_EQ(events.changes, 1);
  edit->ActivateEditor(true);
  Pump();
  TqzBarItemLink* link = bar->GetItemLinks()->GetLink(0);
  ASSERT_TRUE(Control()->GetInPlaceActive());
  EXPECT_EQ(edit->GetActiveLink(), link);
  EXPECT_EQ(edit->GetEditingLink(), link);
  EXPECT_EQ(GetFocus(), Control()->GetEditWindow());
  EXPECT_EQ(edit->GetCurrentText(), "first");
  edit->SetCurrentText("second");
  EXPECT_EQ(EditorText(), "second");
  EXPECT_EQ(edit->GetCurrentText(), "second");
  EXPECT_EQ(edit->GetText(), "first") << "the item takes the text when the editing ends";
  EXPECT_EQ(events.changes, 1);
  // A control that is only hot edits nothing: the item's text is the current one.
  Control()->Deactivate(false);
  Control()->Activate(false);
  EXPECT_EQ(edit->GetActiveLink(), link);
  EXPECT_EQ(edit->GetEditingLink(), nullptr);
  EXPECT_EQ(edit->GetCurrentText(), edit->GetText());
  Control()->Deactivate(false);
}

TEST_F(InPlaceEdits, ARightClickInTheEditorListsTheToolbars) {
  TqzBarEditControl* control = Control();
  ASSERT_NE(control, nullptr);
  const POINT editPart = ScreenPoint(control->GetPartRects()[qzEditPart]);
  ScriptClick(editPart);
  Pump();
  ASSERT_TRUE(control->GetInPlaceActive());
  ASSERT_EQ(WindowFromPoint(editPart), control->GetEditWindow());
  TqzBarDesignController* controller = DesignControllerInstance();
  ASSERT_EQ(controller->GetToolbarsPopup(), nullptr);
  ScriptClick(editPart, MouseButton::Right);
  Pump();
  TqzBarToolbarsPopup* popup = controller->GetToolbarsPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(IsWindowVisible(popup->GetHandle()));
  EXPECT_EQ(edit->GetText(), "start");
  popup->Dismiss();
}

TEST_F(InPlaceEdits, EnterKeepsAThousandCharacterTextTypedInPlaceAndClosesTheBar) {
  String typed;
  for (Integer i = 0; i < 1000; ++i) typed += static_cast<char>('a' + i % 26);
  ClickAndType(typed);
  EXPECT_EQ(EditorText(), typed);
  EXPECT_GT(events.currentChanges, 0);
  ScriptKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(edit->GetText(), typed);
  EXPECT_EQ(events.changes, 1);
  EXPECT_FALSE(Control()->GetInPlaceActive());
  EXPECT_FALSE(IsWindowVisible(Control()->GetEditWindow()));
  EXPECT_EQ(ActiveBarControl(), nullptr);
  // The Enter typed no line break into the editor.
  EXPECT_EQ(EditorText().find('\n'), String::npos);
}

// MaxLength counts bytes; a character that would not fit whole is refused whole.
TEST_F(InPlaceEdits, MaxLengthLimitsTheTextWithoutSplittingACharacter) {
  edit->SetMaxLength(4);
  bar->GetBarControl()->Rebuild();
  Pump();
  ClickAndType("\xC3\xA9t\xC3\xA9!");
  ScriptKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(edit->GetText(), "\xC3\xA9t!");
}

// A toolbar window that paints with alpha, as one drawn on glass does, and a site that makes it.
class TAlphaBarControl : public TqzBarControl {
 public:
  using TqzBarControl::TqzBarControl;
  bool RefreshesEdits() override { return true; }
};

class TAlphaDockControl : public TqzDockControl {
 public:
  using TqzDockControl::TqzDockControl;
  TqzBarControlFactory BarControlClass() override { return BarControlFactoryOf<TAlphaBarControl>(); }
};

// The share (in percent) of the editor's client pixels that the form's surface holds opaque.
Integer OpaqueShare(HWND AForm, HWND AEditor) {
  PixelSurface surface;
  if (!GetWindowSurface(AForm, &surface)) return -1;
  RECT form, client;
  GetWindowRect(AForm, &form);
  GetClientRect(AEditor, &client);
  POINT origin{0, 0};
  ClientToScreen(AEditor, &origin);
  Integer opaque = 0, all = 0;
  for (Integer y = 0; y < client.Bottom; ++y)
    for (Integer x = 0; x < client.Right; ++x) {
      Integer sx = origin.X - form.Left + x, sy = origin.Y - form.Top + y;
      if (sx < 0 || sy < 0 || sx >= surface.width || sy >= surface.height) continue;
      ++all;
      if ((surface.Row32(sy)[sx] >> 24) == 0xFF) ++opaque;
    }
  return all ? opaque * 100 / all : -1;
}

// GDI leaves alpha 0 where it draws, which glass shows through; over a window that paints with
// alpha the editor paints through a buffer made opaque, and shows its text all the same.
TEST_F(InPlaceEdits, OverAWindowThatPaintsWithAlphaTheEditorPaintsOpaqueThroughABuffer) {
  for (bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "painting with alpha" : "plain");
    if (alpha) {
      auto* site = new TAlphaDockControl(form);
      site->SetBarManager(manager);
      site->SetAlign(alBottom);
      site->SetParent(form);
      bar->SetDockControl(site);
      Pump();
      ASSERT_NE(dynamic_cast<TAlphaBarControl*>(bar->GetBarControl()), nullptr);
    }
    ClickAndType("glass");
    Pump();
    TqzBarEditControl* control = Control();
    ASSERT_TRUE(control->GetInPlaceActive());
    EXPECT_EQ(control->GetBufferedPaint(), alpha);
    HWND editor = control->GetEditWindow();
    Integer share = OpaqueShare(form->GetHandle(), editor);
    if (alpha)
      EXPECT_GT(share, 90);
    else
      EXPECT_LT(share, 10);
    TRect ink = InkBounds(screen, bar->GetBarControl(), control->GetInnerRect());
    EXPECT_FALSE(IsRectEmpty(&ink)) << "the text shows";
    ScriptKeyPress(VK_ESCAPE);
    Pump();
  }
}

// Leaving the editor by each way, with and without AlwaysSaveText.
TEST_F(InPlaceEdits, LeavingTheEditorStoresTheTextByTheWayItEnds) {
  struct Case {
    bool alwaysSave;
    const char* way;
    bool stored;
  };
  const Case cases[] = {
      {false, "click away", false}, {true, "click away", true}, {false, "esc", false}, {true, "esc", false},
      {false, "enter", true},        {true, "enter", true},     {false, "tab", true},  {true, "tab", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.way) + (c.alwaysSave ? " saving" : ""));
    edit->SetText("start");
    manager->SetAlwaysSaveText(c.alwaysSave);
    ClickAndType("new");
    String way = c.way;
    if (way == "click away") {
      RECT r;
      GetWindowRect(form->GetHandle(), &r);
      ScriptClick({r.Left + 200, r.Bottom - 40});
    } else if (way == "esc") {
      ScriptKeyPress(VK_ESCAPE);
    } else if (way == "enter") {
      ScriptKeyPress(VK_RETURN);
    } else {
      ScriptKeyPress(VK_TAB);
    }
    Pump();
    EXPECT_EQ(edit->GetText(), c.stored ? "new" : "start");
    if (way != "tab") {
      EXPECT_FALSE(Control()->GetInPlaceActive());
      EXPECT_FALSE(IsWindowVisible(Control()->GetEditWindow()));
    }
    // Whatever happened, the bar lets go before the next round.
    if (ActiveBarControl()) ActiveBarControl()->CloseOnce();
    Pump();
    static_cast<FakeClock&>(CurrentClock()).Advance(2000);
  }
}

// A press on the edit's frame, beside its window, goes on to the editor as it came: a double
// click there stays one and selects the word at the editor's start.
TEST_F(InPlaceEdits, ADoubleClickBesideTheEditorReachesItAsADoubleClick) {
  edit->SetText("start word");
  TqzBarEditControl* control = Control();
  const TRect part = control->GetPartRects()[qzEditPart];
  ScriptClick(ScreenPoint(part));
  Pump();
  ASSERT_TRUE(control->GetInPlaceActive());
  SendMessage(control->GetEditWindow(), EM_SETSEL, 7, 7);
  static_cast<FakeClock&>(CurrentClock()).Advance(2000);
  TPoint frame = bar->GetBarControl()->ClientToScreen(TPoint(part.Left - 1, (part.Top + part.Bottom) / 2));
  ASSERT_NE(WindowFromPoint(POINT{frame.X, frame.Y}), control->GetEditWindow());
  ScriptDoubleClick(POINT{frame.X, frame.Y});
  Pump();
  ASSERT_TRUE(control->GetInPlaceActive());
  DWORD selection = static_cast<DWORD>(SendMessage(control->GetEditWindow(), EM_GETSEL, 0, 0));
  // The word, not a caret.
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_GE(HIWORD(selection), 5);
}

// An editor in place keeps the activation from the bar windows of another manager.
TEST_F(InPlaceEdits, AnEditorInPlaceLetsOnlyItsOwnManagerTakeTheActivation) {
  auto* otherForm = new TForm(form, 0);
  TqzBarManager* other = new TqzBarManager(otherForm);
  EXPECT_TRUE(Control()->AllowsActivationOf(manager));
  EXPECT_FALSE(Control()->AllowsActivationOf(other));
}

TEST_F(InPlaceEdits, TabMovesOnToTheNextItem) {
  ClickAndType("x");
  ScriptKeyPress(VK_TAB);
  Pump();
  EXPECT_EQ(edit->GetText(), "x");
  EXPECT_FALSE(Control()->GetInPlaceActive());
  EXPECT_EQ(bar->GetBarControl()->GetSelectedControl(), bar->GetItemLinks()->GetLink(1)->GetControl());
}

// Alt and F10 pressed in the editor end the editing and go to the bars' menu handling: both enter
// keyboard navigation there (Alt, whose press the editor kept from the bars, through the manager's
// note that it came up in an editor); Shift+F10 only closes the bar. None of them types into the
// editor.
TEST_F(InPlaceEdits, AltAndF10GoToTheMenuHandlingAndShiftF10OnlyClosesTheBar) {
  // The toolbar is the form's menu bar: the root of its keyboard navigation.
  bar->SetIsMainMenu(true);
  manager->SetUseF10ForMenu(true);
  Pump();
  struct Case {
    const char* name;
    UINT key, modifiers;
    bool navigates;
  } const kCases[] = {
      {"Alt", VK_MENU, 0, true},
      {"F10", VK_F10, 0, true},
      {"Shift+F10", VK_F10, kShift, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    edit->SetText("start");
    ClickAndType("new");
    ASSERT_TRUE(Control()->GetInPlaceActive());
    ScriptKeyPress(c.key, c.modifiers);
    Pump();
    EXPECT_FALSE(Control()->GetInPlaceActive());
    EXPECT_FALSE(IsWindowVisible(Control()->GetEditWindow()));
    // Navigating, the menu bar holds the keyboard again; else it let go.
    EXPECT_EQ(NavigationControllerInstance()->InNavigationMode(), c.navigates);
    EXPECT_EQ(bar->GetBarControl()->GetActive(), c.navigates);
    // Leaving so stores nothing without AlwaysSaveText.
    EXPECT_EQ(edit->GetText(), "start");
    NavigationControllerInstance()->EndKeyboardNavigation();
    Pump();
    static_cast<FakeClock&>(CurrentClock()).Advance(2000);
  }
}

// The toolbar taking the keyboard while its editor edits keeps the editor at work: the editor is
// already the control it would select.
TEST_F(InPlaceEdits, TheToolbarTakingTheKeyboardLeavesItsEditorEditing) {
  ClickAndType("new");
  ASSERT_TRUE(Control()->GetInPlaceActive());
  bar->GetBarControl()->SelectControlFocused(nullptr);
  Pump();
  EXPECT_TRUE(Control()->GetInPlaceActive());
  EXPECT_EQ(EditorText(), "new");
  EXPECT_EQ(bar->GetBarControl()->GetSelectedControl(), Control());
}

struct TGoClicks : TObject {
  Integer count = 0;
  void Clicked(TObject*) { ++count; }
};

// What is typed into the editor is the editor's: a key that is a shortcut of the bars runs
// nothing while the editor has it.
TEST_F(InPlaceEdits, AShortcutTypedIntoTheEditorStaysTheEditors) {
  TGoClicks clicks;
  TqzBarItem* go = bar->GetItemLinks()->GetLink(1)->GetItem();
  go->SetOnClick(MakeEvent<&TGoClicks::Clicked>(&clicks));
  struct Case {
    const char* name;
    TShortCut shortCut;
    UINT key, modifiers;
    const char* typed;
  } const kCases[] = {
      {"a letter", ShortCut('X', {}), 'X', 0, "newx"},
      {"Ctrl and a letter", ShortCut('G', {ssCtrl}), 'G', kCtrl, "new"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    go->SetShortCut(c.shortCut);
    edit->SetText("start");
    ClickAndType("new");
    ASSERT_TRUE(Control()->GetInPlaceActive());
    ScriptKeyPress(c.key, c.modifiers);
    Pump();
    EXPECT_EQ(clicks.count, 0);
    EXPECT_TRUE(Control()->GetInPlaceActive());
    EXPECT_EQ(EditorText(), c.typed);
    ScriptKeyPress(VK_ESCAPE);
    Pump();
    if (ActiveBarControl()) ActiveBarControl()->CloseOnce();
    Pump();
    static_cast<FakeClock&>(CurrentClock()).Advance(2000);
  }
  // Away from the editor the shortcut runs its item.
  ScriptKeyPress('G', kCtrl);
  Pump();
  EXPECT_EQ(clicks.count, 1);
}

// The edit's key tip leaves keyboard navigation and puts the keyboard into the editor.
TEST_F(InPlaceEdits, TheKeyTipOfAnEditStartsEditingInPlace) {
  TqzBarControl* window = bar->GetBarControl();
  TqzBarEditControl* control = Control();
  TqzBarAccessibilityHelper* node = control->GetAccessibilityHelper();
  ASSERT_NE(dynamic_cast<TqzBarWinControlAccessibilityHelper*>(node), nullptr);
  TqzBarNavigationController* controller = NavigationControllerInstance();
  controller->EnterNavigation(BarHelperRef(window->GetAccessibilityHelper()));
  TqzBarItemControl* button = bar->GetItemLinks()->GetLink(1)->GetControl();
  controller->MoveSelection(false, BarHelperRef(button->GetAccessibilityHelper()));
  ASSERT_TRUE(controller->InNavigationMode());
  node->KeyTipExecute();
  Pump();
  EXPECT_FALSE(controller->InNavigationMode());
  EXPECT_EQ(window->GetSelectedControl(), control);
  EXPECT_TRUE(control->GetInPlaceActive());
  EXPECT_EQ(GetFocus(), control->GetEditWindow());
  // Typing goes to the item.
  ScriptTypeText("ok");
  ScriptKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(edit->GetText(), "ok");
}

TEST_F(InPlaceEdits, ReadOnlyItemsShowTheirEditorReadOnly) {
  edit->SetReadOnly(true);
  TqzBarEditControl* control = Control();
  ScriptClick(ScreenPoint(control->GetPartRects()[qzEditPart]));
  Pump();
  ASSERT_TRUE(control->GetInPlaceActive());
  EXPECT_NE(GetWindowLongPtr(control->GetEditWindow(), GWL_STYLE) & ES_READONLY, 0);
  ScriptTypeText("zz");
  ScriptKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(edit->GetText(), "start");
}

// An edit is as high as the window's edit text size, which holds the edit borders and text
// margins already; with its caption shown, at least as high as the window's items.
TEST_F(InPlaceEdits, AnEditIsAsHighAsTheWindowsEditTextSize) {
  TqzBarControl* window = bar->GetBarControl();
  const Integer text = static_cast<Integer>(window->GetEditTextSize());
  TqzBarEditControl* control = Control();
  EXPECT_EQ(control->GetHeight(), std::max(text, window->ItemHeightFor(control)));
  edit->SetShowCaption(false);
  Pump();
  control = Control();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetHeight(), text);
}

TEST_F(InPlaceEdits, TheIdleControlPaintsTheItemsTextInItsEditPart) {
  TqzBarEditControl* control = Control();
  TRect part = control->GetPartRects()[qzEditPart];
  EXPECT_TRUE(control->PaintsText());
  TRect ink = InkBounds(screen, bar->GetBarControl(), part);
  EXPECT_FALSE(IsRectEmpty(&ink));
  edit->SetText("");
  Pump();
  ink = InkBounds(screen, bar->GetBarControl(), part);
  EXPECT_TRUE(IsRectEmpty(&ink));
  // The editor in place shows what is typed over the same part.
  ClickAndType("typed");
  ink = InkBounds(screen, bar->GetBarControl(), part);
  EXPECT_FALSE(IsRectEmpty(&ink));
  const String folder = TestOutputFolder();
  EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), folder + "/bar-edit-in-place.png"));
}

// While customizing, pressing the selected edit's right strip and dragging resizes its edit with
// the sizing cursor; the release takes the width, a lost capture leaves it.
TEST_F(InPlaceEdits, DraggingTheSelectedEditsEdgeWhileCustomizingResizesIt) {
  manager->SetIsCustomizing(true);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  HWND handle = window->GetHandle();
  TRect r = Control()->GetItemRect();
  const Integer y = (r.Top + r.Bottom) / 2;
  auto send = [&](UINT AMessage, Integer X) { SendMessage(handle, AMessage, AMessage == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(X, y)); };
  // The first press selects the edit; the press on its strip starts the sizing.
  send(WM_LBUTTONDOWN, (r.Left + r.Right) / 2);
  send(WM_LBUTTONUP, (r.Left + r.Right) / 2);
  ASSERT_EQ(manager->GetSelectedItemControl(), Control());
  send(WM_LBUTTONDOWN, r.Right - 2);
  EXPECT_TRUE(window->IsEditSizing());
  EXPECT_EQ(GetCapture(), handle);
  TPoint onStrip = window->ClientToScreen(TPoint(r.Right - 2, y));
  SetCursorPos(onStrip.X, onStrip.Y);
  SendMessage(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), Screen()->GetCursors(crqzBarEditSizing));
  const Integer before = Control()->ExtraWidth();
  send(WM_MOUSEMOVE, r.Right - 32);
  send(WM_LBUTTONUP, r.Right - 32);
  Pump();
  EXPECT_FALSE(window->IsEditSizing());
  EXPECT_NE(GetCapture(), handle);
  TqzBarItemLink* link = bar->GetItemLinks()->GetLink(0);
  // The edge follows the cursor: 32 pixels left of the item's right edge.
  EXPECT_EQ(link->GetUserWidth(), before - 32);
  // A sizing whose capture goes changes nothing.
  r = Control()->GetItemRect();
  send(WM_LBUTTONDOWN, r.Right - 2);
  ASSERT_TRUE(window->IsEditSizing());
  send(WM_MOUSEMOVE, r.Right + 40);
  ReleaseCapture();
  Pump();
  EXPECT_FALSE(window->IsEditSizing());
  EXPECT_EQ(link->GetUserWidth(), before - 32);
  manager->SetIsCustomizing(false);
}

// However narrow the drag, the edit keeps 20 pixels, also where the look shows the item's glyph
// beside its caption (the glyph part counts in neither the drag's minimum nor the caption part).
TEST_F(InPlaceEdits, SizingWhileCustomizingKeepsTheCaptionAndTwentyPixels) {
  auto* list = new TImageList(form);
  list->SetWidth(16);
  list->SetHeight(16);
  TBitmap image;
  image.SetSize(16, 16);
  list->Add(&image, nullptr);
  manager->SetImages(list);
  edit->SetImageIndex(0);
  for (bool glyph : {false, true}) {
    SCOPED_TRACE(glyph ? "with its glyph" : "caption only");
    manager->SetStyle(glyph ? bmsOffice11 : bmsEnhanced);
    bar->GetItemLinks()->GetLink(0)->SetUserWidth(0);
    Pump();
    // Customizing makes the toolbar's controls anew.
    manager->SetIsCustomizing(true);
    TqzBarEditControl* control = Control();
    ASSERT_EQ(control->GlyphPartWidth() > 0, glyph);
    TRect r = control->GetItemRect();
    EXPECT_TRUE(control->IsEditSizingPoint(TPoint(r.Right - 3, r.Top + 2)));
    EXPECT_TRUE(control->IsEditSizingPoint(TPoint(r.Left + 3, r.Top + 2)));
    EXPECT_FALSE(control->IsEditSizingPoint(TPoint(r.Left + 10, r.Top + 2)));
    Integer minimum = control->TextPartWidth() + 20;
    control->BeginEditSizing(TPoint(r.Right - 2, r.Top + 2));
    control->TrackEditSizing(TPoint(r.Left + 3, r.Top + 2));
    EXPECT_EQ(control->GetDragWidth(), minimum);
    control->EndEditSizing(true);
    EXPECT_EQ(bar->GetItemLinks()->GetLink(0)->GetUserWidth(), 20);
    manager->SetIsCustomizing(false);
  }
}

}  // namespace
