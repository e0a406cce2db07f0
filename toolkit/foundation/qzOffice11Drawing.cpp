/*
 * Mixes colours and paints the fills, gradients, grips and arrows of the look. Colours are first
 * resolved from system identifiers to RGB channels, computed as integers and packed again. Plain
 * gradients go to the platform's gradient function once qzOffice11Start has bound it, and are
 * otherwise drawn as solid bands; split gradients are always drawn line by line. Default brushes,
 * arrow colours and the split percentage come from the shared table, so that table must be loaded
 * and referenced before the painting that relies on it.
 */
#include <algorithm>

#include "gdi/Blits.h"
#include "gdi/DeviceContexts.h"
#include "gdi/Drawing.h"
#include "gdi/GdiObjects.h"
#include "gdi/Modules.h"
#include "gdi/SysColors.h"
#include "rtl/Math.h"
#include "toolkit/foundation/qzOffice11.h"
#include "user/Painting.h"
#include "vcl/Graphics.h"

namespace {

using TGradientFill = decltype(&::GradientFill);
HMODULE imageLibrary = nullptr;
// Null before qzOffice11Start, after qzOffice11End, or when the library lacks the function;
// PaintGradientRect then paints bands itself.
TGradientFill gradientFill = nullptr;

// Channels are signed Integers so that differences between two colours can be negative.
struct TChannels {
  Integer R, G, B;
};

TChannels ChannelsOf(TColor C) {
  COLORREF c = ColorToRGB(C);
  return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

TColor ChannelsColor(Integer R, Integer G, Integer B) {
  return RGB(static_cast<BYTE>(R), static_cast<BYTE>(G), static_cast<BYTE>(B));
}

Integer ClampLevel(Integer Value) { return std::clamp(Value, 0, 255); }

// One band of the axis: [From, To) along it, the whole extent across it.
TRect BandRect(const TRect& Rect, bool Horizontal, Integer From, Integer To) {
  return Horizontal ? TRect{From, Rect.Top, To, Rect.Bottom} : TRect{Rect.Left, From, Rect.Right, To};
}

}  // namespace

// ---- Colour arithmetic --------------------------------------------------------------------

TColor NearestScreenColor(TColor C) {
  HDC dc = GetDC(nullptr);
  COLORREF result = GetNearestColor(dc, ColorToRGB(C));
  ReleaseDC(nullptr, dc);
  return result;
}

// P is the share of C1 in percent, the rest comes from C2. Both products are rounded separately,
// so the clamp matters even within 0..100: 255 mixed with 255 at 50 gives 128 + 128 = 256, which
// becomes 255.
TColor ColorMix(TColor C1, TColor C2, Integer P) {
  TChannels a = ChannelsOf(C1), b = ChannelsOf(C2);
  // A percentage outside 0..100 can push a channel below 0 as well as above 255.
  auto mix = [P](Integer x, Integer y) { return ClampLevel(MulDiv(x, P, 100) + MulDiv(y, 100 - P, 100)); };
  return NearestScreenColor(ChannelsColor(mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B)));
}

// Adds weighted shares of the face, highlight and window colours; weights may be negative. With
// -15, 29 and 86, channels 240, 0 and 255 give -36 + 0 + 219 = 183. On a pure black or white face
// the plain highlight colour is returned, since a mixture would lose the contrast. The result is
// not matched to the screen; callers that need that wrap it in NearestScreenColor.
TColor SystemLightColor(Integer PFace, Integer PHilite, Integer PWindow) {
  if (HighContrastBlackFace() || HighContrastWhiteFace()) return ColorToRGB(clHighlight);
  TChannels f = ChannelsOf(clBtnFace), h = ChannelsOf(clHighlight), w = ChannelsOf(clWindow);
  auto mix = [&](Integer x, Integer y, Integer z) {
    return ClampLevel(MulDiv(x, PFace, 100) + MulDiv(y, PHilite, 100) + MulDiv(z, PWindow, 100));
  };
  return ChannelsColor(mix(f.R, h.R, w.R), mix(f.G, h.G, w.G), mix(f.B, h.B, w.B));
}

// P may exceed 100 to brighten: a channel of 200 becomes 100 at 50 percent, and at 150 percent its
// 300 is clamped to 255.
TColor ColorScaled(TColor C, Integer P) {
  TChannels c = ChannelsOf(C);
  auto scale = [P](Integer x) { return ClampLevel(static_cast<Integer>(Round(P * x / 100.0L))); };
  return ChannelsColor(scale(c.R), scale(c.G), scale(c.B));
}

// Scales the distance from white: P of 100 keeps the colour and 0 gives white. At 50, a channel of
// 55 lies 200 below white and becomes 155.
TColor ColorWhitened(TColor C, Integer P) {
  TChannels c = ChannelsOf(C);
  auto whiten = [P](Integer x) { return ClampLevel(255 - static_cast<Integer>(Round(P / 100.0L * (255 - x)))); };
  return ChannelsColor(whiten(c.R), whiten(c.G), whiten(c.B));
}

TColor NavPaneCaptionColor(bool Light) {
  TChannels c = ChannelsOf(clBtnFace);
  // The light tone squeezes 0..255 into 128..255, the other lifts only the dark end, into 4..255.
  // A face channel of 240 gives 247 and 241.
  auto tone = [Light](Integer x) { return Light ? x * 127 / 255 + 128 : (x - x * 4 / 255 + 4) & 0xFF; };
  return NearestScreenColor(ChannelsColor(tone(c.R), tone(c.G), tone(c.B)));
}

bool HighContrastBlackFace() { return ColorToRGB(clBtnFace) == 0; }
bool HighContrastWhiteFace() { return ColorToRGB(clBtnFace) == 0xFFFFFF; }
bool BlackFaceColoredText() { return HighContrastBlackFace() && ColorToRGB(clBtnText) != 0xFFFFFF; }

// ---- Gradients and fills ------------------------------------------------------------------

void SolidFillRect(HDC DC, const TRect& Rect, TColor Color) {
  // The DC's own brush colour: gradients fill a band at a time, and a brush object per band
  // costs more than the band's pixels.
  const COLORREF previous = SetDCBrushColor(DC, ColorToRGB(Color));
  FillRect(DC, &Rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  // The DC belongs to the caller, so its brush colour is put back.
  SetDCBrushColor(DC, previous);
}

void SolidFrameRect(HDC DC, const TRect& Rect, TColor Color) {
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color));
  FrameRect(DC, &Rect, brush);
  DeleteObject(brush);
}

// The first colour sits at the left or top edge, the second at the right or bottom. Equal colours
// take the cheaper solid fill.
void PaintGradientRect(HDC DC, const TRect& Rect, TColor Color1, TColor Color2, bool Horizontal) {
  if (ColorToRGB(Color1) == ColorToRGB(Color2)) {
    SolidFillRect(DC, Rect, Color1);
    return;
  }
  TChannels a = ChannelsOf(Color1), b = ChannelsOf(Color2);
  if (gradientFill) {
    TRIVERTEX vertices[2];
    // Vertex channels are 16 bits wide, so the 8-bit level goes into the high byte: 255 becomes
    // 0xFF00.
    vertices[0] = {Rect.Left, Rect.Top, static_cast<COLOR16>(a.R << 8), static_cast<COLOR16>(a.G << 8),
                   static_cast<COLOR16>(a.B << 8), 0};
    vertices[1] = {Rect.Right, Rect.Bottom, static_cast<COLOR16>(b.R << 8), static_cast<COLOR16>(b.G << 8),
                   static_cast<COLOR16>(b.B << 8), 0};
    GRADIENT_RECT mesh{0, 1};
    gradientFill(DC, vertices, 2, &mesh, 1, Horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
    return;
  }
  Integer start = Horizontal ? Rect.Left : Rect.Top;
  Integer far = Horizontal ? Rect.Right : Rect.Bottom;
  Integer size = far - start;
  if (size <= 0) return;
  // At most 256 bands, since a channel has no more levels than that; a shorter extent gets one
  // band per pixel.
  Integer bands = std::min(size, 256);
  Integer from = start;
  for (Integer i = 0; i < bands && from < far; ++i) {
    // Each band starts where the previous one ended, so rounding leaves neither gaps nor overlaps.
    // For 1000 pixels the bands end at 4, 8, 12 and so on, and the last exactly at 1000.
    Integer to = std::min(start + MulDiv(i + 1, size, bands), far);
    if (to <= from) continue;
    // Dividing by bands - 1 makes the first band exactly Color1 and the last exactly Color2; a
    // single band would make that divisor zero.
    TColor color = bands == 1 ? Color1
                              : ChannelsColor(a.R + MulDiv(i, b.R - a.R, bands - 1), a.G + MulDiv(i, b.G - a.G, bands - 1),
                                              a.B + MulDiv(i, b.B - a.B, bands - 1));
    SolidFillRect(DC, BandRect(Rect, Horizontal, from, to), color);
    from = to;
  }
}

// Computes a colour from the band scheme of PaintGradientRect without painting. Up to 256 pixels
// the band index is simply the offset of Pos; over longer extents rounding can choose a
// neighbouring band. Positions before the start take Color1, but Pos must lie before the far edge,
// or the index runs past the last band.
TColor GradientColorAt(const TRect& Rect, Integer Pos, TColor Color1, TColor Color2, bool Horizontal) {
  Integer start = Horizontal ? Rect.Left : Rect.Top;
  Integer size = (Horizontal ? Rect.Right : Rect.Bottom) - start;
  if (size <= 0) return ColorToRGB(Color1);
  Integer bands = std::min(size, 256);
  if (bands == 1) return ColorToRGB(Color1);
  Integer i = std::max(MulDiv(Pos - start + 1, bands, size) - 1, 0);
  TChannels a = ChannelsOf(Color1), b = ChannelsOf(Color2);
  return ChannelsColor(a.R + MulDiv(i, b.R - a.R, bands - 1), a.G + MulDiv(i, b.G - a.G, bands - 1),
                       a.B + MulDiv(i, b.B - a.B, bands - 1));
}

// Paints two linear ramps that meet in a middle colour, whose place between the ends is set by the
// split percentage; 100 would be the exact midpoint. With ends 200 and 100 and 75 percent, the
// middle is 200 - 38 = 162.
void PaintSplitGradient(HDC DC, const TRect& Rect, TColor Color1, TColor Color2, bool Horizontal) {
  if (ColorToRGB(Color1) == ColorToRGB(Color2)) {
    SolidFillRect(DC, Rect, Color1);
    return;
  }
  Integer start = Horizontal ? Rect.Left : Rect.Top;
  Integer far = Horizontal ? Rect.Right : Rect.Bottom;
  Integer n = far - start;
  if (n <= 0) return;
  Integer h = n / 2;
  Integer p = Office11SplitPercent();
  TChannels c1 = ChannelsOf(Color1), c2 = ChannelsOf(Color2);
  Integer c1s[3] = {c1.R, c1.G, c1.B}, c2s[3] = {c2.R, c2.G, c2.B};
  Integer m[3], e[3], s[3];
  for (Integer k = 0; k < 3; ++k) {
    m[k] = c1s[k] - MulDiv(c1s[k] - c2s[k], p, 200);
    // With one pixel there is no half to spread over (h = 0): that pixel takes the middle colour.
    e[k] = h > 0 ? c1s[k] - MulDiv(c1s[k] - m[k], n, h) : m[k];
    s[k] = h > 0 ? c2s[k] + MulDiv(m[k] - c2s[k], n, h) : m[k];
  }
  // Bands outside the clip box would be cut away whole: menus fill their background a sliver at a
  // time, and each sliver would otherwise fill every band of the gradient.
  Integer first = 0, last = n;
  RECT clip;
  const int clipKind = GetClipBox(DC, &clip);
  if (clipKind == NULLREGION) return;
  if (clipKind != ERROR) {
    first = std::clamp((Horizontal ? clip.Left : clip.Top) - start, 0, n);
    last = std::clamp((Horizontal ? clip.Right : clip.Bottom) - start, 0, n);
  }
  // With n of 1 only the middle branch runs, so the division by n - 1 is never reached.
  for (Integer i = first; i < last; ++i) {
    Integer ch[3];
    for (Integer k = 0; k < 3; ++k) {
      if (i < h)
        ch[k] = c1s[k] + MulDiv(i, e[k] - c1s[k], n - 1);
      else if (i == h)
        ch[k] = m[k];
      else
        ch[k] = s[k] + MulDiv(i, c2s[k] - s[k], n - 1);
      ch[k] &= 0xFF;
    }
    SolidFillRect(DC, BandRect(Rect, Horizontal, start + i, start + i + 1), ChannelsColor(ch[0], ch[1], ch[2]));
  }
}

// ---- Glyphs -------------------------------------------------------------------------------

void Office11FrameSelection(HDC DC, const TRect& Rect) {
  if (HighContrastBlackFace())
    SolidFrameRect(DC, Rect, clHighlightText);
  else
    FrameRect(DC, &Rect, Office11Brush(5));
}

void Office11PaintGripDots(HDC DC, const TRect& Rect, bool Column, HBRUSH Brush1, HBRUSH Brush2) {
  if (!Brush1) Brush1 = Office11Brush(0);
  if (!Brush2) Brush2 = Office11Brush(1);
  Integer across = Column ? Rect.Bottom - Rect.Top : Rect.Right - Rect.Left;
  Integer r = across % 4;
  Integer shift = r < 2 ? r : r / 2;
  TRect cell = Column ? TRect{Rect.Left + shift, Rect.Top, Rect.Left + shift + 4, Rect.Top + 4}
                      : TRect{Rect.Left, Rect.Top + shift, Rect.Left + 4, Rect.Top + shift + 4};
  // Brush2 goes first and Brush1 covers it one pixel up and to the left, which leaves Brush2
  // visible as an edge at the lower right. The test comes last, so one dot is painted even in a
  // rectangle shorter than a cell; a strip 12 pixels long gets three.
  do {
    TRect dot{cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
    FillRect(DC, &dot, Brush2);
    TRect light{dot.Left - 1, dot.Top - 1, dot.Right - 1, dot.Bottom - 1};
    FillRect(DC, &light, Brush1);
    if (Column) {
      cell.Top += 4;
      cell.Bottom += 4;
    } else {
      cell.Left += 4;
      cell.Right += 4;
    }
  } while (Column ? cell.Bottom <= Rect.Bottom : cell.Right <= Rect.Right);
}

void Office11PaintSizeGrip(HDC DC, const TRect& Rect, TColor Color1, TColor Color2) {
  // A brush left null makes Office11PaintGripDots use the table's brush, which must not be deleted
  // here; only brushes created here are.
  HBRUSH brush1 = Color1 == clDefault ? nullptr : CreateSolidBrush(ColorToRGB(Color1));
  HBRUSH brush2 = Color2 == clDefault ? nullptr : CreateSolidBrush(ColorToRGB(Color2));
  TRect strip{Rect.Right - 12, Rect.Bottom - 3, Rect.Right, Rect.Bottom};
  // Each row moves up 4 pixels and loses 4 on the left, giving 3, 2 and 1 dots: a triangle in the
  // lower right corner.
  for (Integer row = 0; row < 3; ++row) {
    Office11PaintGripDots(DC, strip, false, brush1, brush2);
    strip.Left += 4;
    strip.Top -= 4;
    strip.Bottom -= 4;
  }
  if (brush1) DeleteObject(brush1);
  if (brush2) DeleteObject(brush2);
}

// Derives the arrow size from the width for a down arrow, otherwise from the height, with 3 as the
// minimum. A width of 21 leaves 13 and gives 6 + 1 = 7. The two flags change places in the call
// below, and the compiler would not notice a mix-up.
void Office11PaintItemArrow(HDC DC, const TRect& Rect, bool Down, bool Enabled, bool Selected) {
  Integer d = Down ? Rect.Right - Rect.Left - 8 : Rect.Bottom - Rect.Top - 6;
  Integer size = (d - 1) / 2 + (d % 2 != 0 ? 1 : 0);
  Office11PaintArrowSized(DC, Rect, Down, std::max(size, 3), Selected, Enabled);
}

// Size is the depth of the arrow and 2 * Size - 1 its base, so the sides run at 45 degrees to a
// one-pixel tip. Size 3 pointing down in a 20 by 20 rectangle gives (7, 8), (11, 8) and (9, 10).
// The disabled colour takes precedence over the selected one.
void Office11PaintArrowSized(HDC DC, const TRect& Rect, bool Down, Integer Size, bool Selected, bool Enabled) {
  TColor color = !Enabled                                ? Office11Color(52)
                 : Selected && HighContrastWhiteFace()   ? clWhite
                                                         : Office11Color(51);
  POINT points[3];
  if (Down) {
    Integer x = (Rect.Left + Rect.Right - (2 * Size - 1)) / 2;
    Integer y = (Rect.Top + Rect.Bottom - Size) / 2;
    points[0] = {x, y};
    points[1] = {x + 2 * Size - 2, y};
    points[2] = {x + Size - 1, y + Size - 1};
  } else {
    Integer x = (Rect.Left + Rect.Right - Size) / 2;
    Integer y = (Rect.Top + Rect.Bottom - (2 * Size - 1)) / 2;
    points[0] = {x, y};
    points[1] = {x, y + 2 * Size - 2};
    points[2] = {x + Size - 1, y + Size - 1};
  }
  COLORREF rgb = ColorToRGB(color);
  HPEN pen = CreatePen(PS_SOLID, 1, rgb);
  HBRUSH brush = CreateSolidBrush(rgb);
  HGDIOBJ oldPen = SelectObject(DC, pen);
  HGDIOBJ oldBrush = SelectObject(DC, brush);
  Polygon(DC, points, 3);
  // The old objects go back first, because a pen or brush must not be deleted while selected into
  // a DC.
  SelectObject(DC, oldPen);
  SelectObject(DC, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void qzOffice11Start() {
  imageLibrary = LoadLibrary("msimg32.dll");
  if (imageLibrary) gradientFill = reinterpret_cast<TGradientFill>(GetProcAddress(imageLibrary, "GradientFill"));
}

// The function pointer must be cleared along with the library, as it points into it; later
// gradients then use bands.
void qzOffice11End() {
  if (imageLibrary) FreeLibrary(imageLibrary);
  imageLibrary = nullptr;
  gradientFill = nullptr;
}
