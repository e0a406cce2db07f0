/*
 * Paints and lays out two container controls, a panel and a group box built on it, and the caption
 * bars of controls docked in the panel. Setters only store a value and invalidate, or also realign
 * the children; the drawing happens later in Paint, which works from the stored fields. The frame
 * styles and sides feed both the painted frame and the space taken from aligned children, so the
 * two must change together. The group box measures its caption once for layout and again for
 * painting, and falls back on the panel's own painting in its custom style. A frame controller can
 * overwrite the panel's frame and colours, and the dock manager hooks the panel's window procedure
 * for as long as it lives.
 */
#include "toolkit/controls/WbPanel.h"

#include <algorithm>

#include "gdi/DeviceContexts.h"
#include "gdi/Regions.h"
#include "gdi/Text.h"
#include "gdi/TextLayout.h"
#include "rtl/ClassRegistry.h"
#include "rtl/WideText.h"
#include "toolkit/controls/WbGrafx.h"
#include "user/Input.h"
#include "user/Painting.h"
#include "user/WindowPos.h"
#include "vcl/StdCtrls.h"
#include "vcl/Themes.h"

namespace {
bool PanelThemed() { return ThemeServices()->ThemesEnabled(); }
TRect InsetBy(const TRect& R, Integer d) { return {R.Left + d, R.Top + d, R.Right - d, R.Bottom - d}; }
UINT AlignmentFlag(TAlignment Alignment) {
  return Alignment == taRightJustify ? DT_RIGHT : Alignment == taCenter ? DT_CENTER : DT_LEFT;
}
}  // namespace

// ---- TWbCustomPanel -----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TWbCustomPanel)
TAVREN_MESSAGE_TABLE(TWbCustomPanel,
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd),
    MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, WMWindowPosChanged),
    MESSAGE_HANDLER(WM_THEMECHANGED, WMThemeChanged),
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged),
    MESSAGE_HANDLER(CM_CONTROLCHANGE, CMControlChange))

TWbCustomPanel::TWbCustomPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  // The framework's own bevel is switched off because Paint draws the frame itself from
  // FBorderOuter and FBorderInner.
  SetBevelOuter(bvNone);
  FControlStyle.Exclude(csSetCaption);
  FControlStyle.Exclude(csParentBackground);
  // An opaque control promises to cover its whole area, so nothing needs painting behind it.
  // SetTransparent keeps this flag in step with FTransparent.
  FControlStyle.Include(csOpaque);
  SetUseDockManager(true);
}

// Leaves the controller's list first, so that it holds no pointer to a destroyed panel.
TWbCustomPanel::~TWbCustomPanel() {
  if (FFrameController) FFrameController->RemoveControl(this);
}

// Realign is wanted where a value changes the space left for children. The parameter hides the
// method of the same name, hence the explicit this.
void TWbCustomPanel::Changed(bool Realign) {
  if (Realign) this->Realign();
  Invalidate();
}

// Each setter returns early on an equal value, so assigning the same value again costs neither a
// repaint nor a realign.
#define WB_PANEL_SETTER(Name, Type, Realign)         \
  void TWbCustomPanel::Set##Name(Type Value) {       \
    if (Value == F##Name) return;                    \
    F##Name = Value;                                 \
    Changed(Realign);                                \
  }
// The last argument is true just for the inner style, the outer style and the sides, because those
// are the fields that AdjustBorderRect reads. A new property that alters the frame's thickness
// needs true as well.
WB_PANEL_SETTER(AlignmentVertical, TAlignmentVertical, false)
WB_PANEL_SETTER(BorderColor, TColor, false)
WB_PANEL_SETTER(BorderInner, TFrameStyleEx, true)
WB_PANEL_SETTER(BorderOuter, TFrameStyleEx, true)
WB_PANEL_SETTER(BorderSides, TSides, true)
WB_PANEL_SETTER(BorderHighlight, TColor, false)
WB_PANEL_SETTER(BorderShadow, TColor, false)
WB_PANEL_SETTER(FlatColor, TColor, false)
WB_PANEL_SETTER(FlatColorAdjustment, Integer, false)
WB_PANEL_SETTER(GradientColorStyle, TWbGradientColorStyle, false)
WB_PANEL_SETTER(GridColor, TColor, false)
WB_PANEL_SETTER(GridStyle, TWbGridStyle, false)
WB_PANEL_SETTER(GridXSize, Word, false)
WB_PANEL_SETTER(GridYSize, Word, false)
WB_PANEL_SETTER(ShowGrid, bool, false)
WB_PANEL_SETTER(TextMargin, Integer, false)
WB_PANEL_SETTER(VisualStyle, TWbVisualStyle, false)
WB_PANEL_SETTER(WordWrap, bool, false)
#undef WB_PANEL_SETTER

#define WB_GRADIENT_SETTER(Name, Type)               \
  void TWbCustomPanel::Set##Name(Type Value) {       \
    if (Value == F##Name) return;                    \
    F##Name = Value;                                 \
    Invalidate();                                    \
    InvalidateTransparentChildren(this);             \
  }
WB_GRADIENT_SETTER(GradientColorStart, TColor)
WB_GRADIENT_SETTER(GradientColorStop, TColor)
WB_GRADIENT_SETTER(GradientDirection, TGradientDirection)
#undef WB_GRADIENT_SETTER

void TWbCustomPanel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (Value)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
  // Children are invalidated one by one, since what shows behind them changes with the panel's
  // background.
  for (Integer i = 0; i < GetControlCount(); ++i) GetControls(i)->Invalidate();
}

// The old controller is left before the new one is stored and joined, so the panel is not listed
// with both. Null is allowed and simply detaches the panel.
void TWbCustomPanel::SetFrameController(TWbFrameController* Value) {
  if (Value == FFrameController) return;
  if (FFrameController) FFrameController->RemoveControl(this);
  FFrameController = Value;
  if (Value) {
    Value->AddControl(this);
    // Asks for Notification to be called when the controller is destroyed, which can happen before
    // the panel goes.
    Value->FreeNotification(this);
  }
}

void TWbCustomPanel::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Without this the destructor would call RemoveControl on a destroyed controller. The comparison
  // also makes a late notice from a controller that was replaced earlier harmless to the current
  // one.
  if (Operation == opRemove && AComponent == FFrameController) FFrameController = nullptr;
}

// Copies the values that FFrameControllerNotifications selects. Most go straight into the fields,
// past the setters, and share the one Invalidate at the end. While the controller's frame is not
// visible the panel keeps what it has.
void TWbCustomPanel::DoPullFrameControllerValues() {
  if (!FFrameController || !FFrameController->GetFrameVisible()) return;
  TWbFrameController* c = FFrameController;
  const TWbFrameControllerNotifications& n = FFrameControllerNotifications;
  if (n.Contains(fcpFrameStyle)) FBorderOuter = c->GetFrameStyle();
  if (n.Contains(fcpFrameSides)) FBorderSides = c->GetFrameSides();
  if (n.Contains(fcpFrameColor)) {
    FFlatColor = c->GetFrameColor();
    // The adjustment is zeroed so that no lightness shift of the panel's own is applied to the
    // controller's colour.
    FFlatColorAdjustment = 0;
  }
  if (n.Contains(fcpColor)) SetColor(c->GetColor());
  if (n.Contains(fcpParentColor)) SetParentColor(c->GetParentColor());
  // This waits until after SetParentColor because both shades are derived from GetColor, which
  // must have its final value by then.
  if (n.Contains(fcpColor)) {
    FBorderHighlight = LightenColor(GetColor(), 100);
    FBorderShadow = DarkenColor(GetColor(), 50);
  }
  Invalidate();
}

// Shrinks Rect by the outer and then the inner frame, each only on the sides in FBorderSides,
// while the border width comes off all four sides regardless. With a raised outer frame (2), a
// flat inner one (1), all sides and no border width, {0, 0, 100, 50} becomes {3, 3, 97, 47}.
// Nothing is clamped, so a rectangle smaller than its frames comes back inverted.
TRect TWbCustomPanel::AdjustBorderRect(TRect Rect, bool IncludeBorderWidth) {
  if (IncludeBorderWidth) Rect = InsetBy(Rect, GetBorderWidth());
  for (TFrameStyleEx style : {FBorderOuter, FBorderInner}) {
    Integer d = 0;
    switch (style) {
      case fsNone: d = 0; break;
      case fsFlat: d = 1; break;
      case fsStatus:
      // These two styles are as thick as the bevel width; the remaining styles have a fixed
      // thickness.
      case fsPopup: d = GetBevelWidth(); break;
      default: d = 2; break;
    }
    if (FBorderSides.Contains(sdLeft)) Rect.Left += d;
    if (FBorderSides.Contains(sdTop)) Rect.Top += d;
    if (FBorderSides.Contains(sdRight)) Rect.Right -= d;
    if (FBorderSides.Contains(sdBottom)) Rect.Bottom -= d;
  }
  return Rect;
}

// The frame is removed before the framework places the children, so an aligned child does not
// cover it.
void TWbCustomPanel::AlignControls(TControl* AControl, TRect& Rect) {
  Rect = AdjustBorderRect(Rect, false);
  inherited::AlignControls(AControl, Rect);
}

void TWbCustomPanel::AdjustClientRect(TRect& Rect) {
  inherited::AdjustClientRect(Rect);
  // Only a dock site has the frame taken off here; AlignControls takes it off whether the panel is
  // a dock site or not.
  if (GetDockSite()) Rect = AdjustBorderRect(Rect, false);
}

void TWbCustomPanel::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // A panel docked to the bottom or right keeps that edge when it changes size.
  if (GetAlign() == alBottom && AHeight != GetHeight()) ATop = GetTop() + GetHeight() - AHeight;
  // The caller's ALeft is replaced, not adjusted: at left 300 and width 100, a new width of 150
  // gives 300 + 100 - 150 = 250, and the right edge stays at 400. The getters still return the old
  // bounds, so this has to precede the inherited call.
  if (GetAlign() == alRight && AWidth != GetWidth()) ALeft = GetLeft() + GetWidth() - AWidth;
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// Only the custom style uses the panel's own two colours; under any other style they are kept but
// have no effect.
void TWbCustomPanel::GetGradientColors(TColor& Start, TColor& Stop) {
  if (FGradientColorStyle == gcsCustom) {
    Start = FGradientColorStart;
    Stop = FGradientColorStop;
  } else {
    OfficeGradientColors(FGradientColorStyle, Start, Stop);
  }
}

TPoint TWbCustomPanel::CursorPosition() {
  TPoint p;
  GetCursorPos(&p);
  return ScreenToClient(p);
}

// The order is the layering: frame, face, grid, caption, then the OnPaint handler on top of
// everything. All steps after the first work inside the face rectangle that the border painter
// returns.
void TWbCustomPanel::Paint() {
  TColor parentColor = GetParent() ? GetParent()->GetColor() : GetColor();
  TRect face = PaintInnerOuterBorders(GetCanvas(), PaintBounds(), FBorderOuter, FBorderInner, GetBorderWidth(),
                                      FBorderSides, FBorderColor, FBorderHighlight, FBorderShadow, GetBevelWidth(),
                                      FFlatColor, FFlatColorAdjustment, GetColor(), parentColor, FTransparent);
  TCanvas* canvas = GetCanvas();
  // A transparent panel skips the fill, because its background was already supplied by the parent
  // in WMEraseBkgnd.
  if (!FTransparent) {
    if (FVisualStyle == vsGradient) {
      TColor start, stop;
      GetGradientColors(start, stop);
      PaintGradientArea(canvas, face, FGradientDirection, start, stop, 1);
    } else {
      canvas->GetBrush()->SetColor(GetColor());
      canvas->FillRect(face);
    }
  }
  if (FShowGrid) DrawGrid(face);
  // A clear brush makes the canvas write text without filling the cells behind it, so the gradient
  // or grid shows through. It is set back to solid before the handler runs.
  canvas->GetBrush()->SetStyle(bsClear);
  DrawPanelCaption(face);
  canvas->GetBrush()->SetStyle(bsSolid);
  FOnPaint(this);
}

// The qualified call bypasses virtual dispatch. The group box calls this from its own Paint, and a
// plain Paint() here would lead straight back into that override without end.
void TWbCustomPanel::PaintPanel() { TWbCustomPanel::Paint(); }

void TWbCustomPanel::DrawPanelCaption(TRect Rect) {
  String caption = GetCaption();
  if (caption.empty()) return;
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(GetFont());
  Rect = InsetBy(Rect, FTextMargin);
  // DT_VCENTER has effect only together with DT_SINGLELINE, which is not set here, so the vertical
  // position is worked out from a measured height instead.
  UINT flags = (FWordWrap ? DT_WORDBREAK : 0) | DT_EXPANDTABS | DT_VCENTER | AlignmentFlag(GetAlignment());
  // DT_CALCRECT draws nothing and overwrites the rectangle with the text's extent, so it gets a
  // copy.
  TRect measure = Rect;
  // DrawText bypasses the canvas, so the canvas must first select its current font into the DC.
  // The same is repeated below after each change of font colour.
  canvas->RequiredState({csHandleValid, csFontValid});
  HDC dc = canvas->GetHandle();
  DrawText(dc, caption.c_str(), -1, &measure, flags | DT_CALCRECT);
  const Integer h = measure.Height();
  switch (FAlignmentVertical) {
    case avTop: Rect.Bottom = std::min(Rect.Bottom, Rect.Top + h); break;
    case avCenter:
      // For a face from 0 to 40 and a text height of 13 the top becomes 27 / 2 = 13 and the bottom
      // 26. Text taller than the face starts above it: a height of 60 gives a top of -10, with the
      // bottom held at 40.
      Rect.Top = (Rect.Top + Rect.Bottom - h) / 2;
      Rect.Bottom = std::min(Rect.Bottom, Rect.Top + h);
      break;
    // Leaves one row free under the text: with a bottom of 40 and a height of 13, drawing starts
    // at 26 and ends at 39.
    case avBottom: Rect.Top = std::max(Rect.Top, Rect.Bottom - h - 1); break;
  }
  if (!GetEnabled()) {
    // Disabled text looks engraved: a highlight copy one pixel down and right goes first, and the
    // shadow-coloured text is then drawn over it.
    TRect shadow{Rect.Left + 1, Rect.Top + 1, Rect.Right + 1, Rect.Bottom + 1};
    canvas->GetFont()->SetColor(clBtnHighlight);
    canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
    DrawText(dc, caption.c_str(), -1, &shadow, flags);
    canvas->GetFont()->SetColor(clBtnShadow);
  }
  canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
  DrawText(dc, caption.c_str(), -1, &Rect, flags);
}

// Marks lie on the last pixel of each cell. A face 100 wide with a step of 8 has 100 / 8 = 12
// columns, at offsets 7, 15 and so on up to 95. A step of 0 gives no columns or rows instead of a
// division by zero.
void TWbCustomPanel::DrawGrid(const TRect& Rect) {
  TCanvas* canvas = GetCanvas();
  const Integer columns = FGridXSize ? Rect.Width() / FGridXSize : 0;
  const Integer rows = FGridYSize ? Rect.Height() / FGridYSize : 0;
  // Dots appear only where a column meets a row, so if either step is 0 or larger than the face
  // there are none.
  if (FGridStyle == gsDots) {
    for (Integer i = 1; i <= columns; ++i)
      for (Integer j = 1; j <= rows; ++j)
        canvas->SetPixel(Rect.Left + i * FGridXSize - 1, Rect.Top + j * FGridYSize - 1, FGridColor);
    return;
  }
  canvas->GetPen()->SetColor(FGridColor);
  auto line = [&](Integer x1, Integer y1, Integer x2, Integer y2) {
    if (FGridStyle == gsSolidLines) {
      canvas->MoveTo(x1, y1);
      canvas->LineTo(x2, y2);
      return;
    }
    // Dotted: every second pixel, from one past the start.
    for (Integer x = x1, y = y1; x < x2 || y < y2;) {
      // Only one coordinate moves, y for a vertical line and x otherwise. From x 10 to 15 the
      // pixels set are 11 and 13; 15 is also odd-numbered but fails the range test, so the end
      // point stays unpainted, just as LineTo leaves it.
      if (x1 == x2) y += 1; else x += 1;
      if ((x1 == x2 ? y - y1 : x - x1) % 2 == 1 && (x < x2 || y < y2)) canvas->SetPixel(x, y, FGridColor);
    }
  };
  for (Integer i = 1; i <= columns; ++i) {
    Integer x = Rect.Left + i * FGridXSize - 1;
    line(x, Rect.Top, x, Rect.Bottom);
  }
  for (Integer j = 1; j <= rows; ++j) {
    Integer y = Rect.Top + j * FGridYSize - 1;
    line(Rect.Left, y, Rect.Right, y);
  }
}

// For a transparent panel the parent paints itself into the DC that arrives in WParam. A result of
// 1 tells Windows the background is done, even when FFullRepaint is off and nothing was painted.
void TWbCustomPanel::WMEraseBkgnd(TMessage& Message) {
  if (!FTransparent) {
    InheritedMessage(Message);
    return;
  }
  if (FFullRepaint) PaintParentBackground(this, reinterpret_cast<HDC>(Message.WParam), false);
  Message.Result = 1;
}

void TWbCustomPanel::WMWindowPosChanged(TMessage& Message) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  if (HandleAllocated() && pos && !(pos->flags & SWP_NOSIZE)) {
    // A caption may have to move or wrap anew with the size, so its presence forces a full repaint
    // as FFullRepaint does.
    if (FFullRepaint || !GetCaption().empty()) {
      Invalidate();
    } else {
      // Only the border strips along the edges that moved.
      const Integer oldW = GetWidth(), oldH = GetHeight();
      // This is the inside of the old frame. At an old width of 100 with a raised outer frame on
      // all sides and nothing else, r.Right is 98 and the strip covers 97 to 100; after growing,
      // the former right edge would otherwise remain as a line within the face.
      TRect r = AdjustBorderRect({0, 0, oldW, oldH}, true);
      if (pos->cx != oldW) {
        TRect strip{r.Right - 1, 0, oldW, oldH};
        InvalidateRect(GetHandle(), &strip, TRUE);
      }
      if (pos->cy != oldH) {
        TRect strip{0, r.Bottom - 1, oldW, oldH};
        InvalidateRect(GetHandle(), &strip, TRUE);
      }
    }
  }
  // Must come last: the inherited handler updates the stored bounds, and the code above needs the
  // old width and height.
  InheritedMessage(Message);
}

void TWbCustomPanel::WMThemeChanged(TMessage& Message) {
  InheritedMessage(Message);
  XPColorScheme = DetectXPColorScheme();
}

// Disabling the panel disables its children and remembers each one's state; enabling it uses that
// record to decide which children to enable again.
void TWbCustomPanel::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  Repaint();
  if (!GetEnabled()) {
    FEnabledStates.clear();
    for (Integer i = 0; i < GetControlCount(); ++i) {
      TControl* child = GetControls(i);
      // The state is recorded before SetEnabled, otherwise every entry would read as disabled.
      FEnabledStates.emplace_back(child->GetEnabled(), child);
      child->SetEnabled(false);
    }
    return;
  }
  for (Integer i = 0; i < GetControlCount(); ++i) {
    TControl* child = GetControls(i);
    auto known = std::find_if(FEnabledStates.begin(), FEnabledStates.end(),
                              [child](const auto& entry) { return entry.second == child; });
    // A child that was already disabled before the panel was is left alone, while one added in the
    // meantime has no entry and is enabled. With A enabled, B disabled and C added later, A and C
    // are enabled and B is not touched.
    if (known == FEnabledStates.end() || known->first) child->SetEnabled(true);
  }
}

void TWbCustomPanel::CMControlChange(TMessage& Message) {
  InheritedMessage(Message);
  // A child that leaves the panel leaves its remembered state too, so that a later control at
  // the same address is not mistaken for it.
  if (Message.LParam == FALSE) {
    auto* child = reinterpret_cast<TControl*>(Message.WParam);
    std::erase_if(FEnabledStates, [child](const auto& entry) { return entry.second == child; });
  }
}

void TWbCustomPanel::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // These names are accepted when a form is read but not written back, as they have no writer and
  // the last argument is false.
  Filer->DefineProperty("FrameSides", &TWbOldPropReader::SkipSetValue, nullptr, false);
  Filer->DefineProperty("ThemeAware", &TWbOldPropReader::SkipBooleanValue, nullptr, false);
  // A stored true becomes the gradient style; a stored false leaves the visual style as it is.
  Filer->DefineProperty(
      "UseGradients", [this](TReader* R) { if (R->ReadBoolean()) SetVisualStyle(vsGradient); }, nullptr, false);
}

std::unique_ptr<TDockTree> TWbCustomPanel::CreateDockManager() {
  SetDoubleBuffered(true);
  return std::make_unique<TWbPanelDockManager>(this);
}

// ---- TWbPanelDockManager ---------------------------------------------------------------------

TAVREN_CLASS_IMPL(TWbPanelDockManager)

namespace {
// Thickness of the bar beside each docked control. AdjustDockRect reserves it and PaintDockFrame
// fills it, so both must use the same value; the offsets in CloseButtonRect are fixed numbers
// chosen within it and do not follow a change.
constexpr Integer kGrabber = 14;
}

TWbPanelDockManager::TWbPanelDockManager(TWbCustomPanel* Panel)
    : TDockTree(Panel), FPanel(Panel), FCaptionFont(std::make_unique<TFont>()), FGlyphFont(std::make_unique<TFont>()) {
  FGrabberSize = kGrabber;
  FCaptionFont->SetName("Verdana");
  FCaptionFont->SetSize(8);
  // Marlett is the Windows symbol font in which the letter "r" is the close cross drawn by
  // PaintDockFrame.
  FGlyphFont->SetName("Marlett");
  FGlyphFont->SetSize(8);
  // The current procedure has to be saved before it is replaced, since PanelWndProc passes every
  // message on to it.
  FPreviousWndProc = Panel->GetWindowProc();
  Panel->SetWindowProc(MakeEvent<&TWbPanelDockManager::PanelWndProc>(this));
}

// Uses FPanel, so the panel must outlive its manager. The saved procedure is put back outright, so
// anything hooked after this manager has to be unhooked before it.
TWbPanelDockManager::~TWbPanelDockManager() { FPanel->SetWindowProc(FPreviousWndProc); }

void TWbPanelDockManager::PanelWndProc(TMessage& Message) {
  // The bars are coloured by focus, and these messages can accompany a change of focus among the
  // docked controls. Invalidate only marks the panel, so the painting follows once the message has
  // been handled.
  if (Message.Msg == WM_COMMAND || Message.Msg == WM_MOUSEACTIVATE) FPanel->Invalidate();
  FPreviousWndProc(Message);
}

// Panels aligned to the top or bottom carry the bars on the left of each docked control; with any
// other alignment they run across its top.
bool TWbPanelDockManager::GrabberOnTop() const {
  return FPanel->GetAlign() != alTop && FPanel->GetAlign() != alBottom;
}

void TWbPanelDockManager::AdjustDockRect(TControl*, TRect& ARect) {
  if (GrabberOnTop())
    ARect.Top += kGrabber;
  else
    ARect.Left += kGrabber;
}

// The button is 13 by 11 pixels at the right end of a top bar, or 11 by 11 at the upper end of a
// left bar, one pixel in from the edge of the 14-pixel bar.
TRect TWbPanelDockManager::CloseButtonRect(const TRect& Zone) {
  if (GrabberOnTop()) return {Zone.Right - 15, Zone.Top + 1, Zone.Right - 2, Zone.Top + 12};
  return {Zone.Left + 1, Zone.Top + 1, Zone.Left + 12, Zone.Top + 12};
}

void TWbPanelDockManager::PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) {
  if (!FPanel->GetShowDockClientCaptions()) {
    TDockTree::PaintDockFrame(Canvas, Control, ARect);
    return;
  }
  auto* windowed = dynamic_cast<TWinControl*>(Control);
  // A control without a window cannot take the focus, so it is shown as active.
  const bool active = !windowed || windowed->Focused();
  const TColor bar = active ? clActiveCaption : clInactiveCaption;
  const TColor text = active ? clCaptionText : clInactiveCaptionText;
  const String caption = Control->GetText();
  HDC dc = Canvas->GetHandle();
  Canvas->GetBrush()->SetColor(bar);
  Canvas->GetBrush()->SetStyle(bsSolid);
  Canvas->SetFont(FCaptionFont.get());
  Canvas->GetFont()->SetColor(text);
  TRect close = CloseButtonRect(ARect);
  if (GrabberOnTop()) {
    Canvas->FillRect({ARect.Left, ARect.Top, ARect.Right, ARect.Top + kGrabber});
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->TextOut(ARect.Left + 2, ARect.Top, caption);
  } else {
    const TRect strip{ARect.Left, ARect.Top, ARect.Left + kGrabber, ARect.Bottom};
    Canvas->FillRect(strip);
    // The caption written upward, clipped to the bar.
    HFONT rotated = CreateRotatedFont(FCaptionFont.get(), 90);
    // From here the text goes through GDI directly with a font the canvas does not know, so
    // colour, background mode and alignment are set on the DC itself.
    HGDIOBJ oldFont = SelectObject(dc, rotated);
    UINT oldAlign = SetTextAlign(dc, TA_BASELINE);
    SetTextColor(dc, ColorToRGB(clCaptionText));
    SetBkMode(dc, TRANSPARENT);
    RECT clip = strip;
    // With TA_BASELINE the point given is the start of the baseline. For a zone {0, 0, 200, 100}
    // the text starts at (12, 97) and climbs, its baseline two pixels in from the bar's right
    // edge.
    ExtTextOut(dc, strip.Right - 2, strip.Bottom - 3, ETO_CLIPPED, &clip, caption.c_str(), UINT(caption.size()),
               nullptr);
    SetTextAlign(dc, oldAlign);
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // DC.
    SelectObject(dc, oldFont);
    DeleteObject(rotated);
  }
  // The close glyph in the bar's colours, over the end of a caption that runs under it.
  Canvas->SetFont(FGlyphFont.get());
  Canvas->GetFont()->SetColor(text);
  Canvas->GetBrush()->SetColor(bar);
  Canvas->GetBrush()->SetStyle(bsSolid);
  Canvas->FillRect(close);
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->TextOut(close.Left + (close.Width() - Canvas->TextWidth("r")) / 2,
                  close.Top + (close.Height() - Canvas->TextHeight("r")) / 2, "r");
  Canvas->GetBrush()->SetStyle(bsSolid);
}

// ---- TWbCustomGroupBox --------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TWbCustomGroupBox)
TAVREN_MESSAGE_TABLE(TWbCustomGroupBox,
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar),
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged),
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd))

TWbCustomGroupBox::TWbCustomGroupBox(TComponent* AOwner) : TWbCustomPanel(AOwner) {
  // Restores the style flag the panel's constructor removed, so a new group box takes its caption
  // from its name.
  FControlStyle.Include(csSetCaption);
  FControlStyle.Include(csDoubleClicks);
  // The outer style, the alignment and the height set here match the defaults published for the
  // group box below; change them together.
  SetBorderOuter(fsNone);
  SetBorderInner(fsNone);
  SetAlignment(taLeftJustify);
  SetAlignmentVertical(avTop);
  SetHeight(105);
}

void TWbCustomGroupBox::SetGroupStyle(TWbGroupBoxStyle Value) {
  if (Value == FGroupStyle) return;
  FGroupStyle = Value;
  // Each style reserves a different height for its caption, so the children must be realigned as
  // well as the box repainted.
  Changed(true);
}

Integer TWbCustomGroupBox::TextHeightOf(const char* Sample) {
  GetCanvas()->SetFont(GetFont());
  return GetCanvas()->TextHeight(Sample);
}

// Moves the top of the child area below the caption. For a text height of 13 the banner takes 21
// pixels, two more than the 19 of its CaptionRect, and the underline style takes 17, two below its
// line at 15.
void TWbCustomGroupBox::AdjustClientRect(TRect& Rect) {
  inherited::AdjustClientRect(Rect);
  const Integer h = TextHeightOf("Yy");
  switch (FGroupStyle) {
    case gsCustom:
      if (!GetCaption().empty()) Rect.Top += h;
      Rect = InsetBy(Rect, 2);
      break;
    case gsTopLine: Rect.Top += h; break;
    case gsBanner: Rect.Top += h + 8; break;
    case gsUnderline: Rect.Top += h + 4; break;
    case gsStandard:
    case gsFlat:
      // With a text height of 13 the frame line lies at 13 / 2 - 1 = 5. A border width up to 5
      // adds 13 less that width; a wider one adds just 5.
      if (h / 2 - 1 >= GetBorderWidth())
        Rect.Top += h - GetBorderWidth();
      else
        Rect.Top += h / 2 - 1;
      Rect = InsetBy(Rect, FGroupStyle == gsStandard ? 2 : 1);
      break;
  }
}

TRect TWbCustomGroupBox::CaptionRect() {
  // Accelerator marks are not drawn as characters, so they are removed before measuring; Paint
  // hands the raw caption to the text routines.
  String caption = StripAccelerators(GetCaption());
  if (caption.empty() || FGroupStyle == gsCustom) return {};
  GetCanvas()->SetFont(GetFont());
  TSize size = GetCanvas()->TextExtent(caption);
  const Integer tw = size.cx, th = size.cy, W = GetWidth();
  const bool rtl = UsesRightToLeftReading(this);
  switch (FGroupStyle) {
    case gsStandard:
    // At a box width of 200 and a text width of 40 the caption spans 8 to 48, or 152 to 192 when
    // reading right to left. The banner and underline styles use the full width, so direction does
    // not alter their rectangle.
    case gsFlat: return rtl ? TRect{W - tw - 8, 0, W - 8, th} : TRect{8, 0, tw + 8, th};
    case gsTopLine: return rtl ? TRect{W - tw - 4, 0, W - 4, th} : TRect{0, 0, tw + 4, th};
    case gsBanner: return {0, 0, W, th + 6};
    case gsUnderline: return {0, 0, W, th + 2};
    default: return {};
  }
}

void TWbCustomGroupBox::Paint() {
  TCanvas* canvas = GetCanvas();
  HDC dc = canvas->GetHandle();
  const Integer W = GetWidth(), H = GetHeight();
  // Puts the top edge of the frame at about half the text height, so that it meets the caption in
  // the middle: a height of 13 gives row 5. AdjustClientRect uses the same formula.
  const Integer t = TextHeightOf("Pp") / 2 - 1;
  const String caption = GetCaption();
  TRect c = CaptionRect();
  const UINT alignment = AlignmentFlag(GetAlignment());
  if (GetVisualStyle() == vsWinXP && PanelThemed() && (FGroupStyle == gsStandard || FGroupStyle == gsFlat)) {
    // A transparent box already had its parent painted in WMEraseBkgnd, so only the other case
    // needs it here.
    if (!GetTransparent()) PaintParentBackground(this, dc, false);
    // Keeps the themed frame from running through the caption; the clipping is lifted again before
    // the text is drawn.
    ExcludeClipRect(dc, c.Left, c.Top, c.Right, c.Bottom);
    DrawThemedPart(dc, u"button", 4, GetEnabled() ? 1 : 2, {0, t, W, H});
    SelectClipRgn(dc, nullptr);
    HTHEME theme = OpenThemeData(nullptr, u"button");
    if (theme) {
      // The theme API takes UTF-16, so the length passed must be that of the converted text, not
      // of the caption.
      WideString text = UTF8Decode(caption);
      DrawThemeText(theme, dc, 4, GetEnabled() ? 1 : 2, text.c_str(), int(text.size()), alignment, 0, &c);
      CloseThemeData(theme);
    }
    return;
  }
  if (FGroupStyle == gsCustom) {
    PaintPanel();
    return;
  }
  // There are two ways to keep lines out of the caption. An opaque box draws them through and
  // refills the caption's area afterwards; a transparent one has no colour to refill with, so the
  // area is clipped out beforehand. The banner paints its own background there and needs neither.
  if (!GetTransparent()) {
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect({0, 0, W, H});
  } else if (FGroupStyle != gsBanner) {
    ExcludeClipRect(dc, c.Left, c.Top, c.Right, c.Bottom);
  }
  const TRect F{0, t, W, H};
  const TColor lineColor = ShiftColorLightness(GetFlatColor(), GetFlatColorAdjustment());
  auto line = [&](Integer x1, Integer y1, Integer x2, Integer y2) {
    canvas->GetPen()->SetColor(lineColor);
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
  };
  switch (FGroupStyle) {
    case gsStandard:
      switch (GetBorderOuter()) {
        case fsNone: PaintBorderSides(canvas, F, fsGroove, AllSides); break;
        case fsFlat: PaintBox(canvas, F, lineColor); break;
        case fsFlatBold: PaintBevel(canvas, F, lineColor, lineColor, 2, AllSides); break;
        default: PaintBorderSides(canvas, F, GetBorderOuter(), AllSides); break;
      }
      break;
    case gsTopLine:
      switch (GetBorderOuter()) {
        case fsNone: PaintBorderSides(canvas, F, fsGroove, TSides{sdTop}); break;
        case fsFlat: line(F.Left + 2, F.Top, F.Right - 2, F.Top); break;
        case fsFlatBold:
          line(F.Left + 2, F.Top, F.Right - 2, F.Top);
          line(F.Left + 2, F.Top + 1, F.Right - 2, F.Top + 1);
          break;
        default: PaintBorderSides(canvas, F, GetBorderOuter(), TSides{sdTop}); break;
      }
      break;
    case gsFlat:
      // The lines stop two pixels short of the corners and one pixel set diagonally in each joins
      // them, which rounds the frame. LineTo omits its end point: for F {0, 5, 100, 50} this line
      // covers rows 7 to 47, and the first corner pixel is (1, 6).
      line(F.Left, F.Top + 2, F.Left, F.Bottom - 2);
      line(F.Left + 2, F.Top, F.Right - 2, F.Top);
      line(F.Right - 1, F.Top + 2, F.Right - 1, F.Bottom - 2);
      line(F.Left + 2, F.Bottom - 1, F.Right - 2, F.Bottom - 1);
      canvas->SetPixel(F.Left + 1, F.Top + 1, lineColor);
      canvas->SetPixel(F.Right - 2, F.Top + 1, lineColor);
      canvas->SetPixel(F.Right - 2, F.Bottom - 2, lineColor);
      canvas->SetPixel(F.Left + 1, F.Bottom - 2, lineColor);
      break;
    case gsBanner: {
      TColor start, stop, frame;
      if (GetGradientColorStyle() == gcsCustom) {
        start = GetGradientColorStart();
        stop = GetGradientColorStop();
        frame = lineColor;
      } else {
        GroupGradientColors(GetGradientColorStyle(), stop, start, frame);
      }
      canvas->GetPen()->SetColor(frame);
      auto framed = [&](Integer x1, Integer y1, Integer x2, Integer y2) {
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
      };
      // The four lines leave out the corner pixels, and the gradient is inset by one so that it
      // does not cover them.
      framed(c.Left, c.Top + 1, c.Left, c.Bottom - 1);
      framed(c.Left + 1, c.Top, c.Right - 1, c.Top);
      framed(c.Right - 1, c.Top + 1, c.Right - 1, c.Bottom - 1);
      framed(c.Left + 1, c.Bottom - 1, c.Right - 1, c.Bottom - 1);
      PaintGradientArea(canvas, InsetBy(c, 1), gdHorizontalEnd, start, stop, 1);
      break;
    }
    // c.Bottom is the first row past the caption's rectangle, so neither the clipping above nor
    // the refill below touches this line.
    case gsUnderline: line(c.Left, c.Bottom, c.Right, c.Bottom); break;
    case gsCustom: break;
  }
  if (caption.empty()) {
    // The clip region must be dropped on this way out too, or later drawing on the same DC would
    // stay clipped.
    SelectClipRgn(dc, nullptr);
    return;
  }
  if (!GetTransparent() && FGroupStyle != gsBanner) {
    canvas->GetBrush()->SetColor(GetColor());
    // Wipes out the piece of frame line that crosses the caption, so it must follow the frame and
    // precede the text.
    canvas->FillRect(c);
  }
  if (FGroupStyle == gsBanner) c = {c.Left + 4, c.Top + 1, c.Right - 4, c.Bottom - 1};
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->SetFont(GetFont());
  const UINT flags = DT_SINGLELINE | alignment;
  if (!GetEnabled()) {
    // Drawn while a transparent box still keeps its caption out of the clipping.
    TRect shadow{c.Left + 1, c.Top + 1, c.Right + 1, c.Bottom + 1};
    canvas->GetFont()->SetColor(clBtnHighlight);
    canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
    DrawText(dc, caption.c_str(), -1, &shadow, flags);
    canvas->GetFont()->SetColor(clBtnShadow);
  } else if (GetVisualStyle() == vsWinXP && PanelThemed()) {
    canvas->GetFont()->SetColor(ThemePartColor(6));
  }
  // The text lies in the very area a transparent box has clipped out, so it would not appear
  // without this.
  SelectClipRgn(dc, nullptr);
  canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
  DrawText(dc, caption.c_str(), -1, &c, flags);
  canvas->GetBrush()->SetStyle(bsSolid);
}

// The other styles draw their own frames, so the controller's values are taken over only in the
// custom style, which paints as a panel.
void TWbCustomGroupBox::DoPullFrameControllerValues() {
  if (FGroupStyle == gsCustom) TWbCustomPanel::DoPullFrameControllerValues();
}

// The caption's accelerator key moves the focus to the first control inside the box. The result of
// 1 marks the key as handled, so that it is not offered to other controls.
void TWbCustomGroupBox::CMDialogChar(TMessage& Message) {
  if (IsAccel(Word(Message.WParam), GetCaption()) && CanFocus()) {
    SelectFirst();
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TWbCustomGroupBox::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void TWbCustomGroupBox::WMEraseBkgnd(TMessage& Message) {
  if (!GetTransparent()) {
    InheritedMessage(Message);
    return;
  }
  // Unlike the panel, the group box does this whatever FFullRepaint says.
  PaintParentBackground(this, reinterpret_cast<HDC>(Message.WParam), false);
  Message.Result = 1;
}

// ---- Published --------------------------------------------------------------------------------

#define WB_PANEL_COMMON                                                                  \
  PROPERTY(BevelWidth).Default(1), PROPERTY(BorderColor).Idents(ColorIdentMap).Default(clBtnFace), \
      PROPERTY(BorderInner).Default(fsNone), PROPERTY(BorderSides).Default(AllSides),    \
      PROPERTY(BorderWidth).Default(0), PROPERTY(Caption),                               \
      PROPERTY(Color).Idents(ColorIdentMap).Stored<&Self::IsColorStored>().Default(clBtnFace), \
      PROPERTY(FlatColor).Idents(ColorIdentMap).Default(clBtnShadow),                    \
      PROPERTY(FlatColorAdjustment).Default(30), PROPERTY(FrameController),              \
      PROPERTY(FrameControllerNotifications).Default(AllFrameControllerNotifications),   \
      PROPERTY(GradientColorStyle).Default(gcsSystem),                                   \
      PROPERTY(GradientColorStart).Idents(ColorIdentMap).Default(clWhite),               \
      PROPERTY(GradientColorStop).Idents(ColorIdentMap).Default(clBtnFace),              \
      PROPERTY(GradientDirection).Default(gdHorizontalEnd),                              \
      PROPERTY(ShowDockClientCaptions).Default(true), PROPERTY(Transparent).Default(false), \
      PROPERTY(VisualStyle).Default(vsWinXP), PROPERTY(Align).Default(alNone),                 \
      PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(), PROPERTY(ParentBiDiMode).Default(true), \
      PROPERTY(ParentColor).Default(false),                                              \
      PROPERTY(ParentFont).Default(true), PROPERTY(PopupMenu),                           \
      PROPERTY(TabOrder), PROPERTY(TabStop).Default(false),                              \
      PROPERTY(OnDblClick), PROPERTY(OnEnter), PROPERTY(OnExit),                         \
      PROPERTY(OnMouseDown), PROPERTY(OnMouseMove), PROPERTY(OnMouseUp), PROPERTY(OnMouseEnter), \
      PROPERTY(OnMouseLeave), PROPERTY(OnResize),                                        \
      /* The frame styles take the place of the framework's bevels and border. */        \
      UNPUBLISHED(BevelInner), UNPUBLISHED(BevelOuter), UNPUBLISHED(BorderStyle),        \
      /* Neither box publishes these of the framework's controls. */                     \
      UNPUBLISHED(Action), UNPUBLISHED(ParentBackground), UNPUBLISHED(DoubleBuffered), UNPUBLISHED(ImeMode), \
      UNPUBLISHED(ImeName), UNPUBLISHED(OnKeyDown), UNPUBLISHED(OnKeyPress), UNPUBLISHED(OnKeyUp), \
      UNPUBLISHED(OnMouseWheel), UNPUBLISHED(OnMouseWheelDown), UNPUBLISHED(OnMouseWheelUp)

// A property is saved with a form only when it differs from its default, so each default here must
// equal the value a newly built control has; otherwise a setting can be lost between saving and
// loading.
TAVREN_CLASS_IMPL_PUBLISHED(TWbPanel,
    WB_PANEL_COMMON,
    PROPERTY(Alignment).Default(taCenter),
    PROPERTY(AlignmentVertical).Default(avCenter),
    PROPERTY(AutoSize).Default(false),
    PROPERTY(BorderOuter).Default(fsRaised),
    PROPERTY(BorderHighlight).Idents(ColorIdentMap).Default(clBtnHighlight),
    PROPERTY(BorderShadow).Idents(ColorIdentMap).Default(clBtnShadow),
    PROPERTY(FullRepaint).Default(true),
    PROPERTY(GridColor).Idents(ColorIdentMap).Default(clBtnShadow),
    PROPERTY(GridStyle).Default(gsDots),
    PROPERTY(GridXSize).Default(8),
    PROPERTY(GridYSize).Default(8),
    PROPERTY(Locked).Default(false),
    PROPERTY(ShowGrid).Default(false),
    PROPERTY(TextMargin).Default(0),
    PROPERTY(UseDockManager).Default(true),
    PROPERTY(WordWrap).Default(true),
    PROPERTY(OnConstrainedResize),
    PROPERTY(OnPaint))

TAVREN_CLASS_IMPL_PUBLISHED(TWbGroupBox,
    WB_PANEL_COMMON,
    PROPERTY(GroupStyle).Default(gsFlat),
    PROPERTY(Alignment).Default(taLeftJustify),
    PROPERTY(BorderOuter).Default(fsNone),
    PROPERTY(Height).Default(105),
    // A group box keeps the panel's own dock tree and sizes as it is told.
    UNPUBLISHED(UseDockManager),
    UNPUBLISHED(OnCanResize))
#undef WB_PANEL_COMMON

void WbPanelStart() { RegisterClasses({TWbPanel::ClassInfo(), TWbGroupBox::ClassInfo()}); }
