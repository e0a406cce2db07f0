// The hyperlink edit: its Properties, link style and look, starting the link, the hand cursor of
// single-click mode, and the unit's registrations.

#include "toolkit/editors/kvHyperLinkEdit.h"

#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/foundation/kvGeometry.h"
#include "user/Cursors.h"
#include "user/Shell.h"
#include "vcl/Forms.h"

// Turns a text editor into a link that opens on its start key, a double click or, in single-click
// mode, a plain click. The Properties hold the colour, prefix and click settings; the view data
// copies the colour and click mode into the view info at each computation, while the style reads
// the colour from the editor's effective Properties. Key and mouse handlers end in StartLink,
// which either hands over to OnStartClick handlers or builds the link and passes it to the shell.
// Start and End calls are counted and must pair up, since registration happens on the first and is
// undone on the last.
TAVREN_CLASS_IMPL(TkvHyperLinkEditViewInfo)
TAVREN_CLASS_IMPL(TkvHyperLinkEditViewData)
TAVREN_CLASS_IMPL(TkvCustomHyperLinkEditProperties)
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvHyperLinkEditProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(AssignedValues), PROPERTY(AutoComplete).Stored(false), PROPERTY(AutoSelect).Default(false),
    PROPERTY(ClearKey).Default(0), PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName),
    PROPERTY(IncrementalSearch).Default(true), PROPERTY(LinkColor).Default(clBlue), PROPERTY(LookupItems),
    PROPERTY(LookupItemsSorted).Default(false), PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(),
    PROPERTY(StartKey).Default(16397), PROPERTY(SingleClick).Default(false),
    PROPERTY(UseLeftAlignmentOnEditing).Stored<&TkvCustomEditProperties::IsUseLeftAlignmentOnEditingStored>(),
    PROPERTY(UsePrefix).Default(upAlways), PROPERTY(ValidateOnEnter).Default(false), PROPERTY(OnChange),
    PROPERTY(OnEditValueChanged), PROPERTY(OnStartClick), PROPERTY(OnValidate))
TAVREN_CLASS_IMPL(TkvHyperLinkStyle)
TAVREN_CLASS_IMPL(TkvCustomHyperLinkEdit)
TAVREN_CLASS_IMPL_PUBLISHED(TkvHyperLinkEdit, PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(),
                            PROPERTY(ParentBiDiMode).Default(true), PROPERTY(AutoSize).Default(true), PROPERTY(BeepOnEnter).Default(true),
                            PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(Properties, GetHyperLinkEditProperties, SetHyperLinkEditProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY_AS(Text, GetText, SetText), PROPERTY(OnEditing),
                            // No drag-and-drop events; the drag settings and docking events stay.
                            UNPUBLISHED(OnDragDrop), UNPUBLISHED(OnDragOver), UNPUBLISHED(OnEndDrag),
                            UNPUBLISHED(OnStartDrag), UNPUBLISHED(OnMouseEnter), UNPUBLISHED(OnMouseLeave))
TAVREN_CLASS_IMPL(TkvFilterHyperLinkEditHelper)

// ---- Look --------------------------------------------------------------------------------------

void TkvHyperLinkEditViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  TkvCustomTextEditViewInfo::CopyFrom(Other);
  // A source of another view info type copies only the inherited part, so the link fields here
  // keep their earlier values.
  if (auto* other = dynamic_cast<TkvHyperLinkEditViewInfo*>(Other)) {
    LinkLook = other->LinkLook;
    LinkColor = other->LinkColor;
    SingleClick = other->SingleClick;
  }
}

bool TkvHyperLinkEditViewInfo::IsHotTrack() const { return HotTrack != 0 || ButtonCount() > 0 || SingleClick; }

bool TkvHyperLinkEditViewInfo::IsHotTrack(const TPoint& P) const {
  // Stricter than the overload without a point: a view that only has buttons tracks the mouse
  // there, yet here it answers true only while P is on a button.
  return PointOnButton(P) || ((HotTrack != 0 || SingleClick) && RectHoldsPoint(Bounds, P));
}

void TkvHyperLinkEditViewInfo::PrepareCanvasFont(TkvCanvas* Canvas) {
  // The inherited call comes first because it prepares the font that the link look then alters; in
  // the other order it could undo the underline and colour.
  TkvCustomTextEditViewInfo::PrepareCanvasFont(Canvas);
  if (!LinkLook) return;
  TFont* font = Canvas->GetCanvas()->GetFont();
  TFontStyles style = font->GetStyle();
  style.Include(fsUnderline);
  font->SetStyle(style);
  // Selected text keeps TextColor, the colour meant for the current state, instead of the link
  // colour.
  font->SetColor(Selected ? TextColor : LinkColor);
}

void TkvHyperLinkEditViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& Bounds, const TPoint& P, Integer Button,
                                               TShiftState Shift, TkvCustomEditViewInfo* ViewInfo, bool IsMouseEvent) {
  TkvCustomTextEditViewData::ComputeViewInfo(Canvas, Bounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  auto* info = dynamic_cast<TkvHyperLinkEditViewInfo*>(ViewInfo);
  auto* properties = dynamic_cast<TkvCustomHyperLinkEditProperties*>(Properties);
  if (!info || !properties) return;
  // With an editor present its TkvHyperLinkStyle supplies underline and colour, so the view adds
  // them itself only when Edit is null.
  info->LinkLook = !Edit;
  info->LinkColor = properties->GetLinkColor();
  info->SingleClick = properties->GetSingleClick();
}

TColor TkvHyperLinkStyle::ResolveTextColor() {
  // With direct access the inherited colour wins and LinkColor is not consulted.
  if (GetDirectAccess()) return TkvEditStyle::ResolveTextColor();
  auto* editor = dynamic_cast<TkvCustomEdit*>(OwningContainer());
  auto* properties = editor ? dynamic_cast<TkvCustomHyperLinkEditProperties*>(editor->GetEffectiveProperties()) : nullptr;
  // Without an editor, or with Properties of another kind, the fallback is the same blue that
  // FLinkColor starts with.
  return properties ? properties->GetLinkColor() : clBlue;
}

TFontStyles TkvHyperLinkStyle::ResolveTextStyle() {
  TFontStyles style = TkvEditStyle::ResolveTextStyle();
  // The underline is added to whatever the inherited style resolves to, so clearing it in the
  // style's settings has no effect.
  style.Include(fsUnderline);
  return style;
}

// ---- Properties ----------------------------------------------------------------------------

TkvCustomHyperLinkEditProperties::TkvCustomHyperLinkEditProperties(TPersistent* AOwner)
    : TkvCustomTextEditProperties(AOwner), FPrefix(ResourceStringText(skvEditLinkPrefix)) {
  // The published list declares false as the default of AutoSelect, so this call and that
  // declaration must change together.
  SetAutoSelect(false);
}

void TkvCustomHyperLinkEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomHyperLinkEditProperties*>(Source);
  // The lock holds change notices back until the whole set is copied. Each path out must unlock
  // exactly once, which is why the handler unlocks before it rethrows.
  LockChanges();
  try {
    TkvCustomTextEditProperties::Assign(Source);
    // A source that is no hyperlink Properties still passes its inherited settings on through the
    // base; the link settings then stay as they are.
    if (source) {
      SetLinkColor(source->FLinkColor);
      FPrefix = source->FPrefix;
      SetSingleClick(source->FSingleClick);
      FStartKey = source->FStartKey;
      FUsePrefix = source->FUsePrefix;
      FOnStartClick = source->FOnStartClick;
    }
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

void TkvCustomHyperLinkEditProperties::DefineProperties(TFiler* Filer) {
  TkvCustomTextEditProperties::DefineProperties(Filer);
  // A prefix left out of the stream comes back from the constructor, so the comparison here must
  // use the same resource string as the constructor.
  Filer->DefineProperty(
      "Prefix", [this](TReader* Reader) { FPrefix = Reader->ReadString(); },
      [this](TWriter* Writer) { Writer->WriteString(FPrefix); }, FPrefix != ResourceStringText(skvEditLinkPrefix));
}

// The four class overrides from here on tie these Properties to the link editor, its style and its
// views. ComputeViewInfo casts to these view and Properties types and skips the link fields when a
// cast fails, so a replacement class should derive from them.
TClass TkvCustomHyperLinkEditProperties::GetEditorClass() { return TkvHyperLinkEdit::ClassInfo(); }

TkvCustomEditStyleClass TkvCustomHyperLinkEditProperties::GetStyleClass() { return TkvHyperLinkStyle::ClassInfo(); }

TClassOf<TkvCustomEditViewInfo> TkvCustomHyperLinkEditProperties::GetViewInfoClass() {
  return TkvHyperLinkEditViewInfo::ClassInfo();
}

TClassOf<TkvCustomEditViewData> TkvCustomHyperLinkEditProperties::GetViewDataClass() {
  return TkvHyperLinkEditViewData::ClassInfo();
}

Integer TkvCustomHyperLinkEditProperties::GetSupportedFeatures() {
  Integer features = TkvCustomTextEditProperties::GetSupportedFeatures();
  // The result depends on SingleClick, so an answer obtained earlier is out of date once that
  // property changes.
  return FSingleClick ? features | 1 : features;
}

void TkvCustomHyperLinkEditProperties::CheckDisplayValue(Variant& DisplayValue, String& ErrorText, bool& Error,
                                                          TkvCustomEdit* Editor) {
  // The prefix goes on before the inherited check, so that check sees the text as it will be
  // committed. A null value becomes an empty string here and gets no prefix.
  if (FUsePrefix == upAlways) DisplayValue = Variant(AddPrefix(VarToStr(DisplayValue)));
  TkvCustomTextEditProperties::CheckDisplayValue(DisplayValue, ErrorText, Error, Editor);
}

String TkvCustomHyperLinkEditProperties::AddPrefix(const String& AText) {
  String text = Trim(AText);
  // Empty text stays empty, so a blank value never turns into a bare prefix. Adding is repeatable:
  // with prefix "ab:", " cd " gives "ab:cd", and a second pass finds the prefix and returns
  // "ab:cd" unchanged.
  if (FPrefix.empty() || text.empty() || text.compare(0, FPrefix.size(), FPrefix) == 0) return text;
  return Trim(FPrefix + text);
}

void TkvCustomHyperLinkEditProperties::SetLinkColor(TColor Value) {
  if (FLinkColor == Value) return;
  FLinkColor = Value;
  NotifyChanged();
}

void TkvCustomHyperLinkEditProperties::SetSingleClick(bool Value) {
  if (FSingleClick == Value) return;
  FSingleClick = Value;
  // The click mode also feeds the view info's hot tracking and the supported features, so a change
  // has to be announced.
  NotifyChanged();
}

// ---- Editor --------------------------------------------------------------------------------

void TkvCustomHyperLinkEdit::StartLink() {
  auto* own = dynamic_cast<TkvCustomHyperLinkEditProperties*>(GetProperties());
  TkvCustomHyperLinkEditProperties* effective = LinkProperties();
  bool handled = false;
  // The edit's own Properties come first, then the effective ones. When both are the same object
  // the second entry is null, so its handler does not run twice.
  for (TkvCustomHyperLinkEditProperties* properties : {own, effective == own ? nullptr : effective}) {
    if (!properties || !properties->GetOnStartClick()) continue;
    handled = true;
    properties->GetOnStartClick()(this);
  }
  // One handler is enough to keep the shell out, whatever that handler did.
  if (handled) return;
  String link = Trim(GetText());
  // This is where upOnlyOnExecute gets its prefix. Under upAlways it covers text not yet
  // committed, and text that already has the prefix passes through unchanged.
  if (effective->GetUsePrefix() != upNever) link = effective->AddPrefix(link);
  // Only a URL opens: a text that names a program or a file would be started by the shell, and a
  // link comes from what the user or the data typed. A shell failure is not reported.
  if (!link.empty() && PathIsURL(link.c_str()))
    ShellExecute(nullptr, "OPEN", link.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void TkvCustomHyperLinkEdit::HandleKeyDown(Word& Key, TShiftState Shift) {
  // The default start key is 16384 for Ctrl plus 13 for Enter, 16397. Without the test for zero,
  // an already consumed key with no modifiers would match a StartKey of 0.
  if (Key != 0 && ShortCut(Key, Shift) == LinkProperties()->GetStartKey()) {
    // Zeroing the key marks it as consumed, and the early return keeps it from the inherited
    // handling.
    Key = 0;
    StartLink();
    return;
  }
  TkvCustomTextEdit::HandleKeyDown(Key, Shift);
}

bool TkvCustomHyperLinkEdit::InClientArea(Integer X, Integer Y) {
  TRect client = GetClientRect();
  // Right and bottom are exclusive: in a client area 100 wide starting at 0, X 99 is inside and X
  // 100 is not.
  return X >= client.Left && X < client.Right && Y >= client.Top && Y < client.Bottom;
}

void TkvCustomHyperLinkEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TkvCustomTextEdit::MouseDown(Button, Shift, X, Y);
  // Single-click mode is excluded because MouseUp starts the link there; otherwise a double click
  // would also start it on the press.
  if (Button == mbLeft && Shift.Contains(ssDouble) && InClientArea(X, Y) && !LinkProperties()->GetSingleClick())
    StartLink();
}

void TkvCustomHyperLinkEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TkvCustomTextEdit::MouseUp(Button, Shift, X, Y);
  // A click that ended a selection is a selection, not a start.
  if (Button == mbLeft && InClientArea(X, Y) && LinkProperties()->GetSingleClick() && CurrentSelLength() == 0)
    StartLink();
}

// The inner edit is a control with a cursor of its own, so it has to be given the same one. The
// direct system call shows the change at once instead of at the next mouse move.
void TkvCustomHyperLinkEdit::SetCursors(TCursor ACursor) {
  SetCursor(ACursor);
  if (auto* inner = dynamic_cast<TControl*>(GetInnerEdit())) inner->SetCursor(ACursor);
  ::SetCursor(Screen()->GetCursors(ACursor));
}

void TkvCustomHyperLinkEdit::ShowHandCursor() {
  // A cursor other than the default is left alone. FHandShown makes repeated calls harmless:
  // entering with the mouse and starting an in-place edit may both come here, and a second pass
  // must not save the hand as the cursor to restore.
  if (!LinkProperties()->GetSingleClick() || FHandShown || GetCursor() != crDefault) return;
  FSavedCursor = GetCursor();
  FHandShown = true;
  SetCursors(crkvHandPoint);
}

void TkvCustomHyperLinkEdit::FireMouseEnter(TControl* AControl) {
  TkvCustomTextEdit::FireMouseEnter(AControl);
  ShowHandCursor();
}

void TkvCustomHyperLinkEdit::FireMouseLeave(TControl* AControl) {
  TkvCustomTextEdit::FireMouseLeave(AControl);
  // SingleClick is not asked again, so the hand is taken back even if the mode was switched off
  // while the mouse was inside.
  if (!FHandShown) return;
  FHandShown = false;
  SetCursors(FSavedCursor);
}

void TkvCustomHyperLinkEdit::BeginInplaceEditByMouse(TShiftState Shift, Integer X, Integer Y,
                                                     TkvCustomEditData*& Data) {
  ShowHandCursor();
  TkvCustomTextEdit::BeginInplaceEditByMouse(Shift, X, Y, Data);
}

void TkvCustomHyperLinkEdit::SelectWholeText() {
  // Selecting everything would also defeat the click itself, as MouseUp starts the link only when
  // the selection length is zero.
  if (IsInplace() && LinkProperties()->GetSingleClick()) return;
  TkvCustomTextEdit::SelectWholeText();
}

// ---- Unit ----------------------------------------------------------------------------------

namespace {

Integer GHyperLinkEditStartCount = 0;

}  // namespace

void kvHyperLinkEditStart() {
  // Only the first call registers. After two starts the count is 2; the first end lowers it to 1
  // and leaves all in place, the second reaches 0 and unregisters.
  if (GHyperLinkEditStartCount++ > 0) return;
  RegisterClasses({TkvHyperLinkEdit::ClassInfo(), TkvHyperLinkEditProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvHyperLinkEditProperties::ClassInfo(),
                                     ResourceStringText(skvEditHyperLinkDescription));
  TheFilterEditsController()->AddHelper(TkvHyperLinkEditProperties::ClassInfo(),
                                        FilterEditHelperOf<TkvFilterHyperLinkEditHelper>());
}

void kvHyperLinkEditEnd() {
  // The test for zero comes first, so a surplus end neither lowers the count below zero nor
  // unregisters twice.
  if (GHyperLinkEditStartCount == 0 || --GHyperLinkEditStartCount > 0) return;
  UnRegisterClass(TkvHyperLinkEditProperties::ClassInfo());
  UnRegisterClass(TkvHyperLinkEdit::ClassInfo());
  // The Properties registry goes with the edit framework's end.
  TheFilterEditsController()->RemoveHelper(TkvHyperLinkEditProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterHyperLinkEditHelper>());
}
