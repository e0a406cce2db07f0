// The blob editor's Properties, its one-line view (an icon, a placeholder or the first line of a
// memo), the glyph list, and the unit's start and end.

#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Resources.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvBlobEdit.h"
#include "toolkit/editors/kvDrawTextUtils.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/foundation/kvGeometry.h"

// Decides how a blob value looks on one line and paints it. TkvCustomBlobEditProperties settles
// the kind of data and the text for a value, TkvBlobEditViewData turns these into an icon index or
// a text plus rectangles, and TkvBlobEditViewInfo keeps that result and draws it. An automatic
// kind stays open until ResolvedKind can settle it; it is then stored, so even a plain query can
// change the settings object. The icons come from one shared image list that exists only between
// kvBlobEditStart and the matching kvBlobEditEnd, and measuring and painting check for its
// absence.
TAVREN_CLASS_IMPL(TkvBlobEditViewInfo)
TAVREN_CLASS_IMPL(TkvBlobEditViewData)
TAVREN_CLASS_IMPL(TkvCustomBlobEditProperties)
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvBlobEditProperties, PROPERTY(AlwaysSaveData).Default(true), PROPERTY(AssignedValues),
    PROPERTY(BlobEditKind).Default(bekAuto), PROPERTY(BlobPaintStyle).Default(bpsIcon), PROPERTY(ClearKey).Default(0),
    PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ImmediatePopup).Default(true),
    PROPERTY(ImmediatePost).Default(false), PROPERTY(MemoAutoReplace).Default(false),
    PROPERTY(MemoCharCase).Default(ecNormal), PROPERTY(MemoMaxLength).Default(0),
    PROPERTY(MemoOEMConvert).Default(false), PROPERTY(MemoScrollBars).Default(ssNone),
    PROPERTY(MemoWantReturns).Default(true), PROPERTY(MemoWantTabs).Default(true),
    PROPERTY(MemoWordWrap).Default(true), PROPERTY(PictureAutoSize).Default(true), PROPERTY(PictureFilter),
    PROPERTY(PictureGraphicClassName).Stored<&TkvCustomBlobEditProperties::IsPictureGraphicClassNameStored>(),
    PROPERTY(PictureTransparency).Default(gtDefault), PROPERTY(PopupHeight).Default(200),
    PROPERTY(PopupWidth).Default(250), PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(),
    PROPERTY(ShowExPopupItems).Default(true), PROPERTY(ShowPicturePopup).Default(true), PROPERTY(OnAssignPicture),
    PROPERTY(OnButtonClick), PROPERTY(OnChange), PROPERTY(OnCloseQuery), PROPERTY(OnCloseUp),
    PROPERTY(OnEditValueChanged), PROPERTY(OnGetGraphicClass), PROPERTY(OnInitPopup), PROPERTY(OnPopup),
    PROPERTY(OnValidate))

namespace {

// Owned here and shared by the blob views; null before the first start and after the last end.
std::unique_ptr<TImageList> gGlyphs;
Integer gBlobEditPropertiesStartCount = 0;

// The position in this array is the image index. Each kind has a pair, the null picture first and
// the filled one after it, and kBase in LoadDisplayValue relies on that order.
const char* const kGlyphNames[] = {"KVBMBLOB_BLOB_NULL", "KVBMBLOB_BLOB", "KVBMBLOB_MEMO_NULL", "KVBMBLOB_MEMO",
                                   "KVBMBLOB_PICT_NULL", "KVBMBLOB_PICT", "KVBMBLOB_OLE_NULL",  "KVBMBLOB_OLE"};
constexpr TColor kGlyphKey = static_cast<TColor>(0x008080);

// Only null and the empty string count as empty. A value of another type counts as filled,
// whatever it holds.
bool IsEmptyValue(const Variant& Value) { return VarIsNull(Value) || (VarIsStr(Value) && VarToStr(Value).empty()); }

}  // namespace

// The list stays owned by this unit, so callers must not delete it and must expect null outside
// start and end.
TCustomImageList* BlobEditGlyphs() { return gGlyphs.get(); }

// ---- Properties --------------------------------------------------------------------------------

TkvCustomBlobEditProperties::TkvCustomBlobEditProperties(TPersistent* AOwner)
    : TkvCustomPopupEditProperties(AOwner), FPictureGraphicClass(DefaultGraphicClass()) {
  // Has to agree with the published Default(true): a property equal to its declared default is
  // left out of the stream, so a loaded object relies on the constructor for it.
  SetImmediatePopup(true);
  SetPopupMinWidth(160);
  SetPopupMinHeight(140);
}

// The fields are copied directly, without their setters, so the single UnlockChanges(true) at the
// end announces them together. A source of another class gets only the inherited copying.
void TkvCustomBlobEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomBlobEditProperties*>(Source);
  LockChanges();
  try {
    TkvCustomPopupEditProperties::Assign(Source);
    if (source) {
      FAlwaysSaveData = source->FAlwaysSaveData;
      // Goes through the setter, unlike its neighbours, because the first button's look has to
      // follow the kind. It runs after the inherited Assign, so it acts on the buttons as that
      // call left them.
      SetBlobEditKind(source->FBlobEditKind);
      FBlobPaintStyle = source->FBlobPaintStyle;
      FMemoAutoReplace = source->FMemoAutoReplace;
      FMemoCharCase = source->FMemoCharCase;
      FMemoMaxLength = source->FMemoMaxLength;
      FMemoOEMConvert = source->FMemoOEMConvert;
      FMemoScrollBars = source->FMemoScrollBars;
      FMemoWantReturns = source->FMemoWantReturns;
      FMemoWantTabs = source->FMemoWantTabs;
      FMemoWordWrap = source->FMemoWordWrap;
      FPictureAutoSize = source->FPictureAutoSize;
      FPictureFilter = source->FPictureFilter;
      FPictureGraphicClass = source->FPictureGraphicClass;
      FPictureTransparency = source->FPictureTransparency;
      FShowExPopupItems = source->FShowExPopupItems;
      FShowPicturePopup = source->FShowPicturePopup;
      FOnAssignPicture = source->FOnAssignPicture;
      FOnGetGraphicClass = source->FOnGetGraphicClass;
    }
  } catch (...) {
    // The lock must be released on the failure path too, or this object would stay locked against
    // later notifications.
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

void TkvCustomBlobEditProperties::DefineProperties(TFiler* Filer) {
  TkvCustomPopupEditProperties::DefineProperties(Filer);
  // A null graphic class needs its own marker: IsPictureGraphicClassNameStored returns false for
  // null, so without it the loaded object would keep the default class set by the constructor. The
  // marker is written only while the class is null.
  Filer->DefineProperty(
      "IsPictureGraphicClassNameEmpty",
      [this](TReader* Reader) {
        if (Reader->ReadBoolean()) SetPictureGraphicClassName("");
      },
      [](TWriter* Writer) { Writer->WriteBoolean(true); }, !FPictureGraphicClass);
}

// An explicit kind wins at once. Otherwise the provider's blob kind is mapped through kKinds and
// stored, so later calls take the first return. With no provider at all the result is bekBlob, and
// that is stored too.
TkvBlobEditKind TkvCustomBlobEditProperties::ResolvedKind() {
  if (FBlobEditKind != bekAuto) return FBlobEditKind;
  IkvEditDefaultValuesProvider* provider = GetDefaultValuesProvider();
  // Returns without storing, so that the question is asked again once the provider has data.
  if (provider && !provider->HasData()) return bekAuto;
  static const TkvBlobEditKind kKinds[] = {bekBlob, bekBlob, bekPict, bekMemo, bekOle};
  TkvBlobEditKind kind = bekBlob;
  if (provider) {
    const Integer blobKind = provider->ProvidedBlobKind();
    // The range check guards the table index: 3 gives bekMemo, while -1 or 7 falls back to
    // bekBlob.
    kind = blobKind >= 0 && blobKind <= 4 ? kKinds[blobKind] : bekBlob;
  }
  // Stored without telling anyone: the kind of the data it edits is no change of the settings.
  LockChanges();
  SetBlobEditKind(kind);
  UnlockChanges(false);
  return kind;
}

bool TkvCustomBlobEditProperties::CanValidate() { return ResolvedKind() == bekMemo; }

TClassOf<TkvCustomEditViewData> TkvCustomBlobEditProperties::GetViewDataClass() {
  return TkvBlobEditViewData::ClassInfo();
}

TClass TkvCustomBlobEditProperties::GetEditorClass() { return TkvBlobEdit::ClassInfo(); }

TClassOf<TkvCustomEditViewInfo> TkvCustomBlobEditProperties::GetViewInfoClass() {
  return TkvBlobEditViewInfo::ClassInfo();
}

TClassOf<TkvCustomEditPopupWindow> TkvCustomBlobEditProperties::PopupWindowClass() {
  return TkvBlobEditPopupWindow::ClassInfo();
}

// True is possible only for two strings in a memo shown as text; even two nulls compare as
// different. The whole strings are compared, not just the visible first line, so "a\nb" and "a\nc"
// differ although both show "a".
bool TkvCustomBlobEditProperties::DisplayValuesEqual(const Variant& A, const Variant& B) {
  if (FBlobPaintStyle != bpsText || ResolvedKind() != bekMemo || !VarIsStr(A) || !VarIsStr(B)) return false;
  return VarToStr(A) == VarToStr(B);
}

// Null gives an empty text before the kind is looked at, so the lower-case placeholders of
// BlobDisplayText do not come out of this path. An unresolved kind ends in the default branch,
// also empty.
String TkvCustomBlobEditProperties::EditValueToDisplayText(const Variant& EditValue, bool ForEditing) {
  if (VarIsNull(EditValue)) return {};
  switch (ResolvedKind()) {
    case bekMemo: return BlobDisplayText(EditValue, ForEditing);
    case bekPict: return ResourceStringText(skvEditPictureUpper);
    case bekOle: return "OLE";
    case bekBlob: return "BLOB";
    default: return {};
  }
}

// The paint style chooses the text: bpsDefault gives a placeholder for memos and pictures, bpsText
// the first line of a memo, and the remaining cases are empty. Editing a memo string bypasses the
// style and returns it complete, since a shortened text would lose the other lines.
String TkvCustomBlobEditProperties::BlobDisplayText(const Variant& Value, bool ForEditing) {
  const TkvBlobEditKind kind = ResolvedKind();
  if (ForEditing && kind == bekMemo && VarIsStr(Value)) return VarToStr(Value);
  if (FBlobPaintStyle == bpsDefault) {
    if (kind == bekMemo) return ResourceStringText(VarIsNull(Value) ? skvEditMemoLower : skvEditMemoUpper);
    if (kind == bekPict) return ResourceStringText(VarIsNull(Value) ? skvEditPictureLower : skvEditPictureUpper);
    return {};
  }
  if (FBlobPaintStyle == bpsText && kind == bekMemo && VarIsStr(Value)) {
    const String text = VarToStr(Value);
    // With "one\r\ntwo" the result is "one". Without a line break the search returns npos and
    // substr keeps the whole text; a leading break gives an empty one.
    return text.substr(0, text.find_first_of("\r\n"));
  }
  return {};
}

Integer TkvCustomBlobEditProperties::GetKindTraits() {
  Integer traits = TkvCustomPopupEditProperties::GetKindTraits();
  return ResolvedKind() == bekPict ? traits | 1 : traits;
}

Integer TkvCustomBlobEditProperties::GetSupportedFeatures() {
  // Depends on the buttons present at the time of the call: 36 with at least one, 4 with none.
  return GetButtons()->GetCount() > 0 ? 4 | 32 : 4;
}

// Keeps the first button in step with the kind: a down arrow for memos and pictures, an ellipsis
// otherwise. Further buttons are left alone, and an unchanged kind returns before touching the
// button or notifying.
void TkvCustomBlobEditProperties::SetBlobEditKind(TkvBlobEditKind Value) {
  if (FBlobEditKind == Value) return;
  FBlobEditKind = Value;
  if (GetButtons()->GetCount() > 0)
    GetButtons()->GetButton(0)->SetKind(Value == bekMemo || Value == bekPict ? bkDown : bkEllipsis);
  NotifyChanged();
}

void TkvCustomBlobEditProperties::SetPictureGraphicClassRef(TGraphicClass Value) {
  if (static_cast<TClass>(Value) == static_cast<TClass>(FPictureGraphicClass)) return;
  FPictureGraphicClass = Value;
  NotifyChanged();
}

String TkvCustomBlobEditProperties::GetPictureGraphicClassName() const {
  return FPictureGraphicClass ? FPictureGraphicClass->Name : String();
}

// An empty name clears the class. A name that FindGraphicClassByName does not find is ignored and
// the current class stays.
void TkvCustomBlobEditProperties::SetPictureGraphicClassName(const String& Value) {
  if (Value.empty()) return SetPictureGraphicClassRef(nullptr);
  if (TGraphicClass found = FindGraphicClassByName(Value)) SetPictureGraphicClassRef(found);
}

bool TkvCustomBlobEditProperties::IsPictureGraphicClassNameStored() {
  return FPictureGraphicClass &&
         static_cast<TClass>(FPictureGraphicClass) != static_cast<TClass>(GetDefaultPictureGraphicClass());
}

// ---- View data ---------------------------------------------------------------------------------

void TkvBlobEditViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& ABounds, const TPoint& P, Integer Button,
                                          TShiftState Shift, TkvCustomEditViewInfo* ViewInfo, bool IsMouseEvent) {
  // The inherited call comes first because ClientRect is read right after it to place the icon.
  TkvCustomDropDownEditViewData::ComputeViewInfo(Canvas, ABounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  auto* info = static_cast<TkvBlobEditViewInfo*>(ViewInfo);
  const TSize glyph = gGlyphs ? TSize{gGlyphs->GetWidth(), gGlyphs->GetHeight()} : TSize{0, 0};
  const TRect& client = info->ClientRect;
  // Centres the icon: a client from 0 to 100 and a glyph 16 wide give left 42. In a client only 10
  // wide the offset is -3, so the icon sticks out and PaintContent clips it. Without the image
  // list the rectangle has no size.
  const Integer left = client.Left + (client.Width() - glyph.cx) / 2;
  const Integer top = client.Top + (client.Height() - glyph.cy) / 2;
  info->IconRect = TRect(left, top, left + glyph.cx, top + glyph.cy);
  if (Edit) {
    Variant value;
    Edit->GetCurrentValue(value);
    LoadDisplayValue(Canvas, value, info);
  }
  // Text that does not fit ends in an ellipsis, except in an in-place view whose paint options
  // lack bit 8.
  info->TextFlags = Inplace && !(GetPaintOptions() & 8) ? kvtfCenterY | kvtfSingleLine
                                                        : kvtfCenterY | kvtfSingleLine | kvtfEndEllipsis;
}

// Leaves the view info in one of two states that PaintContent tells apart: an icon index with no
// text, or index -1 with whatever text the inherited load supplies.
void TkvBlobEditViewData::LoadDisplayValue(TkvCanvas* Canvas, const Variant& Value, TkvCustomEditViewInfo* ViewInfo) {
  auto* info = static_cast<TkvBlobEditViewInfo*>(ViewInfo);
  auto* properties = static_cast<TkvCustomBlobEditProperties*>(Properties);
  const TkvBlobEditKind kind = properties->ResolvedKind();
  info->TextOut.Initialized = false;
  if (properties->GetBlobPaintStyle() == bpsIcon) {
    info->Text.clear();
    // Nothing to show for a kind the data has not told yet.
    static const Integer kBase[] = {-1, 2, 4, 6, 0};
    // The base is the kind's null picture and one more is the filled one: a memo with text gives 2
    // + 1 = 3, KVBMBLOB_MEMO, and a null picture gives 4, KVBMBLOB_PICT_NULL.
    info->IconIndex = kBase[kind] < 0 ? -1 : kBase[kind] + (IsEmptyValue(Value) ? 0 : 1);
    return;
  }
  info->IconIndex = -1;
  TkvCustomDropDownEditViewData::LoadDisplayValue(Canvas, Value, ViewInfo);
}

void TkvBlobEditViewData::MeasureButtonsHeight(TkvCanvas* Canvas, bool AInplace, const TkvEditSizeRequest& Request,
                                               TSize& Minimum, TkvCustomEditViewInfo* ViewInfo, TSize& NonClient) {
  TkvCustomDropDownEditViewData::MeasureButtonsHeight(Canvas, AInplace, Request, Minimum, ViewInfo, NonClient);
  auto* properties = static_cast<TkvCustomBlobEditProperties*>(Properties);
  // The icon's width is added on top of the inherited minimum; the text styles need no such
  // addition.
  if (properties->GetBlobPaintStyle() == bpsIcon && gGlyphs) Minimum.cx += gGlyphs->GetWidth();
}

void TkvBlobEditViewData::EditValueToDisplayText(const Variant& Value, String& Text) {
  Text = static_cast<TkvCustomBlobEditProperties*>(Properties)->BlobDisplayText(Value, false);
}

// ---- View info ---------------------------------------------------------------------------------

void TkvBlobEditViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  TkvCustomTextEditViewInfo::CopyFrom(Other);
  if (auto* other = dynamic_cast<TkvBlobEditViewInfo*>(Other)) {
    IconRect = other->IconRect;
    IconIndex = other->IconIndex;
  }
}

void TkvBlobEditViewInfo::MoveBy(Integer DX, Integer DY) {
  TkvCustomTextEditViewInfo::MoveBy(DX, DY);
  // IconRect is in the same coordinates as the other rectangles, so it must move with them or the
  // icon would be painted at its old place.
  IconRect = RectShifted(IconRect, DX, DY);
}

// Adds the icon, text, focus and popup state to the inherited comparison; the last two matter
// because the focus frame depends on them. With no older blob view or no window handle, the
// inherited answer stands.
bool TkvBlobEditViewInfo::RepaintDifference(TWinControl* Control, const TRect& Inner, TkvCustomEditViewInfo* Older) {
  const bool changed = TkvCustomTextEditViewInfo::RepaintDifference(Control, Inner, Older);
  auto* older = dynamic_cast<TkvBlobEditViewInfo*>(Older);
  if (!older || !Control->HandleAllocated()) return changed;
  if (older->IconIndex == IconIndex && older->Text == Text && older->Focused == Focused &&
      older->PopupOpen == PopupOpen)
    return changed;
  InvalidateRect(Control->GetHandle(), &ClientRect, false);
  return true;
}

void TkvBlobEditViewInfo::PaintContent(TkvCanvas* Canvas) {
  if (!Canvas->AreaVisible(Bounds)) return;
  if (IconIndex == -1 && !Text.empty()) {
    DrawEditBackgroundAndButtons(Canvas, this, true, 0);
    // The background is already painted, so the clear brush keeps the text from filling over it.
    Canvas->GetCanvas()->GetBrush()->SetStyle(bsClear);
    // Laid out again on this canvas, which then holds the font the rows are drawn in.
    TextOut.Initialized = false;
    PaintText(Canvas);
  } else {
    TCustomImageList* glyphs = BlobEditGlyphs();
    if (glyphs && IconIndex >= 0) {
      Canvas->PushClip();
      Canvas->ClipToRect(ClientRect);
      if (IsTransparent())
        Canvas->DrawImageListItem(glyphs, IconRect.Left, IconRect.Top, IconIndex, Enabled);
      else
        DrawGlyphOrImage(Canvas, glyphs, IconIndex, IconRect, BackgroundColor, Enabled);
      // The client clip ends here so that the background call below can also reach outside the
      // client area. Only the icon's rectangle is then cut out, which keeps the background from
      // covering the icon just drawn.
      Canvas->PopClip();
      if (!IsTransparent()) {
        Canvas->PushClip();
        Canvas->ClipOutRect(IconRect);
        DrawEditBackgroundAndButtons(Canvas, this, true, 0);
        Canvas->PopClip();
      } else {
        DrawEditBackgroundAndButtons(Canvas, this, true, 0);
      }
    } else {
      DrawEditBackgroundAndButtons(Canvas, this, true, 0);
    }
  }
  if (Focused && !Inplace && !PopupOpen) Canvas->DrawFocusFrame(RectInflated(ClientRect, -1, -1));
}

// ---- Unit --------------------------------------------------------------------------------------

void kvBlobEditStart() {
  // Starts are counted and only the first one does the work, so each start needs its own end.
  if (gBlobEditPropertiesStartCount++ > 0) return;
  gGlyphs = std::make_unique<TImageList>(nullptr);
  for (const char* name : kGlyphNames) {
    TBitmap bitmap;
    bitmap.LoadFromResourceName(HInstance, name);
    // Sized by the first glyph.
    if (gGlyphs->GetCount() == 0) {
      // Set while the list is still empty. The later bitmaps must match this size, so that each
      // adds exactly one image and the indexes keep following kGlyphNames.
      gGlyphs->SetWidth(bitmap.GetWidth());
      gGlyphs->SetHeight(bitmap.GetHeight());
    }
    gGlyphs->AddMasked(&bitmap, kGlyphKey);
  }
  RegisterClasses({TkvBlobEdit::ClassInfo(), TkvBlobEditProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvBlobEditProperties::ClassInfo(),
                                     ResourceStringText(skvEditBlobEditDescription));
}

void kvBlobEditEnd() {
  // An end without a start is ignored, and the count does not go below zero. After two starts the
  // first end only lowers the count to 1 and the glyphs stay.
  if (gBlobEditPropertiesStartCount == 0 || --gBlobEditPropertiesStartCount > 0) return;
  UnRegisterClass(TkvBlobEditProperties::ClassInfo());
  UnRegisterClass(TkvBlobEdit::ClassInfo());
  gGlyphs.reset();
}
