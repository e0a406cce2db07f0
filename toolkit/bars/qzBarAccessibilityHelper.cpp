// The navigation node of the bars: selection through the controller, tree walks, key-tip texts.

#include <algorithm>
#include <cmath>

#include "rtl/Exceptions.h"
#include "rtl/Mbcs.h"
#include "toolkit/bars/qzBarNavigation.h"

// Gives the bar nodes their shared behaviour: stepping through the tree of nodes, finding an arrow
// key's target and gathering key tips. A step in tree order goes through NextSelectableAcrossTree;
// a step by geometry collects targets from the root down and hands them to
// FindNearestNavigationTarget. The selection is kept in the navigation controller, not in the
// nodes, so the controller must exist before a node is selected or asked for a neighbour. Key-tip
// levels climb by KeyTipParent, a chain apart from the ParentNode chain that the tree walks use.
TAVREN_CLASS_IMPL(TqzBarAccessibilityHelper)

namespace {

// An operation every node that is asked for it answers.
[[noreturn]] void RaiseHelperNotAnswered() { throw Exception(""); }

// The first ACount characters of the text.
String FirstCharacters(const String& AText, Integer ACount) {
  const char* p = AText.c_str();
  // CharNext steps over whole characters, so a double-byte character is never cut in half; a text
  // shorter than ACount comes back whole.
  const char* end = p + AText.size();
  while (ACount-- > 0 && p < end) p = CharNext(p);
  return String(AText.c_str(), p);
}

}  // namespace

TqzBarHelperRef BarHelperRef(TqzBarAccessibilityHelper* AHelper) {
  return AHelper ? TqzBarHelperRef(static_cast<IqzBarAccessibilityHelper*>(AHelper)) : TqzBarHelperRef();
}

TqzBarHelperRef QueryAccessibilityHelper(TObject* AObject) {
  TqzBarHelperRef helper;
  if (AObject) Supports(AObject, helper);
  return helper;
}

// The node hears that its owner is gone before the reference drops, because other holders may keep
// the node alive. The caller's variable is emptied, so a second call does nothing.
void ReleaseAccessibilityHelper(TqzBarHelperRef& AHelper) {
  if (!AHelper) return;
  AHelper->NotifyOwnerFreed();
  AHelper = nullptr;
}

// Climbs past nodes without a key tip but stops at the topmost one even if it has none. The result
// is nil just when AHelper itself has no key-tip parent.
TqzBarAccessibilityHelper* KeyTipLevelAbove(TqzBarAccessibilityHelper* AHelper) {
  TqzBarAccessibilityHelper* node = AHelper->KeyTipParent();
  while (node && !node->HasKeyTip() && node->KeyTipParent()) node = node->KeyTipParent();
  return node;
}

void LeaveKeyTipContainer(const TqzBarHelperRef& AContainer) { AContainer->BarHelperObject()->LeaveKeyTipLevel(); }

// ---- Node operations -----------------------------------------------------------------------------

void TqzBarAccessibilityHelper::NotifyOwnerFreed() {
  TkvAccessibilityHelper::NotifyOwnerFreed();
  // The controller is tested for nil, so an owner can still release its node while no controller
  // exists.
  if (TqzBarNavigationController* controller = NavigationControllerInstance()) controller->ForgetNode(this);
}

// The question climbs the key-tip parents until an override answers it; a chain that ends without
// one means no. The manager is cleared first, so it stays nil on that answer.
bool TqzBarAccessibilityHelper::KeyTipsAvailable(TInterfacePtr<IqzBarKeyTipWindowsManager>& AWindowsManager) {
  AWindowsManager = nullptr;
  TqzBarAccessibilityHelper* parent = KeyTipParent();
  return parent && parent->KeyTipsAvailable(AWindowsManager);
}

TqzBarManager* TqzBarAccessibilityHelper::OwningBarManager() { RaiseHelperNotAnswered(); }

TqzBarHelperRef TqzBarAccessibilityHelper::DefaultNavigationObject() { RaiseHelperNotAnswered(); }

TqzBarHelperRef TqzBarAccessibilityHelper::NeighbourInDirection(Integer ADirection) {
  std::vector<TqzBarAccessibilityHelper*> candidates;
  // Passing this node as the excluded one leaves out its whole subtree too. Targets must share its
  // row (Left, Right) or its column (Up, Down).
  RootBarHelper()->BarHelperObject()->CollectNavigationTargets(this, candidates, true, ADirection, ScreenRect(CHILDID_SELF));
  // Measured from the keyboard's selection; with none selected, from this node rather than from
  // nothing (a crash).
  TqzBarHelperRef current = NavigationControllerInstance()->CurrentSelection();
  TqzBarAccessibilityHelper* from = current ? current->BarHelperObject() : this;
  return BarHelperRef(FindNearestNavigationTarget(from, candidates, ADirection, true));
}

TqzBarHelperRef TqzBarAccessibilityHelper::RootBarHelper() {
  TqzBarAccessibilityHelper* node = this;
  while (TqzBarAccessibilityHelper* parent = node->ParentHelper()) node = parent;
  return BarHelperRef(node);
}

bool TqzBarAccessibilityHelper::IsCurrentSelection() {
  TqzBarHelperRef current = NavigationControllerInstance()->CurrentSelection();
  return current && current->BarHelperObject() == this;
}

// Not limited to siblings: the walk enters containers, climbs out of the parent and wraps at the
// root, so a sole selectable node gets itself back.
TqzBarHelperRef TqzBarAccessibilityHelper::AdjacentSibling(bool AForward) {
  TqzBarAccessibilityHelper* parent = ParentHelper();
  if (!parent) return nullptr;
  return BarHelperRef(parent->NextSelectableAcrossTree(parent->NavIndexOfChild(this), AForward));
}

void TqzBarAccessibilityHelper::BecomeSelected(bool) {
  NavigationControllerInstance()->SetSelection(BarHelperRef(this), BarHelperRef(ParentHelper()));
}

void TqzBarAccessibilityHelper::LoseSelection(const TqzBarHelperRef&) {
  NavigationControllerInstance()->SetSelection(nullptr, nullptr);
}

String TqzBarAccessibilityHelper::KeyTipText() {
  String text = AssignedKeyTip();
  if (text.empty()) text = DefaultKeyTip();
  // Key tips have at most three characters: "FILE" becomes "FIL".
  return FirstCharacters(text, 3);
}

std::unique_ptr<TqzBarKeyTipData> TqzBarAccessibilityHelper::NewKeyTipData() {
  TqzBarKeyTipInfo info;
  FillKeyTipInfo(info);
  return std::make_unique<TqzBarKeyTipData>(info);
}

void TqzBarAccessibilityHelper::FillKeyTipInfo(TqzBarKeyTipInfo& AInfo) {
  // Resets the whole record, so an override must call this one before it sets fields of its own.
  AInfo = TqzBarKeyTipInfo();
  AInfo.KeyTip = KeyTipText();
  AInfo.Visible = IsVisible();
  AInfo.Action = MakeEvent<&TqzBarAccessibilityHelper::KeyTipExecute>(this);
}

void TqzBarAccessibilityHelper::AddOwnKeyTipData(TqzBarKeyTipList& AList) { AList.push_back(NewKeyTipData()); }

void TqzBarAccessibilityHelper::CollectChildKeyTipData(TqzBarKeyTipList& AList) {
  if (!IsVisible()) return;
  for (Integer i = 0; i < NavChildTotal(); ++i) {
    TqzBarAccessibilityHelper* child = NavChildAt(i);
    if (!child) continue;
    // A selectable child adds its own tip and is not searched further; another child counts as a
    // mere container and is searched for tips below it.
    if (child->IsSelectableTarget())
      child->AddOwnKeyTipData(AList);
    else
      child->CollectChildKeyTipData(AList);
  }
}

void TqzBarAccessibilityHelper::LeaveKeyTipLevel() {
  TqzBarNavigationController* controller = NavigationControllerInstance();
  // With a level above, its key tips take over and the selection moves on; without one, keyboard
  // navigation ends altogether.
  if (TqzBarAccessibilityHelper* above = KeyTipLevelAbove(this)) {
    // Keeps this node alive while the key tips it belongs to are replaced.
    TqzBarHelperRef self = BarHelperRef(this);
    controller->SetKeyTipContainer(BarHelperRef(above), String());
    controller->MoveSelection(true, self);
  } else {
    controller->EndKeyboardNavigation();
  }
}

// ---- Tree ------------------------------------------------------------------------------------------

TqzBarAccessibilityHelper* TqzBarAccessibilityHelper::ChildByIndex(Integer AIndex) {
  // A child that is not a bar node gives nil, as an absent one does.
  return dynamic_cast<TqzBarAccessibilityHelper*>(ChildAt(AIndex));
}

TqzBarAccessibilityHelper* TqzBarAccessibilityHelper::ParentHelper() {
  // A parent of another kind counts as none, so the upward walks treat this node as the root.
  return dynamic_cast<TqzBarAccessibilityHelper*>(ParentNode());
}

// Tries the node itself first, then its children depth first. An invisible node hides everything
// below it.
TqzBarAccessibilityHelper* TqzBarAccessibilityHelper::FirstSelectableDescendant() {
  if (!IsVisible()) return nullptr;
  if (IsSelectableTarget()) return this;
  for (Integer i = 0; i < NavChildTotal(); ++i)
    if (TqzBarAccessibilityHelper* child = NavChildAt(i))
      if (TqzBarAccessibilityHelper* found = child->FirstSelectableDescendant()) return found;
  return nullptr;
}

// ANode itself is never the result. Backward, the children are taken last to first, yet a
// selectable child still comes before its own descendants.
TqzBarAccessibilityHelper* TqzBarAccessibilityHelper::SelectableInSubtree(TqzBarAccessibilityHelper* ANode,
                                                                          bool AForward) {
  Integer total = ANode->NavChildTotal();
  for (Integer k = 0; k < total; ++k) {
    TqzBarAccessibilityHelper* child = ANode->NavChildAt(AForward ? k : total - 1 - k);
    if (!child) continue;
    if (child->IsSelectableTarget()) return child;
    if (TqzBarAccessibilityHelper* found = SelectableInSubtree(child, AForward)) return found;
  }
  return nullptr;
}

TqzBarAccessibilityHelper* TqzBarAccessibilityHelper::NextSelectableAcrossTree(Integer AIndex, bool AForward) {
  Integer total = NavChildTotal();
  // A start outside the children begins at the end it lies beyond, so the walk is one pass.
  Integer index = AIndex < -1 ? -1 : (AIndex > total ? total : AIndex);
  for (;;) {
    // Steps before looking, so the child at AIndex is not tried: -1 forward starts at child 0, the
    // total backward at the last child.
    index += AForward ? 1 : -1;
    if (index < 0 || index >= total) break;
    TqzBarAccessibilityHelper* child = NavChildAt(index);
    if (!child) continue;
    if (child->IsSelectableTarget()) return child;
    if (TqzBarAccessibilityHelper* found = SelectableInSubtree(child, AForward)) return found;
  }
  TqzBarAccessibilityHelper* parent = ParentHelper();
  // At the root the walk wraps. With containers A (a0, a1) and B (b0), forward from a1 climbs to
  // the root and finds b0; from b0 it runs off the end and starts over at a0. Nil means nothing
  // below the root is selectable.
  if (!parent) return SelectableInSubtree(this, AForward);
  return parent->NextSelectableAcrossTree(parent->NavIndexOfChild(this), AForward);
}

void TqzBarAccessibilityHelper::CollectNavigationTargets(TqzBarAccessibilityHelper* AExcluded,
                                                         std::vector<TqzBarAccessibilityHelper*>& AList,
                                                         bool ARequireOverlap, Integer ADirection,
                                                         const TRect& AReference) {
  if (this == AExcluded || !IsVisible()) return;
  if (IsInDirection(ARequireOverlap, ADirection, AReference)) AList.push_back(this);
  for (Integer i = 0; i < NavChildTotal(); ++i)
    if (TqzBarAccessibilityHelper* child = NavChildAt(i))
      child->CollectNavigationTargets(AExcluded, AList, ARequireOverlap, ADirection, AReference);
}

bool TqzBarAccessibilityHelper::IsInDirection(bool ARequireOverlap, Integer ADirection, const TRect& AReference) {
  if (!IsSelectableTarget()) return false;
  TRect r = ScreenRect(CHILDID_SELF);
  bool horizontal = ADirection == kvNavigateLeft || ADirection == kvNavigateRight;
  if (ARequireOverlap) {
    // Touching edges do not overlap: rows 0 to 20 and 20 to 40 are separate.
    bool overlaps = horizontal ? AReference.Top < r.Bottom && r.Top < AReference.Bottom
                               : AReference.Left < r.Right && r.Left < AReference.Right;
    if (!overlaps) return false;
  }
  switch (ADirection) {
    case kvNavigateUp:
      return AReference.Top >= r.Bottom;
    case kvNavigateDown:
      return r.Top >= AReference.Bottom;
    default:
      // Left and Right let targets on both sides pass and reject just an equal horizontal span.
      // NearestFrom drops those behind by their negative distance, and the wrap to the row's far
      // end needs them in the list.
      return !(r.Left == AReference.Left && r.Right == AReference.Right);
  }
}

void TqzBarAccessibilityHelper::CollectKeyTips(TqzBarKeyTipList& AList) {
  CollectChildKeyTipData(AList);
  // Runs after the whole list is gathered, since a text can clash with one from any container.
  MakeKeyTipsUnique(AList);
}

// ---- Arrow-key neighbour -----------------------------------------------------------------------------

namespace {

// How far the candidate lies along the direction (negative: behind), and how many degrees its
// centre lies off the direction.
void MeasureCandidate(const TRect& AFrom, const TRect& ACandidate, Integer ADirection, Integer& ADistance,
                      double& ADeviation) {
  double x1 = AFrom.Left + (AFrom.Right - AFrom.Left) / 2.0, y1 = AFrom.Top + (AFrom.Bottom - AFrom.Top) / 2.0;
  double x2 = ACandidate.Left + (ACandidate.Right - ACandidate.Left) / 2.0;
  double y2 = ACandidate.Top + (ACandidate.Bottom - ACandidate.Top) / 2.0;
  // Screen y grows downward, so the angles are 0 for right, 90 for down, 180 for left and 270 for
  // up.
  double a = std::atan2(y2 - y1, x2 - x1) * 180.0 / M_PI;
  if (a < 0) a += 360;
  switch (ADirection) {
    case kvNavigateLeft:
      a -= 180;
      ADistance = AFrom.Left - ACandidate.Right;
      break;
    case kvNavigateUp:
      a -= 270;
      ADistance = AFrom.Top - ACandidate.Bottom;
      break;
    case kvNavigateDown:
      a -= 90;
      ADistance = ACandidate.Top - AFrom.Bottom;
      break;
    default:
      ADistance = ACandidate.Left - AFrom.Right;
      break;
  }
  // Takes the shorter way round the circle: for Right, a centre at 350 degrees is 10 off, not 350.
  ADeviation = std::min(std::abs(a), a >= 0 ? std::abs(a - 360) : std::abs(a + 360));
}

TqzBarAccessibilityHelper* NearestFrom(const TRect& AFrom, const std::vector<TqzBarAccessibilityHelper*>& ACandidates,
                                       Integer ADirection) {
  TqzBarAccessibilityHelper* winner = nullptr;
  Integer bestDistance = 0;
  double bestDeviation = 0;
  for (TqzBarAccessibilityHelper* candidate : ACandidates) {
    Integer distance;
    double deviation;
    MeasureCandidate(AFrom, candidate->ScreenRect(CHILDID_SELF), ADirection, distance, deviation);
    // Negative means behind or overlapping along the direction; a target that just touches has
    // distance 0 and stays.
    if (distance < 0) continue;
    // The gap between edges decides first and the angle breaks ties; on a full tie the earlier
    // candidate stays.
    if (!winner || distance < bestDistance || (distance == bestDistance && deviation < bestDeviation)) {
      winner = candidate;
      bestDistance = distance;
      bestDeviation = deviation;
    }
  }
  return winner;
}

}  // namespace

TqzBarAccessibilityHelper* FindNearestNavigationTarget(TqzBarAccessibilityHelper* ACurrent,
                                                       const std::vector<TqzBarAccessibilityHelper*>& ACandidates,
                                                       Integer ADirection, bool AWrapRow) {
  // The range test needs Left to be the lowest and Down the highest of the four direction values.
  if (ADirection < kvNavigateLeft || ADirection > kvNavigateDown) return nullptr;
  TRect from = ACurrent->ScreenRect(CHILDID_SELF);
  if (TqzBarAccessibilityHelper* found = NearestFrom(from, ACandidates, ADirection)) return found;
  bool horizontal = ADirection == kvNavigateLeft || ADirection == kvNavigateRight;
  if (!AWrapRow || !horizontal) return nullptr;
  // The far end of the same row: search again from beyond the other end.
  constexpr Integer kFar = 0x3FFFFFFF;
  // Moves the start sideways, keeping its width and row. For Left, a start at 100 to 150 ends at
  // kFar, so the rightmost target is nearest; for Right it begins at -kFar and the leftmost wins.
  // kFar is about half the 32-bit range, which leaves room to subtract screen coordinates without
  // overflow.
  Integer shift = ADirection == kvNavigateLeft ? kFar - from.Right : -kFar - from.Left;
  from.Left += shift;
  from.Right += shift;
  return NearestFrom(from, ACandidates, ADirection);
}
