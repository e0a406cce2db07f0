// An editor's painting: background, frame and buttons in each button style, and what a newer view
// must repaint over an older one.

#include <algorithm>
#include <memory>

#include "gdi/SysMetrics.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvEdit.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "toolkit/foundation/kvGeometry.h"
#include "toolkit/foundation/qzOffice11.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"
#include "vcl/Forms.h"

namespace {

// A zero width or height counts as empty, and so does an inverted rectangle, so callers can pass
// the result of an intersection or of shrinking without checking it first.
bool Empty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// A one-pixel frame; R comes back inside it.
void Frame(TkvCanvas* Canvas, TRect& R, TColor Color) { DrawFrameEdges(Canvas, R, 15, Color); }

// The edge bits are 1 left, 2 top, 4 right and 8 bottom. DrawFrameEdges moves the rectangle it is
// given inward, so each colour works on its own copy of R; sharing one would put the second pair
// of edges a pixel too far in.
void TwoColorFrame(TkvCanvas* Canvas, TRect& R, TColor TopLeft, TColor BottomRight) {
  TRect inner = R;
  DrawFrameEdges(Canvas, inner, 1 | 2, TopLeft);
  TRect outer = R;
  DrawFrameEdges(Canvas, outer, 4 | 8, BottomRight);
  // Both copies are dropped, so R is narrowed here by the one pixel that the four edges took
  // together.
  R = TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
}

// The left and right edges in a colour; R comes back between them.
void SideEdges(TkvCanvas* Canvas, TRect& R, TColor Color) { DrawFrameEdges(Canvas, R, 1 | 4, Color); }

// The face colour comes from the Office 11 painter whatever look the editor has, so a button in
// that style keeps its colour in an editor with another look.
TColor Office11NormalButtonColor() {
  return PainterClassForKind(false, lfOffice11)->ButtonFaceColor(kvbsNormal);
}

}  // namespace

// ---- Buttons' holder -----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvCustomEditViewInfo)

TkvCustomEditViewInfo::~TkvCustomEditViewInfo() = default;

// Existing buttons keep their objects and their state: surplus ones go from the end, and new ones
// come from the class that GetButtonViewInfoClass names, so a descendant can supply its own type.
// PressedButton and HotButton are not adjusted, so an index kept across a smaller count must be
// checked before use, as GetHint does.
void TkvCustomEditViewInfo::SetButtonCount(Integer Count) {
  while (ButtonCount() > Count) Buttons.pop_back();
  while (ButtonCount() < Count) Buttons.emplace_back(GetButtonViewInfoClass().Create());
}

// Copies what this class adds and leaves the rest to the base. A source of another type skips the
// whole block, and only the base's part is copied.
void TkvCustomEditViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  auto* other = dynamic_cast<TkvCustomEditViewInfo*>(Other);
  if (other) {
    BackgroundColor = other->BackgroundColor;
    BorderColor = other->BorderColor;
    BorderStyle = other->BorderStyle;
    ContainerState = other->ContainerState;
    NativeState = other->NativeState;
    // The counts must match before the loop below, which indexes both lists with the same i. Each
    // button is assigned in place, so the two view infos never share a button object.
    SetButtonCount(other->ButtonCount());
    for (Integer i = 0; i < ButtonCount(); ++i) Buttons[i]->Assign(other->Buttons[i].get());
    PressedButton = other->PressedButton;
    HotButton = other->HotButton;
  }
  TkvContainerViewInfo::CopyFrom(Other);
}

// Bounds, InnerEditRect, ShadowRect and the button rectangles are stored as absolute positions in
// one coordinate system, so a rectangle added to this class has to be shifted here too or it stays
// behind when the editor moves.
void TkvCustomEditViewInfo::MoveBy(Integer DX, Integer DY) {
  TkvContainerViewInfo::MoveBy(DX, DY);
  auto move = [&](TRect& R) { R = TRect(R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY); };
  move(InnerEditRect);
  move(ShadowRect);
  for (auto& button : Buttons) {
    move(button->Bounds);
    move(button->VisibleBounds);
  }
}

// ---- Background ----------------------------------------------------------------------------

void DrawEditBackgroundAndButtons(TkvCanvas* Canvas, TkvCustomEditViewInfo* ViewInfo, bool FillWhole, Integer Mode) {
  // The first button answers for the whole row: when it is not partially transparent, the visible
  // parts of the buttons are cut out of the clip, and the background is not painted where a button
  // will cover it. With no buttons there is no clip to push.
  bool clipped = ViewInfo->ButtonCount() > 0 && !ViewInfo->Buttons[0]->PartiallyTransparent;
  if (clipped) {
    Canvas->PushClip();
    for (auto& button : ViewInfo->Buttons) Canvas->ClipOutRect(button->VisibleBounds);
  }
  const bool transparent = ViewInfo->IsTransparent();
  if (ViewInfo->DrawBackgroundByEvent(Canvas)) {
    // The in-place host painted it.
  } else if (ViewInfo->NativeStyle) {
    ViewInfo->DrawNativeFrame(Canvas, FillWhole, ViewInfo->BackgroundColor, Mode);
  } else {
    TRect r = ViewInfo->BorderRect;
    const TkvEditBorderStyle border = static_cast<TkvEditBorderStyle>(ViewInfo->BorderStyle);
    // A skin's frame is one pixel wide whatever the border style; otherwise the width follows the
    // style. The frame lies outside BorderRect, so r grows outward by this amount.
    const Integer a = ViewInfo->Painter ? 1 : BorderWidthOf(ViewInfo->BorderStyle);
    TkvBorders edges = ViewInfo->Edges;
    r.Left -= a;
    r.Top -= a;
    // The right and bottom sides grow before the shadow only where that edge exists, and after it
    // otherwise. With BorderRect.Right at 100, a = 2 and no right edge, the shadow is placed
    // against 100 while the frame below still uses 102. Swapping these steps would detach the
    // shadow from the visible edge.
    if (edges.Contains(bRight)) r.Right += a;
    if (edges.Contains(bBottom)) r.Bottom += a;
    if (ViewInfo->Shadow) PaintShadowStrips(Canvas, r);
    if (!edges.Contains(bRight)) r.Right += a;
    if (!edges.Contains(bBottom)) r.Bottom += a;
    if (border != ebsNone) {
      // With a Painter the plain frame is used for any style but ebsNone; without one, flat and 3D
      // borders take two rings, a bevel and then a second frame one pixel further in.
      if (ViewInfo->Painter || border == ebsSingle || border == ebsThick) {
        Canvas->PaintFrame(r, ViewInfo->BorderColor, a);
      } else if (border == ebsFlat || border == ebs3D) {
        Canvas->PaintBevel(r, true, true, edges);
        r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        if (border == ebsFlat)
          Canvas->PaintFrame(r, clBtnFace, 1);
        else
          Canvas->PaintTwoColorFrame(r, cl3DDkShadow, cl3DLight, edges);
      }
    }
    // An in-place editor fills its Bounds, as it has no window border to respect. When the whole
    // is not wanted, only the band between Bounds and BorderRect is filled, and that only if the
    // content has offsets.
    if (ViewInfo->Inplace) {
      if (!transparent) {
        if (FillWhole)
          FillRectColor(Canvas, ViewInfo->Bounds, ViewInfo->BackgroundColor);
        else if (ViewInfo->HasContentOffsets)
          FillRectOutside(Canvas, ViewInfo->Bounds, ViewInfo->BorderRect, ViewInfo->BackgroundColor);
      }
    } else if (FillWhole && !transparent) {
      FillRectColor(Canvas, ViewInfo->BorderRect, ViewInfo->BackgroundColor);
    } else if (FillWhole) {
      // A transparent editor's window holds nothing of its own behind the text: the parent's
      // image goes there, or the area would keep whatever the surface held.
      ViewInfo->DrawBackgroundByKind(Canvas, ViewInfo->BorderRect, TRect(), true);
    }
  }
  // The clip has to go before the buttons are drawn, since it excludes exactly the areas they
  // paint.
  if (clipped) Canvas->PopClip();
  ViewInfo->DrawButtons(Canvas);
}

void TkvCustomEditViewInfo::PaintContent(TkvCanvas* Canvas) { DrawEditBackgroundAndButtons(Canvas, this, true, 0); }

// The paint event runs before the base's drawing, so what the base paints lands on top of the
// handler's output.
void TkvCustomEditViewInfo::Draw(TkvCanvas* Canvas) {
  OnPaint(this, Canvas);
  TkvContainerViewInfo::Draw(Canvas);
}

bool TkvCustomEditViewInfo::IsTransparent() const {
  return Transparent || (Edit && Edit->GetTransparent());
}

// The order of the tests decides. In-place editors are settled first: a handler that claims the
// background wins over transparency, and a transparent one without a handler paints nothing. For
// the others, transparency goes before a parent background, and that goes before the native or
// plain fill.
TkvEditBackgroundKind TkvCustomEditViewInfo::GetBackgroundKind() {
  if (Inplace) {
    if (HasCustomBackground()) return ebkCustom;
    return IsTransparent() ? ebkNone : ebkSolid;
  }
  if (IsTransparent()) return ebkParentImage;
  if (Edit && Edit->NeedsParentBackground()) return ebkParentBackground;
  return NativeStyle ? ebkSolid : ebkWithButtons;
}

// Paints the background in R, sparing Excluded unless Keep is set, in which case Excluded is
// ignored. The call back from DrawEditBackgroundAndButtons does not loop: it is made for a
// transparent editor that is not in place, and GetBackgroundKind answers ebkParentImage for that,
// not ebkWithButtons.
void TkvCustomEditViewInfo::DrawBackgroundByKind(TkvCanvas* Canvas, const TRect& R, const TRect& Excluded,
                                                 bool Keep) {
  Canvas->PushClip();
  if (!Keep) Canvas->ClipOutRect(Excluded);
  switch (GetBackgroundKind()) {
    case ebkCustom:
      // The event receives no rectangle, so the clip is what holds the handler to R.
      Canvas->ClipToRect(R);
      DrawBackgroundByEvent(Canvas);
      break;
    case ebkWithButtons:
      DrawEditBackgroundAndButtons(Canvas, this, true, 0);
      break;
    case ebkSolid:
      FillRectColor(Canvas, R, BackgroundColor);
      break;
    case ebkParentImage:
      if (Edit) CopyParentImage(Edit, Canvas, R, false);
      break;
    case ebkParentBackground:
      if (Edit) DrawParentBackground(Edit, Canvas, R);
      break;
    case ebkNone:
      break;
  }
  Canvas->PopClip();
}

// The handler reports through done, which starts as false: one that leaves it alone has declined,
// and the caller goes on with its own background. Editors that are not in place never reach the
// handler.
bool TkvCustomEditViewInfo::DrawBackgroundByEvent(TkvCanvas* Canvas) {
  if (!Inplace || !OnDrawBackground) return false;
  bool done = false;
  OnDrawBackground(this, Canvas, done);
  return done;
}

// Lets the event paint onto a canvas that shows just a part of the editor. With an origin of (0,
// 0) and Offset (5, 3) the window origin becomes (5, 3), so what the handler paints at (5, 3)
// appears at the canvas's top left.
bool TkvCustomEditViewInfo::DrawBackgroundByEventAt(TkvCanvas* Canvas, const TPoint& Offset) {
  const TPoint origin = Canvas->ReadWindowOrg();
  // The event paints in the editor's coordinates: its point Offset is the canvas's origin.
  Canvas->WriteWindowOrg(TPoint{origin.X + Offset.X, origin.Y + Offset.Y});
  bool done = false;
  try {
    done = DrawBackgroundByEvent(Canvas);
  } catch (...) {
    // The canvas belongs to the caller, so its origin is put back before the exception travels on.
    Canvas->WriteWindowOrg(origin);
    throw;
  }
  Canvas->WriteWindowOrg(origin);
  return done;
}

// Asks the handler by calling it with a null canvas and reading its answer. A handler of
// OnDrawBackground must therefore accept null and set done without painting.
bool TkvCustomEditViewInfo::HasCustomBackground() { return DrawBackgroundByEvent(nullptr); }

// Draws the themed border around a content rectangle that depends on Mode, then fills what the
// theme left. Without a border, or in place, the theme is skipped and the whole of Bounds is
// filled with Color.
void TkvCustomEditViewInfo::DrawNativeFrame(TkvCanvas* Canvas, bool FillWhole, TColor Color, Integer Mode) {
  TRect target = Bounds;
  const bool bordered = !Inplace && BorderStyle != cbsNone;
  if (bordered) {
    const bool composited = DwmCompositionEnabled();
    // Mode 2 borrows the button theme, but only under desktop composition; its frame is drawn one
    // pixel larger than Bounds on each side.
    const bool buttonFace = Mode == 2 && composited;
    HTHEME theme = ObtainTheme(buttonFace ? totButton : totEdit);
    const Integer part = buttonFace ? 1 : (composited ? 6 : 1);
    const TRect frame = buttonFace ? RectInflated(Bounds, 1, 1) : Bounds;
    TRect content;
    if (Mode == 0) {
      // Two pixels per side is the starting value. The theme's own content rectangle replaces it
      // when composition is off and a theme is open, and otherwise it stands.
      content = RectInflated(Bounds, -2, -2);
      if (!composited && theme) UxGetThemeBackgroundContentRect(theme, Canvas->DCHandle(), part, NativeState, &Bounds, &content);
    } else if (Mode == 1) {
      // Three pixels on each side and one more on the right: Bounds of 0..100 by 0..20 give 3..96
      // by 3..17.
      content = RectInflated(Bounds, -3, -3);
      --content.Right;
    } else {
      // Under composition the content is empty, so the clip below excludes nothing and the theme
      // paints the whole face. The fill afterwards then has no area to cover it with.
      content = composited ? TRect() : ClientRect;
    }
    if (theme) {
      Canvas->PushClip();
      // Keeping the theme out of the content leaves the text area untouched when only the border
      // is repainted.
      Canvas->ClipOutRect(content);
      // A theme part that lets the background through needs the parent's image under it first, or
      // old pixels would show at its see-through places.
      if (Edit && UxIsThemeBackgroundPartiallyTransparent(theme, part, NativeState))
        DrawParentBackground(Edit, Canvas, Bounds);
      UxDrawThemeBackground(theme, Canvas->DCHandle(), part, NativeState, &frame, nullptr);
      Canvas->PopClip();
    }
    target = content;
  }
  // A transparent editor keeps its themed border but gets no fill.
  if (IsTransparent()) return;
  // FillWhole covers the content. Without it, only the strip between the theme's content rectangle
  // and BorderRect is filled, so that no gap stays unpainted beside the frame.
  if (FillWhole || !bordered)
    FillRectColor(Canvas, target, Color);
  else if (Mode != 2)
    FillRectOutside(Canvas, target, BorderRect, Color);
}

// ---- Buttons -------------------------------------------------------------------------------

bool TkvCustomEditViewInfo::HasTextButton() const {
  return std::any_of(Buttons.begin(), Buttons.end(), [](const auto& b) { return b->Kind == bkText; });
}

bool TkvCustomEditViewInfo::PointOnButton(const TPoint& P) const {
  const TPoint p{P.X - Bounds.Left, P.Y - Bounds.Top};
  return std::any_of(Buttons.begin(), Buttons.end(), [&](const auto& b) { return RectHoldsPoint(b->Bounds, p); });
}

// Returns the hot button's Index, -1 for the editor's own area and -2 outside BorderRect, with
// Area set to match. A hot button wins without P being tested. Text stays empty except for a
// button found in the properties' list.
Integer TkvCustomEditViewInfo::GetHint(const TPoint& P, TRect& Area, String& Text) {
  Text.clear();
  if (HotButton >= 0 && HotButton < ButtonCount()) {
    const TkvEditButtonViewInfo* button = Buttons[HotButton].get();
    Area = button->Bounds;
    TkvEditButtons* buttons = Properties ? Properties->GetButtons() : nullptr;
    // The view's place in Buttons and the button's Index in the properties are separate numbers.
    // Index is checked against the collection, because the view may hold a button that has no
    // entry there.
    if (buttons && button->Index >= 0 && button->Index < buttons->GetCount())
      Text = GetShortHint(buttons->GetButton(button->Index)->GetHint());
    return button->Index;
  }
  if (!RectHoldsPoint(BorderRect, P)) {
    Area = TRect();
    return -2;
  }
  // The editor's own area lies between its left- and right-aligned buttons: cut at the first
  // visible button only, it would take in the buttons on the other side (or be empty with a left one).
  Area = BorderRect;
  // With BorderRect from 0 to 100, a left button ending at 16 and a right one starting at 84, the
  // area becomes 16 to 84. Taking the maximum and minimum makes the order of the buttons
  // irrelevant.
  for (const auto& button : Buttons)
    if (button->LeftAlignment)
      Area.Left = std::max(Area.Left, button->Bounds.Right);
    else
      Area.Right = std::min(Area.Right, button->Bounds.Left);
  return -1;
}

// Returns true only for a button that has a hint text. IsButton is set even when the result is
// false, so a caller can tell a button without a hint from the editor's own area; R is empty in
// both cases.
bool TkvCustomEditViewInfo::GetButtonHint(const TPoint& P, TRect& R, bool& IsButton, String& Text) {
  TRect area;
  const Integer index = GetHint(P, area, Text);
  IsButton = index >= 0;
  R = TRect();
  if (!IsButton || Text.empty()) return false;
  std::unique_ptr<THintWindow> window(HintWindowClass.Create(nullptr));
  // The hint class measures the text, with the screen's width as the longest line allowed. A
  // temporary window of the application's hint class is created for it, so a custom hint window
  // gives its own size.
  R = window->CalcHintRect(GetSystemMetrics(SM_CXSCREEN), Text, nullptr);
  const Integer below = GetSystemMetrics(SM_CYCURSOR);
  // The measured rectangle is moved to P and then down by a cursor's height, so that the pointer
  // does not cover the text.
  R = TRect(R.Left + P.X, R.Top + P.Y + below, R.Right + P.X, R.Bottom + P.Y + below);
  return true;
}

// FPaintingButtons stops re-entry: a drawing handler that causes the same view to paint its
// buttons again gets an immediate return instead of endless recursion. The editor can also decline
// button painting for a given device context.
void TkvCustomEditViewInfo::DrawButtons(TkvCanvas* Canvas) {
  if (FPaintingButtons || (Edit && Edit->SkipsButtonPainting(Canvas->DCHandle()))) return;
  FPaintingButtons = true;
  try {
    for (Integer i = 0; i < ButtonCount(); ++i) DrawButtonClipped(Canvas, i);
  } catch (...) {
    // A drawing handler that raised must not leave the buttons unpainted from then on.
    FPaintingButtons = false;
    throw;
  }
  FPaintingButtons = false;
}

void TkvCustomEditViewInfo::DrawButtonClipped(TkvCanvas* Canvas, Integer Index) {
  TkvEditButtonViewInfo* button = Buttons[Index].get();
  // Set before the visibility test, so a hidden button carries the current colour too. The simple
  // and ultra-flat borders use it for their outer pixel, which makes that pixel look like part of
  // the editor.
  button->BackgroundColor = BackgroundColor;
  if (Empty(button->VisibleBounds)) return;
  TRect inside;
  // A clip is needed only if the button reaches past BorderRect. With BorderRect ending at 100 and
  // a button from 90 to 110 the intersection is 90 to 100, which differs from the bounds, so
  // drawing is limited to VisibleBounds.
  bool clip = !RectIntersection(button->Bounds, BorderRect, inside) || inside != button->Bounds;
  if (clip) {
    Canvas->PushClip();
    Canvas->ClipToRect(button->VisibleBounds);
  }
  bool done = false;
  // A handler that sets done replaces the whole button: border, background and content.
  OnDrawButton(this, Canvas, Index, done);
  if (!done) DrawButton(Canvas, Index);
  if (clip) Canvas->PopClip();
}

// Works inward in three steps: the border narrows r and yields the content rectangle and colours,
// the background fills r, and the content is drawn in its own rectangle. Each step depends on what
// the one before returned.
void TkvCustomEditViewInfo::DrawButton(TkvCanvas* Canvas, Integer Index) {
  TkvEditButtonViewInfo* button = Buttons[Index].get();
  // A glyph or a skin is put together off screen, in the button's own coordinates, and copied
  // in one piece.
  std::unique_ptr<TkvBitmap> buffer;
  TkvCanvas* target = Canvas;
  if (((button->Kind == bkGlyph && button->Glyph) || Painter) && !Empty(button->Bounds)) {
    buffer = std::make_unique<TkvBitmap>(button->Bounds);
    target = buffer->GetkvCanvas();
    // With the origin at the button's corner, the later steps use the same coordinates on the
    // bitmap as on the real canvas. A button at (84, 2) lands at the bitmap's (0, 0).
    target->WriteWindowOrg(button->Bounds.TopLeft());
  }
  TRect r = button->Bounds, content;
  // These values matter when a handler of OnDrawButtonBorder takes over: DrawButtonBorder then
  // returns without setting a background, and clBtnFace is what gets filled.
  TColor text = clBtnText, background = clBtnFace;
  DrawButtonBorder(target, Index, r, content, text, background);
  if (!Empty(button->Bounds)) {
    bool done = false;
    OnDrawButtonBackground(this, target, Index, r, done);
    if (done) {
    } else if (button->NativeState != 0) {
      DrawNativeButtonBackground(target, button, r);
    } else {
      DrawButtonBackground(target, button, r, background);
    }
  }
  // A pressed button's content moves only when the editor asks for it (bit 1 of its content options).
  const bool offset = button->State == ebsPressed && (!Edit || (Edit->GetContentOptions() & 2));
  // A border step can return an empty content rectangle to say that nothing goes on top, as the
  // themed combo button does.
  if (!Empty(content)) DrawButtonContent(target, Index, content, text, background, offset);
  if (buffer) {
    // ImageRect counts from the bitmap's own corner, so the shifted origin has to be undone before
    // the copy.
    target->WriteWindowOrg(TPoint{0, 0});
    Canvas->CopyFromCanvas(button->Bounds, target->GetCanvas(), buffer->ImageRect());
  }
}

// Draws the border and hands back R narrowed to the area for the background, Content for the glyph
// or text, and both colours. The handler comes first, then the native theme, then the skin, and
// the button style is looked at last.
void TkvCustomEditViewInfo::DrawButtonBorder(TkvCanvas* Canvas, Integer Index, TRect& R, TRect& Content,
                                             TColor& TextColor, TColor& Background) {
  TkvEditButtonViewInfo* button = Buttons[Index].get();
  TextColor = clBtnText;
  bool done = false;
  OnDrawButtonBorder(this, Canvas, Index, R, Content, done);
  if (done) return;
  if (button->NativeState != 0) return DrawNativeButtonFrame(Canvas, button, Background, TextColor, Content, R);
  // A skin paints its own edges along with the button, so no border is drawn here and the content
  // is the full rectangle.
  if (Painter) {
    Content = R;
    GetPainterColors(button, Background, TextColor);
    return;
  }
  TkvEditButtonStyle style = button->ButtonStyle;
  // A highlighted simple button borrows the flat border for this drawing only; the button's stored
  // style stays btsSimple.
  if (style == btsSimple && IsButtonHighlighted(Index)) style = btsFlat;
  switch (style) {
    case btsSimple: return DrawSimpleButtonBorder(Canvas, button, Background, TextColor, Content, R);
    case btsFlat: return DrawFlatButtonBorder(Canvas, button, Background, TextColor, Content, R);
    case btsHotFlat: return DrawHotFlatButtonBorder(Canvas, button, Background, TextColor, Content, R);
    case btsUltraFlat:
    case btsOffice11:
      return DrawUltraFlatButtonBorder(Canvas, button, Background, TextColor, Content, R, style == btsOffice11);
    default: return Draw3DButtonBorder(Canvas, button, Background, TextColor, Content, R);
  }
}

// Needs a Painter. clDefault serves as the mark for "no colour yet": it remains if the style
// assigns the value or if the skin itself answers clDefault, and the last two lines resolve both
// cases alike.
void TkvCustomEditViewInfo::GetPainterColors(TkvEditButtonViewInfo* Button, TColor& Background, TColor& TextColor) {
  const bool disabled = Button->State == ebsDisabled;
  TkvContainerStyle* style = Edit ? Edit->GetActiveStyle() : nullptr;
  // A colour the active style assigns leaves the skin's out: the editor style's colour and the
  // button text colour stand in.
  Background = TextColor = clDefault;
  if (!style || !style->IsValueAssigned(svColor)) Background = Painter->EditorBackgroundColor(disabled);
  if (!style || !style->IsValueAssigned(svTextColor)) TextColor = Painter->EditorTextColor(disabled);
  if (Background == clDefault) Background = Edit ? Edit->GetEditStyle()->GetColor() : (disabled ? clBtnFace : clWindow);
  if (TextColor == clDefault) TextColor = clBtnText;
}

// Both states use two one-pixel rings, so the content has the same size pressed or not: a 20 by 20
// button leaves 16 by 16. The sunken look comes from the colours alone.
void TkvCustomEditViewInfo::Draw3DButtonBorder(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button, TColor& Background,
                                               TColor& TextColor, TRect& Content, TRect& R) {
  Background = Button->Transparent ? BackgroundColor : clBtnFace;
  TextColor = clBtnText;
  if (Button->State == ebsPressed) {
    Frame(Canvas, R, clBtnShadow);
    Frame(Canvas, R, Background);
  } else {
    TwoColorFrame(Canvas, R, cl3DLight, cl3DDkShadow);
    TwoColorFrame(Canvas, R, clBtnHighlight, clBtnShadow);
  }
  Content = R;
}

// One background column on the left, a one-pixel frame, then one column on the right: 20 by 20
// becomes 16 wide and 18 high. Swapping the two frame colours is what makes a pressed button look
// sunken.
void TkvCustomEditViewInfo::DrawFlatButtonBorder(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button,
                                                 TColor& Background, TColor& TextColor, TRect& Content, TRect& R) {
  Background = Button->Transparent ? BackgroundColor : clBtnFace;
  TextColor = clBtnText;
  DrawFrameEdges(Canvas, R, 1, Background);
  if (Button->State == ebsPressed)
    TwoColorFrame(Canvas, R, clBtnShadow, clBtnHighlight);
  else
    TwoColorFrame(Canvas, R, clBtnHighlight, clBtnShadow);
  DrawFrameEdges(Canvas, R, 4, Background);
  Content = R;
}

void TkvCustomEditViewInfo::DrawHotFlatButtonBorder(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button,
                                                    TColor& Background, TColor& TextColor, TRect& Content, TRect& R) {
  const bool transparent = Button->Transparent;
  // Indexed by the state's number, so the order must follow the state enumeration, as must the
  // table in DrawButtonContent. A pressed button gets the text colour as its background.
  const TColor kByState[] = {clBtnFace, clBtnFace, clBtnText, clBtnShadow};
  Background = transparent ? BackgroundColor : kByState[Button->State];
  // The button at the group's open end, the last of a left group or the first of a right one, gets
  // a full frame. The others leave out the side on which another button's line follows and fill it
  // with the background, which avoids a double line. R loses one pixel per side in each branch.
  const bool full = (Button->LeftAlignment && Button->GroupEnd) || (!Button->LeftAlignment && Button->GroupStart);
  if (full) {
    Frame(Canvas, R, clBtnShadow);
  } else if (Button->LeftAlignment) {
    DrawFrameEdges(Canvas, R, 1 | 2 | 8, clBtnShadow);
    DrawFrameEdges(Canvas, R, 4, Background);
  } else {
    DrawFrameEdges(Canvas, R, 2 | 4 | 8, clBtnShadow);
    DrawFrameEdges(Canvas, R, 1, Background);
  }
  TextColor = clBtnText;
  // The background is dark in these states, so the text turns to the window colour. A transparent
  // selected button keeps the editor's background and needs the darker shadow colour to stay
  // readable.
  if (Button->State == ebsPressed || Button->State == ebsSelected)
    TextColor = transparent && Button->State == ebsSelected ? clBtnShadow : clWindow;
  SideEdges(Canvas, R, Background);
  Content = R;
}

// Prepares colours and content for a themed button without drawing or narrowing R, since the
// theme's background brings the border with it.
void TkvCustomEditViewInfo::DrawNativeButtonFrame(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button,
                                                  TColor& Background, TColor& TextColor, TRect& Content, TRect& R) {
  Background = BackgroundColor;
  TextColor = clBtnText;
  bool claimed = false;
  // A question to the handler, with a null canvas and the first button's index: a handler of
  // OnDrawButton must accept null and only report whether it draws. If it does, it has the full
  // rectangle at its disposal.
  if (ButtonCount() > 0) OnDrawButton(this, nullptr, 0, claimed);
  if (claimed) {
    Content = R;
  } else if (Button->ComboDropButton) {
    // The theme's combo part already contains the arrow. An empty content keeps DrawButton from
    // drawing a second one over it.
    Content = TRect();
  } else {
    Content = R;
    if (HTHEME theme = ObtainTheme(totButton))
      UxGetThemeBackgroundContentRect(theme, Canvas->DCHandle(), 1, Button->NativeState, &R, &Content);
  }
}

// The outer pixel takes the editor's colour, which sets the button off from its surroundings: 20
// by 20 leaves a content of 16 by 18. In a transparent editor this ring is not drawn and not
// subtracted, so the content is 18 by 20.
void TkvCustomEditViewInfo::DrawSimpleButtonBorder(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button,
                                                   TColor& Background, TColor& TextColor, TRect& Content, TRect& R) {
  if (!IsTransparent()) Frame(Canvas, R, Button->BackgroundColor);
  Background = Button->Transparent ? BackgroundColor : clBtnFace;
  TextColor = clBtnText;
  SideEdges(Canvas, R, Background);
  Content = R;
}

// The button blends in until it is pressed or selected, and then gets a highlight line.
// Transparent buttons take the editor's colour in every state; the state colours apply to the
// rest.
void TkvCustomEditViewInfo::DrawUltraFlatButtonBorder(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button,
                                                      TColor& Background, TColor& TextColor, TRect& Content,
                                                      TRect& R, bool Office11) {
  TextColor = clBtnText;
  if (Button->Transparent)
    Background = BackgroundColor;
  else if (Button->State == ebsDisabled)
    Background = clBtnFace;
  else if (Button->State == ebsNormal)
    Background = Office11 ? Office11NormalButtonColor() : clBtnFace;
  else
    Background = FlatButtonStateColor(Button->State == ebsPressed, Office11);
  const TColor line = EditHighlightColor(Office11);
  const bool active = Button->State == ebsPressed || Button->State == ebsSelected;
  // An in-place editor has no border style of its own to go by, so bit 4 of the paint options
  // stands for its border.
  const bool bordered = Inplace ? (PaintOptions & 4) != 0 : BorderStyle != cbsNone;
  if (!active || !bordered) {
    // The frame's pixel stays out of the background even where a transparent view paints none.
    if (active)
      Frame(Canvas, R, line);
    else if (!IsTransparent())
      Frame(Canvas, R, Button->BackgroundColor);
    else
      R = RectInflated(R, -1, -1);
    Content = TRect(R.Left + 1, R.Top, R.Right - 1, R.Bottom);
    return;
  }
  // Inside a bordered editor the top and bottom lines are drawn in any case. A side line is left
  // out where the group ends or the button touches BorderRect, because the editor's border is
  // already there. A right-aligned last button reaching BorderRect.Right, with text to its left,
  // gets left, top and bottom: 1 | 2 | 8.
  Integer edges = 2 | 8;
  if (Button->LeftAlignment) {
    if (!Button->GroupStart) edges |= 1;
    if (R.Right < BorderRect.Right) edges |= 4;
  } else {
    if (!Button->GroupEnd) edges |= 4;
    if (R.Left > BorderRect.Left) edges |= 1;
  }
  DrawFrameEdges(Canvas, R, edges, line);
  Content = RectInflated(R, -1, -1);
}

void TkvCustomEditViewInfo::DrawNativeButtonBackground(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button,
                                                       const TRect& R) {
  HTHEME theme = ObtainTheme(Button->ComboDropButton ? totComboBox : totButton);
  if (!theme) return;
  Integer part = 1;
  // The parts that differ by alignment are used under composition and outside in-place editing; in
  // the other cases part 1 is drawn for either kind of button.
  if (Button->ComboDropButton && !Inplace && DwmCompositionEnabled()) part = Button->LeftAlignment ? 7 : 6;
  UxDrawThemeBackground(theme, Canvas->DCHandle(), part, Button->NativeState, &R, nullptr);
}

void TkvCustomEditViewInfo::DrawButtonBackground(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button, const TRect& R,
                                                 TColor Color) {
  if (Button->ButtonStyle == btsOffice11 && Button->Gradient && !Button->Transparent &&
      Button->State != ebsDisabled && !Painter) {
    // The scheme's gradient of the state, as on toolbar items, over the editor's whole height (a
    // normal button's one pixel less at either end), so that the buttons of one editor shade alike.
    const Integer inset = Button->State == ebsNormal ? 1 : 0;
    const TRect gradient(R.Left, BorderRect.Top + inset, R.Right, BorderRect.Bottom - inset);
    const Integer first = Button->State == ebsPressed ? 44 : Button->State == ebsSelected ? 42 : 2;
    // The gradient spans the editor's height and R usually less, so the clip cuts out the button's
    // share of it. Painting it over R alone would give buttons of different heights different
    // shades.
    Canvas->PushClip();
    Canvas->ClipToRect(R);
    PaintGradientRect(Canvas->DCHandle(), gradient, Office11Color(first), Office11Color(first + 1), false);
    Canvas->PopClip();
    return;
  }
  FillRectColor(Canvas, R, Color);
}

// Draws the skin if there is one, then the dots, arrow, glyph or caption, clipped to R so that a
// shifted or oversized content cannot touch the border.
void TkvCustomEditViewInfo::DrawButtonContent(TkvCanvas* Canvas, Integer Index, const TRect& R, TColor TextColor,
                                              TColor, bool Offset) {
  TkvEditButtonViewInfo* button = Buttons[Index].get();
  const bool disabled = button->State == ebsDisabled;
  Canvas->PushClip();
  Canvas->ClipToRect(R);
  const Integer shift = Offset ? 1 : 0;
  if (Painter) {
    // The skin draws the button; a glyph or a caption goes on top.
    const TkvButtonState kStates[] = {kvbsDisabled, kvbsNormal, kvbsPressed, kvbsHot};
    const Integer kKinds[] = {3, 1, 2, 2};
    Painter->PaintEditButton(Canvas, R, kKinds[button->Kind], kStates[button->State]);
    // The skin has already drawn the dots or the arrow for these kinds. Leaving here needs its own
    // PopClip, since the one at the end is not reached.
    if (button->Kind == bkEllipsis || button->Kind == bkDown) {
      Canvas->PopClip();
      return;
    }
  }
  // A disabled shape is drawn twice for an engraved look: a light copy one pixel down and right,
  // then the grey one over it. In other states it is drawn once, moved by shift.
  auto twice = [&](auto draw) {
    if (disabled) {
      draw(1, clBtnHighlight);
      draw(0, clBtnShadow);
    } else {
      draw(shift, TextColor);
    }
  };
  switch (button->Kind) {
    case bkEllipsis: {
      // Three square dots with gaps of two pixels: above 11 pixels of button width they are 2 wide
      // and take 3 * 2 + 4 = 10 pixels, otherwise 1 wide and 7 pixels in all.
      const Integer s = button->Bounds.Width() > 11 ? 2 : 1;
      const Integer w = 3 * s + 4;
      Integer x = R.Left + (R.Width() - w) / 2, y = R.Top + (R.Height() - s) / 2;
      // The dots move when pressed only if they still fit in R afterwards; in a tight button they
      // stay put rather than lose their edge to the clip.
      if (Offset && x + w + 1 <= R.Right && y + s + 1 <= R.Bottom) {
        ++x;
        ++y;
      }
      twice([&](Integer d, TColor c) {
        // The shift is already in x and y, so d is cleared to avoid applying it twice.
        if (Offset && !disabled) d = 0;
        for (Integer i = 0; i < 3; ++i) FillRectColor(Canvas, TRect(x + d + i * (s + 2), y + d, x + d + i * (s + 2) + s, y + d + s), c);
      });
      break;
    }
    case bkDown:
      twice([&](Integer d, TColor c) {
        PainterClassForKind(false, lfStandard)->PaintArrow(Canvas, RectShifted(R, d, d), adDown, c);
      });
      break;
    case bkGlyph:
      if (IsGlyphUsable(button->Glyph)) {
        // The glyph's place is at most the rectangle's size: a larger glyph shows its top-left.
        const Integer w = std::min(button->Glyph->GetWidth(), R.Width());
        const Integer h = std::min(button->Glyph->GetHeight(), R.Height());
        // Centred on the content: 16 pixels of room and a glyph 10 wide give 3 pixels on the left,
        // or 4 when pressed.
        Integer x = R.Left + (R.Width() - w) / 2 + shift;
        Integer y = R.Top + (R.Height() - h) / 2 + shift;
        DrawGlyphOn(Canvas, x, y, button->Glyph, !disabled, clNone);
      }
      break;
    case bkText: {
      Canvas->AssignFont(Font);
      PrepareCanvasFont(Canvas);
      // A clear brush keeps the text output from filling its cells over the button's background.
      Canvas->CurrentBrush()->SetStyle(bsClear);
      TRect t(R.Left + 1, R.Top + (Inplace ? 0 : 1), R.Right - 2, R.Bottom - (Inplace ? 0 : 1));
      // A pressed or selected hot-flat button has changed its background, so its caption follows
      // the colour the border step chose. Otherwise the button's own colour counts, and clDefault
      // there means the editor's text colour.
      TColor color = button->ButtonStyle == btsHotFlat && (button->State == ebsPressed || button->State == ebsSelected)
                         ? TextColor
                         : (button->TextColor == clDefault ? this->TextColor : button->TextColor);
      const Integer kHorz[] = {ktfAlignLeft, ktfAlignRight, ktfAlignHCenter};
      const Integer flags = 2656 | kHorz[button->ContentAlignment];
      if (disabled) {
        Canvas->CurrentFont()->SetColor(clBtnHighlight);
        Canvas->PaintText(button->Caption, RectShifted(t, 1, 1), flags);
        color = clBtnShadow;
      }
      Canvas->CurrentFont()->SetColor(color);
      // The disabled caption stays unshifted, one pixel up and left of the light copy drawn before
      // it.
      Canvas->PaintText(button->Caption, RectShifted(t, disabled ? 0 : shift, disabled ? 0 : shift), flags);
      break;
    }
  }
  Canvas->PopClip();
}

// ---- Repainting ----------------------------------------------------------------------------

TkvRegion* TkvCustomEditViewInfo::ChangedArea(TkvContainerViewInfo* Older) {
  TkvRegion* region = TkvContainerViewInfo::ChangedArea(Older);
  auto* older = dynamic_cast<TkvCustomEditViewInfo*>(Older);
  bool sameFrame = older && older->BorderStyle == BorderStyle && older->NativeState == NativeState &&
                   older->ButtonCount() == ButtonCount() &&
                   (older->BorderColor == BorderColor || BorderStyle == cbsNone);
  if (sameFrame) {
    for (Integer i = 0; i < ButtonCount(); ++i) region->CombineWith(Buttons[i]->GetUpdateRegion(older->Buttons[i].get()), roAdd);
  } else if (!Empty(Bounds)) {
    region->CombineWith(new TkvRegion(Bounds), roAdd);
  }
  return region;
}

// Invalidates in the window what differs from Older and returns whether anything did. Without an
// older view everything outside the inner area is invalidated, yet the result is false, as there
// was nothing to compare with. A control without a handle has no window to invalidate.
bool TkvCustomEditViewInfo::RepaintDifference(TWinControl* Control, const TRect& Inner, TkvCustomEditViewInfo* Older) {
  if (!Control || !Control->HandleAllocated()) return false;
  const TRect r = Bounds;
  TRect keep;
  if (!Older) {
    RectIntersection(Inner, ClientRect, keep);
    InvalidateRectOutside(Control->GetHandle(), r, keep, HasBackground);
    return false;
  }
  bool changed = false;
  if (Older->NativeState != NativeState || Older->BackgroundColor != BackgroundColor ||
      Older->ButtonCount() != ButtonCount() || (RepaintsOnStateChange() && Older->ContainerState != ContainerState)) {
    changed = true;
    // These changes affect everything around the inner control, so only its part within ClientRect
    // is spared.
    RectIntersection(Inner, ClientRect, keep);
  } else if ((BorderStyle != cbsNone && Older->BorderColor != BorderColor) || Older->BorderStyle != BorderStyle) {
    changed = true;
    // If only the border differs, everything within BorderRect is still valid. With Bounds 0..100
    // and BorderRect 2..98, just the two-pixel rim is repainted.
    keep = BorderRect;
  }
  if (changed && !Empty(r) && r != keep) InvalidateRectOutside(Control->GetHandle(), r, keep, Older->HasBackground);
  // Buttons can be compared in pairs only if the counts agree. Repaint stands before the || on
  // purpose: the other way round, a change found earlier would skip the call and leave the
  // remaining buttons stale.
  if (Older->ButtonCount() == ButtonCount())
    for (Integer i = 0; i < ButtonCount(); ++i)
      changed = Buttons[i]->Repaint(Control, Older->Buttons[i].get(), TPoint{0, 0}) || changed;
  return changed;
}
