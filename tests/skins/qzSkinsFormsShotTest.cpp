// Real forms in every registered skin, saved as $TAVREN_TEST_OUTPUT/skins/skins-forms.png for a
// person to look at: caption buttons, the skinned frame, and what the skin painter draws inside.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SkinsTestSupport.h"
#include "controls/ScrollBars.h"
#include "rtl/DateUtils.h"
#include "toolkit/foundation/kvGeometry.h"
#include "toolkit/skins/qzSkinsForm.h"
#include "user/User.h"
#include "toolkit/foundation/kvScrollBar.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// A form whose client area shows the skin painter's controls.
class TSkinShotForm : public TForm {
  TAVREN_CLASS(TSkinShotForm, TForm)
 public:
  using TForm::TForm;

 protected:
  // The painter is looked up through the window's skin controller on each paint, so whatever skin
  // OnSkinForm gave this form decides how the samples look. With no controller, or a controller
  // without an active painter, the client area stays empty and the child controls still appear.
  void Paint() override {
    TqzSkinWinController* controller = SkinWinControllerOf(GetHandle());
    TkvCustomLookAndFeelPainter* painter = controller ? controller->ActivePainter() : nullptr;
    if (!painter) return;
    TkvCanvas canvas(GetCanvas());
    const Integer x = 8;
    Integer y = 8;
    painter->PaintCheckBox(&canvas, Bounds(x, y, 13, 13), kvbsNormal, cbsChecked);
    painter->PaintCheckBox(&canvas, Bounds(x + 18, y, 13, 13), kvbsHot, cbsUnchecked);
    painter->PaintRadioButton(&canvas, x + 40, y, kvbsNormal, true, false, clDefault, false);
    painter->PaintRadioButton(&canvas, x + 58, y, kvbsNormal, false, false, clDefault, false);
    // Kinds 1, 3 and 0 are the combo arrow, the ellipsis and the close button. The rectangles are
    // 17 wide and 18 apart, so one pixel of background parts them.
    painter->PaintEditButton(&canvas, Bounds(x + 80, y - 2, 17, 18), 1, kvbsNormal);
    painter->PaintEditButton(&canvas, Bounds(x + 98, y - 2, 17, 18), 3, kvbsHot);
    painter->PaintEditButton(&canvas, Bounds(x + 116, y - 2, 17, 18), 0, kvbsNormal);
    y += 22;
    painter->PaintHeaderSimple(&canvas, Bounds(x, y, 80, 20), Bounds(x + 4, y, 72, 20), {}, kvAllBorders, kvbsNormal,
                               taLeftJustify, vaCenter, false, false, "Name", GetFont(), painter->GroupTextColor(),
                               clBtnFace, {});
    painter->PaintHeaderSimple(&canvas, Bounds(x + 80, y, 60, 20), Bounds(x + 84, y, 52, 20), {}, kvAllBorders,
                               kvbsHot, taLeftJustify, vaCenter, false, false, "Size", GetFont(),
                               painter->GroupTextColor(), clBtnFace, {});
    y += 26;
    const TRect frame = Bounds(x, y, 140, 52);
    // Any clipping set while the group box is drawn ends at PopClip; otherwise it could cut off
    // the progress bar and track bar that are drawn inside the frame next.
    canvas.PushClip();
    painter->PaintGroupBoxContent(&canvas, frame, 4);
    canvas.PopClip();
    const TRect progress = Bounds(x + 8, y + 8, 124, 14);
    painter->PaintProgressFrame(&canvas, progress, false);
    TRect chunk = RectInsideMargins(progress, painter->ProgressFrameWidths(false));
    // Multiplying before dividing keeps the integer arithmetic exact enough: with 2-pixel side
    // margins the inside is 120 wide and the chunk 120 * 3 / 5 = 72.
    chunk.Right = chunk.Left + chunk.Width() * 3 / 5;
    painter->PaintProgressChunk(&canvas, chunk, false);
    const Integer track = painter->TrackBarTrackWidth();
    painter->PanelHook201(&canvas, Bounds(x + 10, y + 32, 50, track), Bounds(x + 60, y + 32, 70, track), true, true,
                          true);
    const TSize thumb = painter->TrackBarThumbExtent(true);
    // The two track parts meet at x + 60. The 20-pixel box starting at x + 50 has its centre
    // there, so the thumb covers the joint whatever its size in this skin.
    painter->PaintTrackBarThumb(&canvas, RectCentered(Bounds(x + 50, y + 24, 20, 24), thumb.cx, thumb.cy),
                                kvbsNormal, true, 1);
    // The top is a fixed 8, not y, which has moved down to 56 by now: the clock stands to the
    // right of all the rows above.
    painter->PaintClockFace(&canvas, Bounds(x + 150, 8, 64, 64), EncodeTime(10, 8, 30, 0), clWindow);
  }
};
TAVREN_CLASS_IMPL(TSkinShotForm)

namespace {

// Names each form's skin through OnSkinForm.
struct TSkinByCaption : TObject {
  // The caption serves as the skin's key, so each form has to carry a registered painter name as
  // its caption.
  void SkinForm(TObject*, TCustomForm* Form, bool& UseSkin, TqzSkinName& SkinName) {
    UseSkin = true;
    SkinName = Form->GetCaption();
  }
};

// PeekMessage returns at once on an empty queue, so the loop drains what is waiting and ends
// instead of blocking as GetMessage would.
void PumpAll() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  UpdateAllWindows();
}

// Buttons (normal, disabled, focused), a panel, a frame and a scroll bar below the painted part.
void AddControls(TForm* Form, const String& Skin) {
  // The painted group box ends at 56 + 52 = 108, so the controls start 4 pixels below it. The
  // panel goes up to 82, in the free corner under the clock, which ends at 72.
  const Integer top = 112;
  const char* captions[3] = {"OK", "Off", "Focus"};
  for (Integer i = 0; i < 3; ++i) {
    auto* button = new TButton(Form);
    button->SetParent(Form);
    button->SetBounds(8 + i * 56, top, 52, 23);
    button->SetCaption(captions[i]);
    if (i == 1) button->SetEnabled(false);
    // The test shows each form before adding controls, so this button already has a visible parent
    // when it asks for the focus.
    if (i == 2) button->SetFocus();
  }
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(176, top - 30, 52, 26);
  panel->SetCaption("Panel");
  auto* frame = new TFrame(Form);
  frame->SetParent(Form);
  frame->SetBounds(176, top, 52, 23);
  auto* inFrame = new TLabel(frame);
  inFrame->SetParent(frame);
  inFrame->SetBounds(6, 4, 40, 16);
  inFrame->SetCaption("Frame");
  inFrame->SetTransparent(true);
  auto* bar = new TkvScrollBar(Form);
  bar->SetParent(Form);
  bar->GetLookAndFeel()->SetSkinName(Skin);
  bar->SetBounds(8, top + 28, 220, 17);
}

// A window DC covers the caption and borders too, with its origin at the window's outer corner.
// The copy takes the pixels as they are, so the caller has to have finished painting first.
void CopyWindow(HWND Window, HDC To, Integer X, Integer Y) {
  RECT r{};
  GetWindowRect(Window, &r);
  HDC dc = GetWindowDC(Window);
  BitBlt(To, X, Y, r.Width(), r.Height(), dc, 0, 0, SRCCOPY);
  ReleaseDC(Window, dc);
}

}  // namespace

TEST(SkinFormsSheet, EverySkinOnARealForm) {
  const char* root = std::getenv("TAVREN_TEST_OUTPUT");
  if (!root || !*root) GTEST_SKIP() << "TAVREN_TEST_OUTPUT is not set";
  TkvExtendedStylePainters* registry = ExtendedStylePaintersInstance();
  ASSERT_EQ(registry->GetCount(), 21);
  TSkinByCaption chooser;
  auto* controller = new TqzSkinController(nullptr);
  controller->SetSkinName("Skin13");
  controller->SetOnSkinForm(TqzSkinFormEvent::Of<&TSkinByCaption::SkinForm>(&chooser));
  constexpr Integer columns = 4, tileWidth = 250, tileHeight = 200;
  // Rounds up so that a partly filled row still gets its space: 21 skins in 4 columns make (21 +
  // 3) / 4 = 6 rows.
  const Integer rows = (registry->GetCount() + columns - 1) / columns;
  // Below the tiles, 456 pixels hold the 436-pixel main window with 10 above and 10 below it.
  SkinSurface sheet(columns * tileWidth + 10, rows * tileHeight + 456, RGB(0x9A, 0xA0, 0xA6));
  std::vector<TForm*> forms;
  for (Integer i = 0; i < registry->GetCount(); ++i) {
    auto* form = new TSkinShotForm(nullptr, 0);
    form->SetCaption(registry->PainterNameAt(i));
    form->SetBounds(20, 20, tileWidth - 10, tileHeight - 10);
    form->Show();
    AddControls(form, registry->PainterNameAt(i));
    forms.push_back(form);
  }
  auto* main = new TSkinShotForm(nullptr, 0);
  main->SetCaption("Skin13");
  main->SetBounds(20, 20, 741, 436);
  main->Show();
  AddControls(main, "Skin13");
  // The main window's size also shows the skin's window scroll bars.
  HWND mainWindow = main->GetHandle();
  SetWindowLong(mainWindow, GWL_STYLE, GetWindowLong(mainWindow, GWL_STYLE) | WS_VSCROLL | WS_HSCROLL);
  SCROLLINFO range;
  range.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  range.nMin = 0;
  range.nMax = 99;
  range.nPage = 30;
  range.nPos = 20;
  // FALSE leaves the redraw out; the frame change and the RedrawWindow further down show both bars
  // with their final values.
  FormSetScrollInfo(mainWindow, SB_VERT, &range, FALSE);
  FormSetScrollInfo(mainWindow, SB_HORZ, &range, FALSE);
  // Windows keeps the old frame layout after a style change until SWP_FRAMECHANGED makes it
  // recompute the non-client area, and only then do the scroll bars get room.
  SetWindowPos(mainWindow, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  forms.push_back(main);
  PumpAll();
  for (Integer i = 0; i < registry->GetCount(); ++i) {
    // The third form is drawn as an inactive window.
    if (i == 2) SendMessage(forms[i]->GetHandle(), WM_NCACTIVATE, FALSE, 0);
    // RDW_UPDATENOW paints before the call returns and RDW_FRAME includes the caption and borders,
    // so the copy on the next line finds a finished window.
    RedrawWindow(forms[i]->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    // Form 6, for example, lands in column 2 of row 1, at 5 + 500 across and 5 + 200 down.
    CopyWindow(forms[i]->GetHandle(), sheet.DC(), 5 + i % columns * tileWidth, 5 + i / columns * tileHeight);
  }
  RedrawWindow(main->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  // The mouse over the vertical bar's down arrow shows it hot.
  if (auto* mainController = dynamic_cast<TqzSkinFormController*>(SkinWinControllerOf(mainWindow))) {
    const TRect arrow = mainController->NonClientInfo()->ScrollPartRect(1, sbpLineDown);
    RECT at{};
    GetWindowRect(mainWindow, &at);
    // Non-client mouse messages carry screen coordinates while the arrow's rectangle is relative
    // to the window, so the window's corner is added to the arrow's centre.
    SendMessage(mainWindow, WM_NCMOUSEMOVE, HTVSCROLL,
                MAKELPARAM(at.Left + (arrow.Left + arrow.Right) / 2, at.Top + (arrow.Top + arrow.Bottom) / 2));
  }
  CopyWindow(main->GetHandle(), sheet.DC(), 5, 10 + rows * tileHeight);
  // The forms have no owner and are deleted by hand, while the controller that skins them still
  // exists. The chooser is a local and outlives both.
  for (TForm* form : forms) delete form;
  delete controller;

  const std::filesystem::path folder = std::filesystem::path(root) / "skins";
  std::filesystem::create_directories(folder);
  // GDI drawing leaves no dependable alpha values, and a PNG that kept them could come out
  // transparent.
  sheet.bitmap.MakeOpaque();
  TqzPNGImage picture;
  picture.SetBitmap(&sheet.bitmap);
  TFileStream out((folder / "skins-forms.png").string(), fmCreate);
  picture.SaveToStream(&out);
}
