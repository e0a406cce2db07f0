// The tree-view combo: the item, its drop-down tree with the sizable popup frame, the "Select
// item" dialog and the item's control.

#include <memory>

#include "gdi/DeviceContexts.h"
#include "rtl/Math.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarExtItemsCombos.h"
#include "toolkit/bars/qzBarExtItemsTree.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/bars/qzDropDownFrame.h"
#include "toolkit/foundation/kvGraphics.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"
#include "vcl/DialogForm.h"

// Keeps a combo item whose value is a node of a tree, together with the tree window it drops down.
// The item holds the chosen node and its text in step, while the tree's own selection is just the
// node being browsed until ChooseNode commits it. The popup tree runs its own frame, with a sizing
// grip and a close button, and takes its keys from the editor that keeps the focus. Clicking the
// item can instead open a modal dialog with copied nodes, so its choice comes back as text. The
// control sizes itself for the images and starts the browsing at the item's node.
TAVREN_CLASS_IMPL(TqzBarTreeView)
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarTreeViewCombo,
    PROPERTY(AllowResizing).Default(true),
    PROPERTY(ChooseByDblClick).Default(true),
    PROPERTY(DropDownHeight).Default(200),
    PROPERTY(DropDownWidth).Default(150),
    PROPERTY(FullExpand).Default(false),
    PROPERTY(Images),
    PROPERTY(Indent).Default(19),
    PROPERTY(Items),
    PROPERTY(ShowButtons).Default(true),
    PROPERTY(ShowEditor).Default(false),
    PROPERTY(ShowImageInEdit).Default(true),
    PROPERTY(ShowLines).Default(true),
    PROPERTY(ShowRoot).Default(true),
    PROPERTY(SortType).Default(stNone),
    PROPERTY(StateImages),
    PROPERTY(OnCanSelectNode),
    PROPERTY(OnChanging),
    PROPERTY(OnCollapsed),
    PROPERTY(OnCollapsing),
    PROPERTY(OnCompare),
    PROPERTY(OnExpanded),
    PROPERTY(OnExpanding),
    PROPERTY(OnGetImageIndex),
    PROPERTY(OnGetSelectedIndex),
    PROPERTY(OnTreeViewChange))
TAVREN_CLASS_IMPL(TqzBarTreeViewComboControl)

namespace {

// The border hit-test code the close button answers, so that the frame takes its press.
constexpr LRESULT kCloseButtonHit = HTBORDER;

// The modal dialog with a copy of the combo's tree; the responder knows it as
// "SelectTreeItemDialog" and its tree as ItemTree.
class TTreeComboDialog : public TDialogForm {
  TAVREN_CLASS(TTreeComboDialog, TDialogForm)
 public:
  explicit TTreeComboDialog(TqzBarTreeViewCombo* ACombo);
  // Owned by the dialog. RunDialog reads its selection and its size after the modal loop, so the
  // dialog has to outlive both reads.
  TqzBarTreeView* Tree = nullptr;

 private:
  void FormResize(TObject*);
  // The button size and gap are worked out once from the font in the constructor. FormResize
  // reuses them, so resizing stretches the tree and leaves the buttons their size.
  Integer FButtonWidth = 0;
  Integer FButtonHeight = 0;
  Integer FGap = 0;
};

TAVREN_CLASS_IMPL(TTreeComboDialog)

TTreeComboDialog::TTreeComboDialog(TqzBarTreeViewCombo* ACombo)
    : TDialogForm("SelectTreeItemDialog", ResourceStringText(sqzBarSelectItem), 0, 0) {
  if (TqzBarManager* manager = ACombo->GetBarManager()) GetFont()->Assign(manager->GetFont());
  if (ACombo->GetAllowResizing()) {
    SetBorderStyle(bsSizeable);
    SetBorderIcons(TBorderIcons());
  }
  SetPosition(poScreenCenter);
  // A one-pixel bitmap lends a canvas for measuring text, so no window has to exist yet. With a
  // digit 6 wide and 15 high, a button becomes 72 by 25 and the gap 25 / 4 = 6.
  TBitmap measure;
  measure.SetSize(1, 1);
  TCanvas* canvas = measure.GetCanvas();
  canvas->SetFont(GetFont());
  FButtonWidth = 12 * canvas->TextWidth("0");
  FButtonHeight = MulDiv(canvas->TextHeight("0"), 5, 3);
  FGap = FButtonHeight / 4;

  TqzBarTreeView* source = ACombo->GetTreeView();
  // Passing false makes this an ordinary child tree: it reports no deletions to the combo and uses
  // none of the popup's frame handling.
  Tree = new TqzBarTreeView(this, ACombo, false);
  Tree->SetName("ItemTree");
  Tree->SetParent(this);
  Tree->SetImages(source->GetImages());
  Tree->SetStateImages(source->GetStateImages());
  Tree->SetIndent(source->GetIndent());
  Tree->SetShowButtons(source->GetShowButtons());
  Tree->SetShowLines(source->GetShowLines());
  Tree->SetShowRoot(source->GetShowRoot());
  Tree->SetSortType(source->GetSortType());
  Tree->GetItems()->Assign(source->GetItems());
  TabToButtonsAfterContent();
  // The same client size as the drop-down tree: the frames differ.
  TSize popupFrame = source->FrameSize();
  // A provisional size, there to let the tree's own frame be measured. If the source is 150 wide
  // with a popup frame of 2, and this frame takes 4, the final width is 150 - 2 + 4 = 152, which
  // leaves the same 148 inside.
  Tree->SetBounds(FGap, FGap, 100, 100);
  Integer frameWidth = Tree->GetWidth() - Tree->GetClientWidth();
  Integer frameHeight = Tree->GetHeight() - Tree->GetClientHeight();
  Tree->SetBounds(FGap, FGap, source->GetWidth() - popupFrame.cx + frameWidth,
                  source->GetHeight() - popupFrame.cy + frameHeight);

  GetOkButton()->SetCaption(ResourceStringText(sqzBarOK));
  GetCancelButton()->SetCaption(ResourceStringText(sqzBarCancel));
  // Three gaps across: left of the tree, between tree and buttons, and right of the buttons.
  // FormResize subtracts the same amounts, so its first run gives the tree back the size set
  // above.
  SetClientWidth(Tree->GetWidth() + FButtonWidth + 3 * FGap);
  SetClientHeight(Tree->GetHeight() + 2 * FGap);
  FormResize(this);
  // Attached last because the handler uses the tree and both buttons, which have to be in place by
  // then. The direct call before it does the first layout.
  SetOnResize(MakeEvent<&TTreeComboDialog::FormResize>(this));

  if (ACombo->GetFullExpand()) Tree->FullExpand();
  // The nodes here are copies, so the combo's own node pointer means nothing in this tree and the
  // start node is found by text.
  TTreeNode* node = TqzBarTreeViewCombo::FindNode(Tree, ACombo->GetText());
  if (node)
    node->SetSelected(true);
  else if (TTreeNode* first = Tree->GetItems()->GetFirstNode())
    first->MakeVisible();
  SetActiveControl(Tree);
}

// Lays out the tree at the left and the buttons in a column at the right. The tree's size is held
// at zero or more, since a small enough window would make the subtraction negative.
void TTreeComboDialog::FormResize(TObject*) {
  Integer width = GetClientWidth();
  Integer height = GetClientHeight();
  Tree->SetBounds(FGap, FGap, std::max(width - FButtonWidth - 3 * FGap, 0), std::max(height - 2 * FGap, 0));
  GetOkButton()->SetBounds(width - FGap - FButtonWidth, FGap, FButtonWidth, FButtonHeight);
  GetCancelButton()->SetBounds(width - FGap - FButtonWidth, FGap + FButtonHeight + FGap, FButtonWidth, FButtonHeight);
}

}  // namespace

// ---- Tree ----------------------------------------------------------------------------------------

TqzBarTreeView::TqzBarTreeView(TComponent* AOwner, TqzBarTreeViewCombo* ACombo, bool AIsPopup)
    : TCustomTreeView(AOwner), FCombo(ACombo), FIsPopup(AIsPopup) {
  SetReadOnly(true);
  if (!AIsPopup) return;
  SetVisible(false);
  SetHideSelection(false);
  SetBounds(0, 0, 150, 200);
}

TqzBarTreeView::~TqzBarTreeView() {
  // The popup may be freed by its parent form before the combo goes. Reporting it clears the
  // combo's pointer, so the combo's destructor does not delete the tree a second time.
  if (FIsPopup) FCombo->TreeViewDestroyed(this);
}

bool TqzBarTreeView::Sizable() const { return FIsPopup && FCombo->GetAllowResizing(); }

TqzBarItemControl* TqzBarTreeView::DroppedFromControl() const {
  TqzBarItemLink* link = FCombo->GetActiveLink();
  return link ? link->GetControl() : nullptr;
}

// Takes the painter of the control the tree dropped from, then the manager's default, then the
// base painter class, so the frame can be measured and drawn even with no active link or no
// manager.
TqzBarPainter* TqzBarTreeView::FramePainter() const {
  if (TqzBarItemControl* control = DroppedFromControl()) return control->Painter();
  TqzBarManager* manager = FCombo->GetBarManager();
  return manager ? manager->GetDefaultPainter() : BarPainterClassOf<TqzBarPainter>();
}

// The width and height the popup's frame adds to its client area. With a grip 12 high, a sizable
// popup adds 2 across and 14 down; otherwise it adds 2 each way. The dialog uses this to convert
// sizes in both directions.
TSize TqzBarTreeView::FrameSize() const {
  return TSize(2, 2 + (Sizable() ? FramePainter()->ClassRef()->DropDownGripHeight() : 0));
}

void TqzBarTreeView::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  if (!FIsPopup) return;
  // Above everything and never activated, so the editor keeps the focus. Made as a child of the
  // manager's form, which frees it with itself; a tree without a form is a popup of its own.
  Params.Style &= ~WS_BORDER;
  if (!GetParent()) Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
  Params.ExStyle = (Params.ExStyle & ~WS_EX_CLIENTEDGE) | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  Params.WindowClass.style |= CS_SAVEBITS;
}

void TqzBarTreeView::CreateWnd() {
  inherited::CreateWnd();
  if (!FIsPopup) return;
  // The window leaves the form for the desktop, so it can show anywhere on the screen.
  if (GetWindowLong(GetHandle(), GWL_STYLE) & WS_CHILD) ::SetParent(GetHandle(), nullptr);
  // Drawn as the tree with the focus: the keys come to it from the editor.
  TMessage focus{WM_SETFOCUS, 0, 0, 0};
  // Goes straight to the default handler because WndProc swallows WM_SETFOCUS for the popup, so a
  // message sent the usual way would have no effect.
  DefaultHandler(focus);
}

// Takes a point in client coordinates. The tree view also reports an item for its expand button
// and indent, so the flags are tested too: expanding a branch must not choose its node.
bool TqzBarTreeView::IsOnNode(const TPoint& P) {
  TVHITTESTINFO hit;
  hit.pt = P;
  SendMessage(GetHandle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  return hit.hItem && (hit.flags & TVHT_ONITEM);
}

// Commits the selected node if the item allows it. The dialog's tree can pass on just the text,
// since its node is a copy; the combo's SetText then finds its own node. The popup hands over the
// node itself, which keeps the right one when several share a caption.
void TqzBarTreeView::ChooseNode() {
  TTreeNode* node = GetSelected();
  if (!node || !FCombo->CanSelectNode(node)) return;
  if (!FIsPopup) {
    FCombo->SetText(node->GetText());
    if (auto* form = dynamic_cast<TCustomForm*>(GetParent())) form->SetModalResult(mrOk);
    return;
  }
  if (TqzBarItemLink* link = FCombo->GetActiveLink()) link->GetSourceLink()->RegisterUse(true);
  HideActiveBarControl();
  FCombo->SetSelectedNode(node);
}

// Browsing the popup changes the text in the active editor, not the item's value. The item changes
// when ChooseNode runs.
void TqzBarTreeView::Change(TTreeNode* Node) {
  inherited::Change(Node);
  if (!FIsPopup || !Node) return;
  TqzBarItemLink* link = FCombo->GetActiveLink();
  auto* control = link ? dynamic_cast<TqzBarWinControl*>(link->GetControl()) : nullptr;
  // A hidden editor's text is the caption the edit area draws beside the node's image.
  if (control && control->GetInPlaceActive()) control->SetInnerText(Node->GetText());
}

void TqzBarTreeView::Delete(TTreeNode* Node) {
  // Reported before the inherited call, so the combo drops its pointer while the node still
  // exists.
  if (FIsPopup) FCombo->NodeDeleted(Node);
  inherited::Delete(Node);
}

// The item follows its node's new caption, whether or not the tree was ever dropped down.
void TqzBarTreeView::NodeChanged(TTreeNode* Node) {
  inherited::NodeChanged(Node);
  if (FIsPopup && Node && Node == FCombo->GetSelectedNode()) FCombo->SelectedNodeChanged();
}

void TqzBarTreeView::Click() {
  inherited::Click();
  // Uses the point of the press recorded by WndProc, so a click on empty space or on an expand
  // button leaves the drop-down open.
  if (!FCombo->GetChooseByDblClick() && HandleAllocated() && IsOnNode(FPressPoint)) ChooseNode();
}

void TqzBarTreeView::DblClick() {
  inherited::DblClick();
  if (FCombo->GetChooseByDblClick() && HandleAllocated() && IsOnNode(FPressPoint)) ChooseNode();
}

void TqzBarTreeView::PaintFrame() {
  FramePainter()->DrawDropDownNonClient(GetHandle(), Sizable(), FGripCorner, FGripRect, FCloseButtonRect,
                                        FCloseButtonHot, FCloseButtonTracking);
}

void TqzBarTreeView::SetCloseButtonState(bool AHot, bool ATracking) {
  // Hit tests and mouse moves arrive in a steady stream, so the frame is redrawn just when one of
  // the two flags changes.
  if (FCloseButtonHot == AHot && FCloseButtonTracking == ATracking) return;
  FCloseButtonHot = AHot;
  FCloseButtonTracking = ATracking;
  if (HandleAllocated()) PaintFrame();
}

// Takes the screen point of a WM_NCHITTEST, so FGripRect and FCloseButtonRect have to be in screen
// coordinates. Besides answering, it updates the button's hot state, except while the button is
// pressed, when WM_MOUSEMOVE looks after it.
bool TqzBarTreeView::FrameHitTest(TMessage& Message) {
  // The words are signed: on a monitor left of the main one the low word may be 0xFFF6, which has
  // to read as -10 and not 65526.
  TPoint p(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
  if (!Sizable()) return false;
  if (PtInRect(&FGripRect, p)) {
    Message.Result = HitTestOfCorner(FGripCorner);
    return true;
  }
  // The hit test comes to the window under the point; the button answers unless another window
  // holds the mouse.
  bool over = PtInRect(&FCloseButtonRect, p) && (!GetCapture() || GetCapture() == GetHandle());
  if (!FCloseButtonTracking) SetCloseButtonState(over, false);
  if (!over) return false;
  Message.Result = kCloseButtonHit;
  return true;
}

// Moves the two edges that meet at the grip and leaves the opposite ones alone. With the grip at
// bottom right, a drag from (400, 300) to (430, 290) moves the right edge by 30 and the bottom by
// -10. The sums start from the rectangle at the press, not the last one, so movement lost at the
// minimum size does not build up into an offset from the mouse.
void TqzBarTreeView::SizeTo(const TPoint& AScreenPoint) {
  const Integer dx = AScreenPoint.X - FSizeStart.X;
  const Integer dy = AScreenPoint.Y - FSizeStart.Y;
  const bool right = FGripCorner == gcTopRight || FGripCorner == gcBottomRight;
  const bool bottom = FGripCorner == gcBottomLeft || FGripCorner == gcBottomRight;
  TRect r = FSizeStartRect;
  if (right)
    r.Right = std::max(r.Right + dx, r.Left + qzTreeDropDownMinSize);
  else
    r.Left = std::min(r.Left + dx, r.Right - qzTreeDropDownMinSize);
  if (bottom)
    r.Bottom = std::max(r.Bottom + dy, r.Top + qzTreeDropDownMinSize);
  else
    r.Top = std::min(r.Top + dy, r.Bottom - qzTreeDropDownMinSize);
  SetWindowPos(GetHandle(), nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
}

void TqzBarTreeView::WndProc(TMessage& Message) {
  // The node a click or double click chooses is the one under the press, in the popup and in the
  // dialog's tree alike.
  if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK)
    FPressPoint = TPoint(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
  // Enter chooses, in the dialog too: there it does not press the dialog's OK button past the
  // item's say on the node.
  if (Message.Msg == CM_WANTSPECIALKEY && Message.WParam == VK_RETURN) {
    // Claims the key before the dialog handles it, so it arrives as the WM_KEYDOWN handled next.
    Message.Result = 1;
    return;
  }
  if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_RETURN) {
    ChooseNode();
    return;
  }
  if (!FIsPopup) return inherited::WndProc(Message);
  switch (Message.Msg) {
    case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
    // Focus requests are ignored: the editor keeps the focus and hands the keys over.
    case WM_SETFOCUS: return;
    case WM_NCCALCSIZE: {
      inherited::WndProc(Message);
      // LParam points either to a RECT or to NCCALCSIZE_PARAMS, whose first member is the window
      // rectangle, so one cast serves both forms.
      auto* r = reinterpret_cast<RECT*>(Message.LParam);
      TRect content(*r);
      FramePainter()->AdjustDropDownContent(GetHandle(), content, Sizable(), DroppedFromControl(), FGripCorner);
      *r = content;
      return;
    }
    case WM_NCPAINT:
      PaintFrame();
      return;
    case WM_NCHITTEST:
      if (FrameHitTest(Message)) return;
      break;
    case WM_NCLBUTTONDOWN:
      // WParam carries the code FrameHitTest answered, so the press is matched against the same
      // corner.
      if (Sizable() && static_cast<LRESULT>(Message.WParam) == HitTestOfCorner(FGripCorner)) {
        FSizing = true;
        FSizeStart = TPoint(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
        GetWindowRect(GetHandle(), &FSizeStartRect);
        // With the capture held, the moves and the release arrive here as client messages even
        // when the mouse is outside the window.
        SetCapture(GetHandle());
        return;
      }
      // The hit code alone could also mean a plain border, so the button must be hot as well.
      if (Message.WParam == static_cast<WPARAM>(kCloseButtonHit) && FCloseButtonHot) {
        SetCapture(GetHandle());
        SetCloseButtonState(true, true);
        return;
      }
      break;
    case WM_MOUSEMOVE:
      if (FSizing) {
        POINT p{static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
        ::ClientToScreen(GetHandle(), &p);
        // Screen coordinates are needed because the window itself moves when a left or top edge is
        // dragged, and client coordinates would shift with it.
        SizeTo(TPoint(p.X, p.Y));
        return;
      }
      if (FCloseButtonTracking) {
        POINT p{static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
        ::ClientToScreen(GetHandle(), &p);
        // Dragging off the button clears its hot state but keeps the press, so coming back before
        // the release still closes the drop-down.
        SetCloseButtonState(PtInRect(&FCloseButtonRect, p), true);
        return;
      }
      break;
    case WM_LBUTTONUP:
      if (FSizing) {
        // Releasing the capture brings WM_CAPTURECHANGED, and that is where FSizing is cleared.
        ReleaseCapture();
        return;
      }
      if (FCloseButtonTracking) {
        // Read before the release, because the WM_CAPTURECHANGED it causes resets the hot state.
        bool over = FCloseButtonHot;
        ReleaseCapture();
        SetCloseButtonState(false, false);
        if (over) HideActiveBarControl();
        return;
      }
      break;
    // Losing the capture to another window ends a sizing or a button press just as a release does,
    // but without closing the drop-down.
    case WM_CAPTURECHANGED:
    case WM_NCMOUSELEAVE:
    case WM_MOUSELEAVE:
      inherited::WndProc(Message);
      if (Message.Msg == WM_CAPTURECHANGED) FSizing = false;
      SetCloseButtonState(false, false);
      return;
    case WM_SYSCOLORCHANGE:
      inherited::WndProc(Message);
      RecreateWnd();
      return;
    default: break;
  }
  inherited::WndProc(Message);
}

// ---- Item ----------------------------------------------------------------------------------------

TqzBarTreeViewCombo::TqzBarTreeViewCombo(TComponent* AOwner)
    : TCustomqzBarCombo(AOwner), FTreeView(new TqzBarTreeView(nullptr, this, true)) {
  // The tree has no owner. With a form it becomes the form's child and is freed with it; without
  // one it stays parentless until this item deletes it.
  if (TqzBarManager* manager = GetBarManager())
    if (TWinControl* form = manager->GetOwnerControl()) FTreeView->SetParent(form);
  SetShowEditor(false);
  LoadBarItemGlyph(this, "QZBARTREEVIEWCOMBO");
}

TqzBarTreeViewCombo::~TqzBarTreeViewCombo() {
  // The nodes go without reporting to an item that is going.
  FSelectedNode = nullptr;
  delete FTreeView;
}

void TqzBarTreeViewCombo::TreeViewDestroyed(TqzBarTreeView* ATree) {
  if (FTreeView == ATree) FTreeView = nullptr;
}

// Walks the whole tree in order, children included, ignoring case. The first match wins, so among
// nodes with equal captions a later one can't be reached by text. Gives null for a null tree,
// which callers rely on once the popup has been freed.
TTreeNode* TqzBarTreeViewCombo::FindNode(TCustomTreeView* ATree, const String& AText) {
  if (!ATree) return nullptr;
  for (TTreeNode* node = ATree->GetItems()->GetFirstNode(); node; node = node->GetNext())
    if (SameText(node->GetText(), AText)) return node;
  return nullptr;
}

void TqzBarTreeViewCombo::SetSelectedNode(TTreeNode* Value) {
  if (FSelectedNode == Value) return;
  FSelectedNode = Value;
  SelectedNodeChanged();
}

void TqzBarTreeViewCombo::NodeDeleted(TTreeNode* ANode) {
  // The item keeps its text; just the link to the node goes.
  if (FSelectedNode == ANode) FSelectedNode = nullptr;
}

// Brings the text in line with the selected node, or empties it when there is none. FApplyingNode
// stops SetText from looking the node up again: if the second of two nodes called "Other" was
// chosen, the lookup would switch to the first. The old flag value is put back, also on an
// exception, so that nested calls work.
void TqzBarTreeViewCombo::SelectedNodeChanged() {
  bool applying = std::exchange(FApplyingNode, true);
  try {
    String text = FSelectedNode ? FSelectedNode->GetText() : String();
    // Moving between nodes with the same caption leaves the text as it is, so the change is
    // announced directly.
    if (text == GetText())
      FireChange();
    else
      SetText(text);
  } catch (...) {
    FApplyingNode = applying;
    throw;
  }
  FApplyingNode = applying;
  RepaintControls();
}

void TqzBarTreeViewCombo::SetText(const String& Value) {
  // While loading the nodes may come after the text: Loaded finds its node.
  if (!IsLoading() && !FApplyingNode) FSelectedNode = FindNode(FTreeView, Value);
  // Comes after the node is updated, so whatever the inherited call triggers sees text and node
  // together. Text that matches no node leaves the node null.
  inherited::SetText(Value);
}

void TqzBarTreeViewCombo::Loaded() {
  inherited::Loaded();
  FSelectedNode = FindNode(FTreeView, GetText());
}

bool TqzBarTreeViewCombo::CanSelectNode(TTreeNode* ANode) {
  bool allow = true;
  FOnCanSelectNode(this, ANode, allow);
  return allow;
}

void TqzBarTreeViewCombo::SetImages(TCustomImageList* Value) {
  if (GetImages() == Value) return;
  FTreeView->SetImages(Value);
  // The control's height depends on the image height, so a repaint would not be enough.
  if (!IsLoading()) RebuildBarsOfKinds(qzAllBarKinds);
}

void TqzBarTreeViewCombo::SetStateImages(TCustomImageList* Value) {
  if (GetStateImages() == Value) return;
  FTreeView->SetStateImages(Value);
  if (!IsLoading()) RebuildBarsOfKinds(qzAllBarKinds);
}

void TqzBarTreeViewCombo::SetShowImageInEdit(bool Value) {
  if (FShowImageInEdit == Value) return;
  FShowImageInEdit = Value;
  if (GetImages() && !IsLoading()) RebuildBarsOfKinds(qzAllBarKinds);
}

bool TqzBarTreeViewCombo::KeyGoesToDropDown(Word AKey, TShiftState AShift) {
  // Enter has to reach the tree, whose WndProc turns it into ChooseNode.
  return AKey == VK_RETURN || inherited::KeyGoesToDropDown(AKey, AShift);
}

HWND TqzBarTreeViewCombo::GetDropDownHandle() {
  if (HWND window = inherited::GetDropDownHandle()) return window;
  return FTreeView ? FTreeView->GetHandle() : nullptr;
}

void TqzBarTreeViewCombo::OpenDropDownAt(Integer X, Integer Y) {
  if (!FTreeView) return;
  // The tree looks like the editor it drops from.
  ApplyEditorLook(FTreeView);
  TqzBarItemLink* link = GetActiveLink();
  if (FFullExpand) FTreeView->FullExpand();
  auto* control = link ? dynamic_cast<TqzBarWinControl*>(link->GetControl()) : nullptr;
  String current = GetText();
  // Text typed in a visible editor but not yet applied takes precedence over the item's own text.
  if (control && control->GetInPlaceActive() && !control->EditorHidden()) control->GetInnerText(current);
  // With equal texts the tree's selection is left alone: SetInPlaceActive has set it to the exact
  // node, and a search by text could land on an earlier one with the same caption.
  if (current != GetText())
    if (TTreeNode* node = FindNode(FTreeView, current)) FTreeView->SetSelected(node);
  FTreeView->HandleNeeded();
  TTreeNode* selected = FTreeView->GetSelected();
  if (!selected && FTreeView->GetItems()->GetFirstNode()) FTreeView->GetItems()->GetFirstNode()->MakeVisible();
  if (selected) selected->MakeVisible();
  inherited::OpenDropDownAt(X, Y);
}

void TqzBarTreeViewCombo::DrawEditArea(TqzBarItemControl* AControl, TkvCanvas* ACanvas, const TRect& R) {
  TCustomImageList* images = GetImages();
  if (!FShowImageInEdit || !images) return inherited::DrawEditArea(AControl, ACanvas, R);
  auto* control = dynamic_cast<TqzBarWinControl*>(AControl);
  bool editing = control && control->GetInPlaceActive();
  // During editing the image follows the node being browsed in the tree; otherwise it belongs to
  // the chosen node.
  TTreeNode* node = editing ? FTreeView->GetSelected() : FSelectedNode;
  TCanvas* canvas = ACanvas->GetCanvas();
  RECT fill = R;
  FillRect(ACanvas->DCHandle(), &fill, ACanvas->CurrentBrush()->GetHandle());
  Integer x = R.Left + 1;
  TCustomImageList* states = GetStateImages();
  if (node && states) {
    Integer state = node->GetStateIndex();
    if (state >= 0 && state < states->GetCount()) {
      states->Draw(canvas, x, R.Top + (R.Height() - states->GetHeight()) / 2, state);
      x += states->GetWidth();
    }
  }
  Integer image = -1;
  if (node) {
    // The selected image is preferred, then the normal one, and indexes outside the list are
    // passed over. With 5 images, a selected index of 7 and an image index of 2, image 2 is drawn.
    if (node->GetSelectedIndex() >= 0 && node->GetSelectedIndex() < images->GetCount())
      image = node->GetSelectedIndex();
    else if (node->GetImageIndex() >= 0 && node->GetImageIndex() < images->GetCount())
      image = node->GetImageIndex();
  }
  // A node without an image still leaves its place empty, so the texts line up. With R.Left 10 and
  // both lists 16 wide, a drawn state image moves x from 11 to 27 and the text starts at 27 + 16 +
  // 5 = 48.
  if (image >= 0) images->Draw(canvas, x, R.Top + (R.Height() - images->GetHeight()) / 2, image);
  // The text after the image's place, on one line level with the images: the edit is as high as
  // they are, not as its text.
  RECT text = TRect(x + images->GetWidth() + 3 + 2, R.Top, R.Right - 2, R.Bottom);
  // The link being edited shows the text in progress, and the item's other links keep showing the
  // applied text.
  String value = AControl && AControl->GetLink() == GetEditingLink() ? GetCurrentText() : GetText();
  HDC dc = ACanvas->DCHandle();
  // The calls below go to the device context directly, so the canvas must first have its handle
  // and font selected there.
  canvas->RequiredState(TCanvasState{csHandleValid, csFontValid});
  SetTextColor(dc, ColorToRGB(ACanvas->CurrentFont()->GetColor()));
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, value.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetBkMode(dc, OPAQUE);
}

void TqzBarTreeViewCombo::FireClick() {
  inherited::FireClick();
  // An OnClick handler replaces the dialog, and a read-only item has nothing to choose.
  if (GetOnClick() || GetReadOnly()) return;
  RunDialog();
}

void TqzBarTreeViewCombo::RunDialog() {
  auto dialog = std::make_unique<TTreeComboDialog>(this);
  if (dialog->ShowModal() == mrOk)
    if (TTreeNode* node = dialog->Tree->GetSelected()) SetText(node->GetText());
  // A resized dialog resizes the drop-down.
  TSize frame = FTreeView->FrameSize();
  // The reverse of the sizing in the dialog's constructor, done after Cancel too: a dialog tree of
  // 200 by 300 inside gives a popup of 202 by 302 when its frame adds 2 each way.
  FTreeView->SetBounds(FTreeView->GetLeft(), FTreeView->GetTop(), dialog->Tree->GetClientWidth() + frame.cx,
                       dialog->Tree->GetClientHeight() + frame.cy);
}

// ---- Control -------------------------------------------------------------------------------------

Integer TqzBarTreeViewComboControl::GetHeight() {
  Integer height = inherited::GetHeight();
  TqzBarTreeViewCombo* combo = GetTreeViewCombo();
  // Without images in the edit area, or when painted rotated, the inherited height stands.
  if (!combo || !combo->GetShowImageInEdit() || !combo->GetImages() || GetPaintType() == qzPaintRotated) return height;
  Integer images = combo->GetImages()->GetHeight();
  if (combo->GetStateImages()) images = std::max(images, combo->GetStateImages()->GetHeight());
  // Leaves 6 pixels around the taller of the two lists: images 24 high need 30, so an inherited
  // height of 21 grows to 30.
  return std::max(height, images + 6);
}

void TqzBarTreeViewComboControl::SetInPlaceActive(bool AFlag) {
  inherited::SetInPlaceActive(AFlag);
  TqzBarTreeViewCombo* combo = GetTreeViewCombo();
  if (!AFlag || !combo) return;
  TTreeNode* node = combo->GetSelectedNode();
  // The item may have text but no node, for example when the node was added after the text was
  // set. If the search fails as well, selecting null clears what earlier browsing left selected.
  if (!node) node = TqzBarTreeViewCombo::FindNode(combo->GetTreeView(), combo->GetText());
  combo->GetTreeView()->SetSelected(node);
}
