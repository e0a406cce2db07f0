#pragma once
// The routines every part of the bars shares (sources: qzBarRoutines.cpp, qzBarDrawing.cpp,
// qzBarGlyphs.cpp, qzBarUnit.cpp).

#include "toolkit/bars/qzBarCanvas.h"

class TkvObjectLink;
class TqzBarFlatPainter;
class TqzBarItemControl;

// ---- Unit routines ---------------------------------------------------------------------------

enum TqzBarSoundKind { bskMenuPopup, bskMenuCommand, bskStop };

// The corner of a drop-down window that carries its size grip.
enum TqzGripCorner { gcTopLeft, gcTopRight, gcBottomLeft, gcBottomRight };
TAVREN_ENUM_INFO(TqzGripCorner, gcTopLeft, gcTopRight, gcBottomLeft, gcBottomRight);

// Lookups between components, controls, windows and forms.
TWinControl* OwnerWinControlOf(TComponent* AComponent);
TWinControl* FindParentWinControlOfChild(HWND AWnd);
TWinControl* ControlOfWindowChain(HWND AWnd);
// The last form found going up from the control's window; the walk stops at a top-level window
// or at a form of the kind (0 none, 1 an MDI child, 2 any form).
TCustomForm* FormAboveControl(TWinControl* AControl, Integer AFormKind);
TCustomForm* FormOfComponent(TComponent* AComponent);
bool IsControlInside(TWinControl* AContainer, TControl* AControl);
// The popup window the control lies in (its top window, when that is a toolkit popup other than
// the control itself); with AFollowParentBars the walk goes on from a sub-menu to its parent bar.
TWinControl* FindHostPopupWindow(TWinControl* AControl, bool AFollowParentBars);
TCustomForm* ActiveFormOfBars();
bool IsControlFormActive(TWinControl* AControl);
bool IsMDIChildForm(TWinControl* AControl);
bool IsMDIFrameForm(TWinControl* AControl);
HWND GetActiveMDIChildWindow();
bool IsLoadingAsAncestor(TComponent* AComponent);
bool IsControlWindowVisible(TWinControl* AControl);
bool IsWindowEnabledUpChain(HWND AWnd);
bool IsFocusOrChildOfFocus(HWND AWnd);
bool IsWindowDescendantOf(HWND AWnd, HWND AAncestor);
HWND FindWindowAtScreenPoint(const TPoint& P);
bool IsOtherProcessWindow(HWND AWnd);
void CancelModeOfActiveForm();
void ActivateTopLevelWindow(HWND AWnd);

// Text, keys, mouse and sounds.
TShortCut ShortCutFromCharKey(Word ACharCode, LPARAM AKeyData);
String ShortCutHintSuffix(TShortCut AShortCut);
// The 1-based position of the last accelerator character of the caption, 0 when none; "&&" is a
// literal "&". With ARemoveMarkers the markers are taken out of the caption.
Integer AccelCharIndex(String& ACaption, bool ARemoveMarkers);
String StripAccelChars(const String& ACaption);
bool IsKeyTipChar(Word AKey);
bool IsButtonDownMessage(UINT AMsg);
bool IsMouseButtonDown(Integer AButtonKey, Integer ASwappedButtonKey);
bool IsPrimaryMouseButtonDown();
bool IsSecondaryMouseButtonDown();
void PlayBarSound(TqzBarSoundKind ASound);
void StopBarSound();
void DispatchPendingMouseMessages();
void DispatchPendingPaints();
bool DiscardPendingCharMessages(HWND AWnd);
Integer ShowAppMessageBox(const String& AText, Integer AFlags);
void EnumNamesToStringArray(const TTypeInfo* ATypeInfo, std::vector<String>& ANames);
void SetElementNamesToArray(const TTypeInfo* ASetTypeInfo, std::vector<String>& ANames);
String PathSeparatorText(bool ARegistry);
Integer BoolToTwo(bool AValue);
Integer ScaleByScreenDPI(Integer AValue, Integer ABaseDPI);
void EnsureMinWidth(Integer& AWidth, Integer AMinWidth);
TBitmap* CreateNotifyingBitmap(TNotifyEvent AOnChange);
// Clears the variable before the object goes, so that nothing reached while it is being freed
// finds it there.
template <class T>
void FreeThenNil(T*& AObject) {
  T* object = AObject;
  AObject = nullptr;
  delete object;
}
// Clears the variable, then releases the link.
void ReleaseObjectLinkVar(TkvObjectLink*& ALink);

// Windows, timers and GDI objects.
void SetWindowZOrder(HWND AWnd, HWND AInsertAfter, bool AActivate, UINT AExtraFlags);
void SetWindowAlphaBlend(HWND AWnd, Byte AAlpha);
void ClearWindowHandle(HWND& AWnd, bool ADestroy);
bool KillTimerAndClear(HWND AWnd, UINT_PTR& ATimerID);
// The hint timer of the managers (show, then hide) and the 400 ms quick-reshow timer.
bool KillHintTimer();
bool KillRecentHintTimer();
template <class H>
void FreeGDIHandle(H& AObject) {
  if (AObject) DeleteObject(AObject);
  AObject = nullptr;
}
void SelectBackAndDelete(HDC DC, HGDIOBJ APrevious);

// Drawing.
void FillPolygonWithColors(HDC DC, const POINT* APoints, Integer ALastIndex, TColor AFillColor, TColor APenColor);
Integer BackupClipRegion(HDC DC, HRGN& ARegion, bool& AExisted);
void RestoreClipRegionBackup(HDC DC, HRGN& ARegion, bool AExisted);
void AddRectToClip(HDC DC, const TRect& R);
// Keeps the band between the frame rectangle and the content rectangle out of the canvas's later
// painting.
void ExcludeFrameBandFromClip(TkvCanvas* ACanvas, const TRect& AFrame, const TRect& AContent);
// FillRect and FrameRect over a rectangle of ours; a brush code fills alike.
void FillWith(HDC DC, const TRect& R, HBRUSH ABrush);
void FrameWith(HDC DC, const TRect& R, HBRUSH ABrush);
void FillAreaSolidOrTiled(HDC DC, const TRect& R, const TRect& AOrigin, TBitmap* ABitmap, TColor AColor,
                          HBRUSH ABrush);
// Tiles the bitmap over R; AOrigin is the same area in the coordinates of the tiling, whose first
// copy sits at (0, 0).
void TileBitmap(HDC DC, const TRect& R, const TRect& AOrigin, TBitmap* ABitmap);
// Moves the DC's window origin by the control's offset inside the form's window, and R by the same
// amount, so that what is drawn in the form's coordinates lands on the control; RestoreWindowOrg
// puts the previous origin back.
void OffsetDCToPlaceOrigin(TCustomForm* AForm, TControl* AControl, HDC DC, TPoint& APrevOrigin, TRect& R);
void RestoreWindowOrg(HDC DC, const TPoint& APrevOrigin);
void RefreshScreenBitsPerPixel();
Integer ScreenBitsPerPixel();
void RebuildCheckerBrush();
// The pattern brush of half-tone areas (checks of clBtnFace and clBtnHighlight).
HBRUSH CheckerboardBrush();
// The colour a brush or a system-colour brush code (the index plus 1) fills with; ADefault when
// the brush cannot be read.
TColor BrushColor(HBRUSH ABrush, TColor ADefault);
void BlendAreaWithBtnFace(HDC DC, const TRect& R);
void FrameWithHighlightColor(HDC DC, const TRect& R);
void DrawDoubleSysColorFrame(HDC DC, const TRect& R, Integer ASysColorIndex);
void DrawDoubleFocusRect(HDC DC, const TRect& R);
void WorkAreaAtPoint(const TPoint& P, TRect& AWorkArea);
// A drop arrow: direction 1 points down, any other direction right.
void DrawItemArrowSized(HDC DC, const TRect& R, Integer ADirection, TColor AColor, bool AEnabled, bool ASelected,
                        bool AFlat, Integer ASize);
void DrawItemArrowInRect(HDC DC, const TRect& R, Integer ADirection, TColor AColor, bool AEnabled, bool ASelected,
                         bool AFlat);
void DrawMaskedSizeGrip(HDC DC, const TRect& R);
// The bitmap over R through the shared glyph drawer, without a transparent colour: as it stands
// in the alternate mode, disabled otherwise.
void DrawBarGlyph(HDC DC, const TRect& R, TBitmap* AGlyph, bool AAlternateMode);
// An item's glyph (or its image of the list) at AGlyphRect over ABackground through the shared
// glyph drawer. For an item control of a manager that caches glyphs, the rendering over a solid
// brush is kept in the control and reused while mode, picture and geometry match; the drawer's
// hook does not take part in such a rendering.
void DrawItemGlyph(TqzBarItemControl* AControl, HDC DC, const TRect& AGlyphRect, const TRect& ABackground,
                   HBRUSH ABrush, TkvGlyphDrawMode AMode, bool AUseGlyphTransparency, TColor ABkColor, bool ASmooth,
                   TCustomImageList* AList, Integer AIndex, TBitmap* AGlyph);
void DrawItemGlyphNoCache(HDC DC, const TRect& AGlyphRect, const TRect& ABackground, HBRUSH ABrush,
                          TkvGlyphDrawMode AMode, bool AUseGlyphTransparency, TColor ABkColor, bool ASmooth,
                          TCustomImageList* AList, Integer AIndex, TBitmap* AGlyph);
// The toolbar theme's fill colour; clBtnFace when the theme does not answer.
TColor ToolbarThemeColor();
HFONT CreateSmallCaptionFont(TFont* AFont, bool AKeepSystemFont);
void AssignBarFont(TFont* ASource, TFont* ATarget, bool AUseIconTitleHeight);

// The shared canvas: made on first use; after the unit has ended, only an existing one answers.
TqzBarCanvas* BarCanvasInstance();
// The flat painter, made on first use, that other looks borrow operations from.
TqzBarFlatPainter* FlatPainterInstance();

// Unit start and end.
bool IsBarUnitFinalized();
void qzBarStart();
void qzBarEnd();
