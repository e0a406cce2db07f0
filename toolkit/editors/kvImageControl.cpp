// The image editor: the picture as the edit value, its changes, the clipboard keys and commands,
// and scrolling a picture shown at natural size.

#include <algorithm>

#include "gdi/SysMetrics.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "user/Clipboard.h"
#include "user/VirtualKeys.h"
#include "vcl/Clipbrd.h"
#include "vcl/Jpeg.h"
#include "toolkit/editors/kvImage.h"

// Keeps a picture as the value of an edit control. Loading, pasting and deleting all change
// FPicture, whose change event runs PictureChanged; there FLoadingValue tells a load from an edit,
// and the keyboard action flag tells the user's change from the program's. AsUserAction sets that
// flag around the clipboard commands started by keys. Text that does not decode is held in
// FUndecodedValue until the picture changes. The scroll position lives in the view info's TopLeft,
// which both the painting side and the scroll bars work from.
TAVREN_CLASS_IMPL(TkvCustomImage)
TAVREN_CLASS_IMPL_PUBLISHED(TkvImage, PROPERTY(Align).Default(alNone), PROPERTY(AutoSize).Default(false),
                            PROPERTY(Picture), PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(PopupMenu, GetKvPopupMenu, SetKvPopupMenu),
                            PROPERTY_AS(Properties, GetImageEditProperties, SetImageEditProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY(Transparent).Default(false), PROPERTY(OnEditing), PROPERTY(OnGetGraphicClass),
                            // A picture takes no hints of its own and no font.
                            UNPUBLISHED(ParentFont), UNPUBLISHED(ShowHint), UNPUBLISHED(OnMouseEnter),
                            UNPUBLISHED(OnMouseLeave))

namespace {

constexpr Integer kScrollStep = 8;

bool IsClass(TGraphicClass A, TClass B) { return static_cast<TClass>(A) == B; }

}  // namespace

TkvCustomImage::TkvCustomImage(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomEdit(AOwner, AInplace, APropertiesClass),
      FPicture(std::make_unique<TPicture>()),
      FClipboardFormat(CF_PICTURE) {
  SetAutoSize(false);
  SetBounds(GetLeft(), GetTop(), 140, 100);
  FPicture->SetOnChange(MakeEvent<&TkvCustomImage::PictureChanged>(this));
  // The view info, like the view data in MakeViewData, only borrows the picture; FPicture keeps
  // the ownership.
  ImageViewInfo()->Picture = FPicture.get();
}

TkvCustomImage::~TkvCustomImage() {
  // The picture goes first: its change must not reach an editor half gone.
  FPicture->SetOnChange(TNotifyEvent());
}

TkvCustomEditViewData* TkvCustomImage::MakeViewData() {
  TkvCustomEditViewData* data = TkvCustomEdit::MakeViewData();
  static_cast<TkvImageViewData*>(data)->EditorPicture = FPicture.get();
  return data;
}

void TkvCustomImage::AsUserAction(const std::function<void()>& Action) {
  // The former state is put back afterwards instead of false, so a call made inside another user
  // action does not end the outer one.
  const bool keyboard = IsKeyboardAction();
  SetKeyboardAction(true);
  // The action can run event handlers that free the editor. The weak reference is tested before
  // the flag is restored, on the normal way out and on the exception path alike.
  TWeakRef<TkvCustomImage> guard(this);
  try {
    Action();
  } catch (...) {
    if (guard) SetKeyboardAction(keyboard);
    throw;
  }
  if (guard) SetKeyboardAction(keyboard);
}

bool TkvCustomImage::CanModifyPicture() { return !IsEffectivelyReadOnly() && ModificationAllowed(); }

bool TkvCustomImage::CanCopyPicture() {
  TGraphic* graphic = FPicture->GetGraphic();
  // An icon writes nothing to the clipboard: a cut would lose it.
  return graphic && !graphic->GetEmpty() && !dynamic_cast<TIcon*>(graphic);
}

// ---- Value -----------------------------------------------------------------------------------

void TkvCustomImage::GetEditValue(Variant& Value) {
  TGraphic* graphic = FPicture->GetGraphic();
  // A picture with content is encoded anew on each call. Without one the result is the undecoded
  // value if there is one, otherwise Null, so stored text that failed to decode is read back
  // unchanged.
  if (graphic && !graphic->GetEmpty())
    Value = Variant(SavePictureToValue(FPicture.get()));
  else
    Value = VarIsNull(FUndecodedValue) ? Null() : FUndecodedValue;
}

void TkvCustomImage::StoreEditValue(const Variant& Value) {
  // A user action needs permission to edit first; if that is refused, the picture and the
  // undecoded value are both left as they were.
  if (IsKeyboardAction() && !RequestEdit()) return;
  // While this is set, PictureChanged only updates the view: no modified mark, no change event, no
  // immediate post. It must be cleared on the exception path too, or later edits would pass for
  // loads.
  FLoadingValue = true;
  try {
    FUndecodedValue = Null();
    if (VarIsStr(Value)) {
      // A value that does not decode shows nothing, but stays the edit value until the picture
      // changes: a post must not lose stored bytes.
      if (!LoadPictureFromValue(FPicture.get(), GetGraphicClass(false), Value)) FUndecodedValue = Value;
    } else {
      // Any value that is not a string, Null included, empties the picture.
      FPicture->Assign(nullptr);
    }
  } catch (...) {
    FLoadingValue = false;
    throw;
  }
  FLoadingValue = false;
  SetModifiedFlag(false);
}

// The way through DeletePicture does not set FLoadingValue, so PictureChanged marks the
// modification and raises the change event.
void TkvCustomImage::AssignResetValue(const Variant& Value) {
  // The clear key empties the picture as the user's change.
  if (IsKeyboardAction() && VarIsNull(Value)) return DeletePicture();
  TkvCustomEdit::AssignResetValue(Value);
}

void TkvCustomImage::PictureChanged(TObject*) {
  TkvChangeEventsLock lock(this);
  TkvCustomImageProperties* properties = ImageProperties();
  TGraphic* graphic = FPicture->GetGraphic();
  if (graphic && !graphic->GetEmpty() && properties->GetGraphicTransparency() != gtDefault) {
    // Setting the transparency changes the graphic, which would call this method again, so the
    // handler is detached for that step.
    FPicture->SetOnChange(TNotifyEvent());
    graphic->SetTransparent(properties->GetGraphicTransparency() == gtTransparent);
    FPicture->SetOnChange(MakeEvent<&TkvCustomImage::PictureChanged>(this));
  }
  // RaiseChange and the immediate post below can run code that frees the editor, so the guard is
  // tested after each before any member is used again.
  TWeakRef<TkvCustomImage> guard(this);
  if (!GetComponentState().Contains(csReading)) {
    // A new picture is shown from its top left corner; an offset left over from a larger one could
    // lie outside it.
    ImageViewInfo()->TopLeft = TPoint(0, 0);
    AlignInnerControl();
  }
  if (!FLoadingValue) {
    // Any change other than a load ends the life of the undecoded bytes: from here on GetEditValue
    // speaks for the picture alone.
    FUndecodedValue = Null();
    if (IsKeyboardAction()) MarkModifiedByUser(true);
    RaiseChange();
    if (!guard) return;
    if (properties->GetImmediatePost() && CanPostValue() && RunValidation(false)) CommitEditValue(false);
    if (!guard) return;
  }
  RefreshView();
  RefreshScrollBars();
  Invalidate();
}

void TkvCustomImage::ApplyPropertiesChange(TObject* Properties) {
  TkvCustomEdit::ApplyPropertiesChange(Properties);
  RefreshScrollBars();
  Invalidate();
}

// Without a picture that has content there is no size to adopt, so automatic sizing is refused.
bool TkvCustomImage::AutoSizeAllowed() {
  TGraphic* graphic = FPicture ? FPicture->GetGraphic() : nullptr;
  return TkvCustomEdit::AutoSizeAllowed() && graphic && !graphic->GetEmpty();
}

bool TkvCustomImage::HasFocusWithin() { return FDialogOpen || TkvCustomEdit::HasFocusWithin(); }

TGraphicClass TkvCustomImage::GetGraphicClass(bool APastingFromClipboard) {
  if (IsInplace()) return ImageProperties()->GetInplaceGraphicClass(this, -1, APastingFromClipboard);
  TGraphicClass result = ImageProperties()->GetGraphicClassRef();
  // The bitmap default applies only to pasting; for loading, the class may stay null. The event
  // comes last, so a handler has the final say over both results.
  if (!result && APastingFromClipboard) result = TBitmap::ClassInfo();
  FOnGetGraphicClass(this, APastingFromClipboard, result);
  return result;
}

// ---- Keys and clipboard ----------------------------------------------------------------------

void TkvCustomImage::HandleKeyDown(Word& Key, TShiftState Shift) {
  const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
  // Shift is tested before Ctrl, so Insert with both held pastes.
  if (Key == VK_INSERT && shift) {
    AsUserAction([this] { ClipboardPaste(); });
  } else if (Key == VK_INSERT && ctrl) {
    AsUserAction([this] { ClipboardCopy(); });
  } else if (Key == VK_DELETE && shift) {
    AsUserAction([this] { ClipboardCut(); });
  } else {
    return TkvCustomEdit::HandleKeyDown(Key, Shift);
  }
  // Only the three handled combinations get here, and the zero marks the key as used up.
  Key = 0;
}

void TkvCustomImage::HandleKeyPress(Char& Character) {
  // Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, V is 22 and X is 24.
  switch (Character) {
    case 3:
      AsUserAction([this] { ClipboardCopy(); });
      break;
    case 22:
      AsUserAction([this] { ClipboardPaste(); });
      break;
    case 24:
      AsUserAction([this] { ClipboardCut(); });
      break;
    default:
      return TkvCustomEdit::HandleKeyPress(Character);
  }
  Character = 0;
}

bool TkvCustomImage::RefiresKeyDownEvent(Word Key, TShiftState Shift) {
  return (Key == VK_INSERT && !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl)) ||
         (Key == VK_DELETE && !Shift.Contains(ssShift));
}

void TkvCustomImage::ClipboardCopy() {
  if (CanCopyPicture()) Clipboard()->Assign(FPicture.get());
}

void TkvCustomImage::ClipboardCut() {
  // The test is made here as well as in ClipboardCopy, because a copy that silently does nothing
  // must not be followed by the delete. If DeletePicture is refused the edit, the cut ends as a
  // copy.
  if (!CanCopyPicture()) return;
  ClipboardCopy();
  DeletePicture();
}

void TkvCustomImage::DeletePicture() {
  if (!RequestEdit()) return;
  // An empty picture that stands for undecoded bytes changes too: the bytes go.
  if (!FPicture->GetGraphic() && !VarIsNull(FUndecodedValue))
    PictureChanged(FPicture.get());
  else
    FPicture->Assign(nullptr);
}

bool TkvCustomImage::CanPasteFromClipboard() {
  TGraphicClass graphicClass = GetGraphicClass(true);
  TClipboard* clipboard = Clipboard();
  // No class means no restriction, so any picture format will do. Below, a bitmap or JPEG class
  // needs a bitmap on the clipboard, an icon class never pastes, and classes not named here depend
  // on FClipboardFormat.
  if (!graphicClass) return clipboard->HasFormat(CF_PICTURE);
  if (IsClass(graphicClass, TBitmap::ClassInfo()) || IsClass(graphicClass, TJPEGImage::ClassInfo()))
    return clipboard->HasFormat(CF_BITMAP);
  if (IsClass(graphicClass, TIcon::ClassInfo())) return false;
  if (IsClass(graphicClass, TMetafile::ClassInfo())) return clipboard->HasFormat(CF_METAFILEPICT);
  return clipboard->HasFormat(FClipboardFormat);
}

void TkvCustomImage::ClipboardPaste() {
  if (!CanPasteFromClipboard()) return;
  TGraphicClass graphicClass = GetGraphicClass(true);
  TClipboard* clipboard = Clipboard();
  const bool bitmapClass =
      IsClass(graphicClass, TBitmap::ClassInfo()) || IsClass(graphicClass, TJPEGImage::ClassInfo());
  // Read first: a paste that fails leaves the editor as it was, not even in edit mode.
  TPicture pasted;
  try {
    // A picture of its own format (a PNG image with its alpha) is taken whole rather than as the
    // bitmap that travels beside it.
    if (!clipboard->HasFormat(CF_BITMAP) || (!bitmapClass && clipboard->HasFormat(FClipboardFormat))) {
      pasted.Assign(clipboard);
    } else if (IsClass(graphicClass, TJPEGImage::ClassInfo())) {
      TJPEGImage jpeg;
      jpeg.Assign(clipboard);
      // The compression is forced now, inside the try block, so a failure shows up before the
      // editor is asked to enter edit mode.
      jpeg.JPEGNeeded();
      // SetGraphic takes a copy, so the local image may go out of scope right after.
      pasted.SetGraphic(&jpeg);
    } else {
      TBitmap bitmap;
      bitmap.Assign(clipboard);
      pasted.SetGraphic(&bitmap);
    }
  } catch (EOutOfResources&) {
    // This handler must stand before the general one, which would otherwise report a lack of
    // resources as an unreadable picture.
    throw;
  } catch (Exception& e) {
    // Damaged data may fail in the decoder's own way; it is still a picture that cannot be read.
    throw EInvalidGraphic(Format(ResourceStringText(skvEditPictureUnreadable), "on the clipboard", e.Message()));
  }
  if (RequestEdit()) FPicture->Assign(&pasted);
}

// ---- Scrolling -------------------------------------------------------------------------------

TRect TkvCustomImage::ScrollClientRect() {
  // The view was computed with the bars that show now; the settling asks for the bars it tries.
  TRect client = ImageViewInfo()->ClientRect;
  // Room taken by the bars now on screen is given back, then taken off again for the bars being
  // tried. With a bottom of 80 and a visible bar 17 high, the result is 97 if the bar is to go and
  // 80 if it is to stay.
  if (GetHScrollBar() && GetHScrollBar()->IsShown()) client.Bottom += GetSystemMetrics(SM_CYHSCROLL);
  if (GetVScrollBar() && GetVScrollBar()->IsShown()) client.Right += GetSystemMetrics(SM_CXVSCROLL);
  if (HorzScrollBarShown()) client.Bottom -= GetSystemMetrics(SM_CYHSCROLL);
  if (VertScrollBarShown()) client.Right -= GetSystemMetrics(SM_CXVSCROLL);
  return client;
}

void TkvCustomImage::ComputeScrollBarParams() {
  TkvCustomImageProperties* properties = ImageProperties();
  const TRect client = ScrollClientRect();
  const Integer width = FPicture->GetWidth(), height = FPicture->GetHeight();
  // Centred and stretched pictures do not scroll, nor does an editor that sizes itself or sits in
  // place. The tests for positive sizes keep empty ranges out of the parameters.
  const bool allowed = !IsInplace() && !GetAutoSize() && client.Width() > 0 && client.Height() > 0 && width > 0 &&
                       height > 0 && !properties->GetCenter() && !properties->GetStretch();
  const TPoint& topLeft = ImageViewInfo()->TopLeft;
  // The maximum is the last pixel, not the size. For a width of 300 and a page of 100 the range is
  // 0 to 299, whose furthest position, 299 - 100 + 1 = 200, agrees with the limit in
  // ScrollContent.
  StoreScrollBarParams(sbHorizontal, 0, width - 1, kScrollStep, client.Width(), topLeft.X, allowed, true);
  StoreScrollBarParams(sbVertical, 0, height - 1, kScrollStep, client.Height(), topLeft.Y, allowed, true);
}

void TkvCustomImage::ScrollContent(TScrollBarKind Kind, TScrollCode ScrollCode, Integer& Position) {
  TkvImageViewInfo* info = ImageViewInfo();
  const bool horizontal = Kind == sbHorizontal;
  // A reference, so the assignment further down moves the view info's own offset.
  Integer& offset = horizontal ? info->TopLeft.X : info->TopLeft.Y;
  const Integer size = horizontal ? FPicture->GetWidth() : FPicture->GetHeight();
  const Integer page = horizontal ? info->ClientRect.Width() : info->ClientRect.Height();
  switch (ScrollCode) {
    case scLineUp: Position = offset - kScrollStep; break;
    case scLineDown: Position = offset + kScrollStep; break;
    case scPageUp: Position = offset - page; break;
    case scPageDown: Position = offset + page; break;
    case scTop: Position = 0; break;
    case scBottom: Position = size; break;
    case scEndScroll: Position = offset; break;
    // Codes not listed keep the Position the caller passed in.
    default: break;
  }
  // With a size of 300 and a page of 100, scBottom asks for 300 and gets 200. A picture smaller
  // than the page has an upper limit of 0 and stays put. The caller receives the limited value
  // even when nothing moves.
  Position = std::clamp(Position, 0, std::max(size - page, 0));
  if (Position == offset) return;
  offset = Position;
  if (HandleAllocated()) InvalidateRect(GetHandle(), &info->ClientRect, false);
}

void TkvCustomImage::RefreshScrollBars() {
  // The state is read before the base call, which may show or hide bars. If either differs
  // afterwards, the view was computed for the wrong client area and has to be redone before the
  // bars are placed.
  const bool horizontal = HorzScrollBarShown(), vertical = VertScrollBarShown();
  TkvCustomEdit::RefreshScrollBars();
  if (horizontal == HorzScrollBarShown() && vertical == VertScrollBarShown()) return;
  // The client rectangle follows the bars, and the bars the client rectangle.
  RefreshView();
  PlaceScrollBars();
}
