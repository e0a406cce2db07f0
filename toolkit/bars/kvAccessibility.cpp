// The accessibility node base: tree operations, and the accessibility interfaces mapped onto them.

#include "toolkit/bars/kvAccessibility.h"

#include "gdi/Modules.h"
#include "rtl/Exceptions.h"
#include "user/Rects.h"
#include "user/User.h"
#include "vcl/Menus.h"

TAVREN_CLASS_IMPL(TkvAccessibilityHelper)

namespace {

using TAccessibleObjectFromWindowProc = HRESULT (*)(HWND AWnd, DWORD AObjectId, const TInterfaceId& AIID,
                                                      void** AObject);

// Starts not yet matched by an end; the library is loaded when this leaves 0 and released when it
// returns to 0.
Integer gEntryCount = 0;
HMODULE gOleAccLibrary = nullptr;
// Stays null when the library or its entry point is not found, so get_accParent tests it before
// calling.
TAccessibleObjectFromWindowProc gAccessibleObjectFromWindow = nullptr;

// An abstract operation a descendant that needs it did not answer: raised with an empty message.
TAVREN_DECLARE_EXCEPTION(EkvAccessibilityNotAnswered, Exception);

// Being noreturn, it can stand as the whole body of an operation that returns a value. The type is
// one of its own so that IsSimpleElementChild can catch this case and let other failures pass.
[[noreturn]] void RaiseNotAnswered() { throw EkvAccessibilityNotAnswered(""); }

// No exception leaves an accessibility method: one that crossed the interface would bring down the
// client that asked (a crash), so a failure inside becomes E_FAIL.
template <class F>
HRESULT Guarded(F&& ABody) {
  // Only the return code is replaced: what the body already wrote stays written. The interface
  // methods therefore clear their outputs before entering here, and a body that throws ahead of
  // its assignment leaves them empty.
  try {
    return ABody();
  } catch (...) {
    return E_FAIL;
  }
}

// The type is tested first because lVal holds a number only when vt is VT_I4.
bool IsSelf(const VARIANT& AChildId) { return AChildId.vt == VT_I4 && AChildId.lVal == CHILDID_SELF; }

// The navigation direction of an MSAA direction; -1 for one that has none, which the caller refuses
// rather than navigate in a direction it never was given (input handled unsafely).
Integer DirectionOfNavDir(LONG ANavDir) {
  switch (ANavDir) {
    case NAVDIR_UP:
      return kvNavigateUp;
    case NAVDIR_DOWN:
      return kvNavigateDown;
    case NAVDIR_LEFT:
      return kvNavigateLeft;
    case NAVDIR_RIGHT:
      return kvNavigateRight;
    case NAVDIR_NEXT:
      return kvNavigateNext;
    case NAVDIR_PREVIOUS:
      return kvNavigatePrevious;
  }
  // NAVDIR_FIRSTCHILD and NAVDIR_LASTCHILD would end here too, but accNavigate answers them before
  // it asks for a direction.
  return -1;
}

}  // namespace

// The owner is held as a plain pointer. NotifyOwnerFreed only turns FOwnerAlive off and leaves the
// pointer as it was, so IsOwnerAlive has to be asked before GetOwnerObject's answer is used.
TkvAccessibilityHelper::TkvAccessibilityHelper(TObject* AOwnerObject) : FOwnerObject(AOwnerObject) {}

// ---- Operations descendants answer --------------------------------------------------------------

void TkvAccessibilityHelper::NotifyOwnerFreed() { FOwnerAlive = false; }

bool TkvAccessibilityHelper::ChildIsSimpleElement(Integer) { RaiseNotAnswered(); }

// A client gets here only when SupportedFeatures includes afDefaultAction. A descendant that sets
// the flag without overriding this reports S_OK with nothing done.
void TkvAccessibilityHelper::DoDefaultAction(Integer) {}

// The outputs are left alone on false; get_accFocus presets them and answers S_FALSE.
bool TkvAccessibilityHelper::GetFocusedChild(bool&, Integer&) { return false; }

// Works as a pair with ChildTotal: the callers here pass indexes from 0 to ChildTotal() - 1 and
// accept nullptr for a child that has no helper.
TkvAccessibilityHelper* TkvAccessibilityHelper::ChildAt(Integer) { return nullptr; }

Integer TkvAccessibilityHelper::ChildTotal() { return 0; }

// Needed by any node whose children navigate to their siblings: a child's accNavigate asks its
// parent this, and the raise makes that call answer E_FAIL.
Integer TkvAccessibilityHelper::IndexOfChild(TkvAccessibilityHelper*) { RaiseNotAnswered(); }

String TkvAccessibilityHelper::GetDefaultActionDescription(Integer) { return String(); }

String TkvAccessibilityHelper::GetDescription(Integer) { return String(); }

Integer TkvAccessibilityHelper::HitTestChild(Integer, Integer, Integer&) { return kvHitNothing; }

void TkvAccessibilityHelper::GetKeyboardAccess(Integer, Word& AShortCut, String& ACaptionWithAccelChars) {
  AShortCut = 0;
  ACaptionWithAccelChars.clear();
}

String TkvAccessibilityHelper::AccessibleName(Integer) { return String(); }

// With no window and no parent node, get_accParent has nothing to name and answers S_FALSE.
HWND TkvAccessibilityHelper::OwnerWindow() { return nullptr; }

TkvAccessibilityHelper* TkvAccessibilityHelper::ParentNode() { return nullptr; }

Integer TkvAccessibilityHelper::GetRole(Integer) { return 0; }

TRect TkvAccessibilityHelper::ScreenRect(Integer) { return TRect(); }

bool TkvAccessibilityHelper::IsSelectableTarget() { return false; }

Integer TkvAccessibilityHelper::StateFlags(Integer) { return 0; }

// With no flags set, the methods that test a feature answer DISP_E_MEMBERNOTFOUND, apart from a
// move from the node itself, which depends on the parent's flags. Name, role, state and the child
// methods do not ask for a feature.
TkvAccessibilityFeatures TkvAccessibilityHelper::SupportedFeatures(Integer) { return 0; }

// Reached from get_accValue only under afValue, so a descendant that sets this flag must answer
// here or its clients receive E_FAIL.
String TkvAccessibilityHelper::AccessibleValue(Integer) { RaiseNotAnswered(); }

// Takes and returns indexes counted from 0, not child ids. accNavigate treats the start index
// itself, or an index outside the children, as no move.
Integer TkvAccessibilityHelper::NavigateChild(Integer, Integer) { RaiseNotAnswered(); }

void TkvAccessibilityHelper::StoreAccessibleValue(Integer, const String&) {}

// ---- Tree -----------------------------------------------------------------------------------------

Integer TkvAccessibilityHelper::NextSelectableChildIndex(Integer AStart, bool AForward) {
  Integer total = ChildTotal();
  // With no children, a start of 0 already raises, while a negative start passes and the walk
  // returns -1.
  if (AStart >= total) RaiseNotAnswered();
  // A negative start is placed just outside the end the walk comes from, since the loop steps
  // before it looks. With 5 children, -1 forward looks at 0 first, and -1 backward begins at 5 and
  // looks at 4 first. A start of 2 is never itself returned.
  Integer index = AStart < 0 ? (AForward ? -1 : total) : AStart;
  for (;;) {
    index += AForward ? 1 : -1;
    if (index < 0 || index >= total) return -1;
    TkvAccessibilityHelper* child = ChildAt(index);
    // Children without a helper are stepped over like those that are not selectable.
    if (child && child->IsSelectableTarget()) return index;
  }
}

TkvAccessibilityHelper* TkvAccessibilityHelper::RootNode() {
  // Climbs until ParentNode answers nullptr, so the parent links must not form a ring. A node
  // without a parent is its own root.
  TkvAccessibilityHelper* node = this;
  while (TkvAccessibilityHelper* parent = node->ParentNode()) node = parent;
  return node;
}

// Reads this node's own flags and does not look at its ancestors. The base StateFlags answers 0,
// which counts as visible.
bool TkvAccessibilityHelper::IsVisible() { return (StateFlags(CHILDID_SELF) & STATE_SYSTEM_INVISIBLE) == 0; }

// ---- Helpers of the interface methods -------------------------------------------------------------

bool TkvAccessibilityHelper::OwnerAliveCheck(HRESULT& AResult) {
  // AResult is not written when the owner lives. Callers declare their result without a value and
  // may return it only after a false answer.
  if (FOwnerAlive) return true;
  AResult = S_OK;
  return false;
}

bool TkvAccessibilityHelper::DecodeChildId(const VARIANT& AChildId, Integer& AIndex, HRESULT& AResult) {
  if (!OwnerAliveCheck(AResult)) return false;
  // The node itself becomes index 0, the same number as the first child's index; the two stay
  // apart only because children with helpers are refused below.
  if (IsSelf(AChildId)) {
    AIndex = 0;
    return true;
  }
  // A negative id would name the element before the first and reach the children's lists out of
  // their range (input handled unsafely): refused like an id above the children.
  AResult = E_INVALIDARG;
  // With 3 children, ids 1 to 3 pass and 4 is refused. Id 0 as VT_I4 was taken as the node itself
  // above.
  if (AChildId.vt != VT_I4 || AChildId.lVal < 0 || AChildId.lVal > ChildTotal()) return false;
  AIndex = AChildId.lVal - 1;
  // AResult still holds E_INVALIDARG here, so a child with a helper of its own is refused by
  // number. A client gets that child's object from get_accChild and asks it about itself.
  return IsSimpleElementChild(AIndex);
}

void TkvAccessibilityHelper::ExposeChildObject(VARIANT& AChildId) {
  if (AChildId.vt != VT_I4 || AChildId.lVal == CHILDID_SELF) return;
  // The index is taken before Clear below wipes the number it comes from. An id that is out of
  // range, names a simple element or has no helper stays a plain number.
  Integer index = AChildId.lVal - 1;
  if (index < 0 || index >= ChildTotal() || IsSimpleElementChild(index)) return;
  if (TkvAccessibilityHelper* child = ChildAt(index)) {
    AChildId.Clear();
    AChildId.vt = VT_DISPATCH;
    AChildId.pdispVal = static_cast<IDispatch*>(child);
  }
}

// No node of this system answers ChildIsSimpleElement: every child has a helper of its own, so a
// child id that reaches the unanswered base is taken for such a child.
bool TkvAccessibilityHelper::IsSimpleElementChild(Integer AIndex) {
  try {
    // Only the unanswered case means false; any other exception goes on to the Guarded call around
    // the interface method.
    return ChildIsSimpleElement(AIndex);
  } catch (const EkvAccessibilityNotAnswered&) {
    return false;
  }
}

// Serves names, descriptions and keyboard shortcuts. Values and default actions answer S_OK even
// when their text is empty.
HRESULT TkvAccessibilityHelper::StringResultCode(const String& AText) { return AText.empty() ? S_FALSE : S_OK; }

// ---- IDispatch -----------------------------------------------------------------------------------

HRESULT TkvAccessibilityHelper::GetTypeInfoCount(UINT* pctinfo) {
  // No type information is offered, so clients have to call through the IAccessible table rather
  // than by name. The four IDispatch methods run no descendant operation and do without Guarded.
  if (pctinfo) *pctinfo = 0;
  HRESULT result;
  return OwnerAliveCheck(result) ? E_NOTIMPL : result;
}

HRESULT TkvAccessibilityHelper::GetTypeInfo(UINT, DWORD, void** ppTInfo) {
  if (ppTInfo) *ppTInfo = nullptr;
  HRESULT result;
  return OwnerAliveCheck(result) ? E_NOTIMPL : result;
}

HRESULT TkvAccessibilityHelper::GetIDsOfNames(const TInterfaceId&, const char* const*, UINT, DWORD, LONG*) {
  HRESULT result;
  return OwnerAliveCheck(result) ? E_NOTIMPL : result;
}

HRESULT TkvAccessibilityHelper::Invoke(LONG, const TInterfaceId&, DWORD, WORD, void*, VARIANT* pVarResult, void*,
                                       UINT*) {
  if (pVarResult) pVarResult->Clear();
  HRESULT result;
  return OwnerAliveCheck(result) ? E_NOTIMPL : result;
}

// ---- IAccessible -----------------------------------------------------------------------------------

HRESULT TkvAccessibilityHelper::get_accParent(TInterfacePtr<IDispatch>& ppdispParent) {
  ppdispParent = nullptr;
  return Guarded([&] {
    HRESULT result;
    if (!OwnerAliveCheck(result)) return result;
    // Inside the tree the parent is another node. Only a node without one goes on to the window
    // that holds it.
    if (TkvAccessibilityHelper* parent = ParentNode()) {
      ppdispParent = static_cast<IDispatch*>(parent);
      return S_OK;
    }
    HWND owner = OwnerWindow();
    if (!owner || !gAccessibleObjectFromWindow) return S_FALSE;
    // A child window lies within its parent window, and a top-level one within the desktop, so the
    // tree continues into the system's own window objects.
    HWND window = (GetWindowLongPtr(owner, GWL_STYLE) & WS_CHILD) ? GetParent(owner) : GetDesktopWindow();
    void* object = nullptr;
    if (gAccessibleObjectFromWindow(window, OBJID_WINDOW, IDispatch::IID, &object) != S_OK || !object) return S_FALSE;
    // AccessibleObjectFromWindow returns a reference that the caller already owns, hence Attach
    // rather than a plain assignment.
    ppdispParent = TInterfacePtr<IDispatch>::Attach(static_cast<IDispatch*>(object));
    return S_OK;
  });
}

HRESULT TkvAccessibilityHelper::get_accChildCount(LONG* pcountChildren) {
  *pcountChildren = 0;
  return Guarded([&] {
    HRESULT result;
    if (!OwnerAliveCheck(result)) return result;
    *pcountChildren = ChildTotal();
    return S_OK;
  });
}

HRESULT TkvAccessibilityHelper::get_accChild(const VARIANT& varChild, TInterfacePtr<IDispatch>& ppdispChild) {
  ppdispChild = nullptr;
  return Guarded([&] {
    HRESULT result;
    if (!OwnerAliveCheck(result)) return result;
    // Children are numbered from 1: the node itself is no child of its own, and id 0 or below would
    // ask for the child before the first (input handled unsafely). A child without a helper is no
    // success to report (a failure reported as success): S_FALSE.
    if (varChild.vt != VT_I4 || varChild.lVal < 1 || varChild.lVal > ChildTotal()) return E_INVALIDARG;
    // Ids count from 1 and indexes from 0: id 3 asks for ChildAt(2).
    Integer index = varChild.lVal - 1;
    // A simple element has no object to hand out; it is reached by its number through this node.
    if (IsSimpleElementChild(index)) return S_FALSE;
    TkvAccessibilityHelper* child = ChildAt(index);
    if (!child) return S_FALSE;
    ppdispChild = static_cast<IDispatch*>(child);
    return S_OK;
  });
}

HRESULT TkvAccessibilityHelper::get_accName(const VARIANT& varChild, TOwnedBSTR& pszName) {
  pszName.Clear();
  return Guarded([&] {
    HRESULT result;
    Integer index;
    if (!DecodeChildId(varChild, index, result)) return result;
    String name = AccessibleName(index);
    pszName.Assign(name);
    return StringResultCode(name);
  });
}

HRESULT TkvAccessibilityHelper::get_accValue(const VARIANT& varChild, TOwnedBSTR& pszValue) {
  pszValue.Clear();
  return Guarded([&] {
    HRESULT result;
    Integer index;
    if (!DecodeChildId(varChild, index, result)) return result;
    // The feature is asked for the decoded element, so the node and a simple element can differ in
    // what they support.
    if (!(SupportedFeatures(index) & afValue)) return DISP_E_MEMBERNOTFOUND;
    pszValue.Assign(AccessibleValue(index));
    return S_OK;
  });
}

HRESULT TkvAccessibilityHelper::get_accDescription(const VARIANT& varChild, TOwnedBSTR& pszDescription) {
  pszDescription.Clear();
  return Guarded([&] {
    HRESULT result;
    Integer index;
    if (!DecodeChildId(varChild, index, result)) return result;
    if (!(SupportedFeatures(index) & afDescription)) return DISP_E_MEMBERNOTFOUND;
    String description = GetDescription(index);
    pszDescription.Assign(description);
    return StringResultCode(description);
  });
}

HRESULT TkvAccessibilityHelper::get_accRole(const VARIANT& varChild, VARIANT& pvarRole) {
  pvarRole.Clear();
  return Guarded([&] {
    HRESULT result;
    Integer index;
    if (!DecodeChildId(varChild, index, result)) return result;
    // The role goes out as a number. A node that does not override GetRole reports 0.
    pvarRole = VARIANT::I4(GetRole(index));
    return S_OK;
  });
}

HRESULT TkvAccessibilityHelper::get_accState(const VARIANT& varChild, VARIANT& pvarState) {
  pvarState.Clear();
  return Guarded([&] {
    HRESULT result;
    Integer index;
    if (!DecodeChildId(varChild, index, result)) return result;
    pvarState = VARIANT::I4(StateFlags(index));
    return S_OK;
  });
}

// Help, help topics, selection and renaming are refused for every node, whatever its features;
// once the owner is gone they answer S_OK like the rest.
HRESULT TkvAccessibilityHelper::get_accHelp(const VARIANT&, TOwnedBSTR& pszHelp) {
  pszHelp.Clear();
  HRESULT result;
  return OwnerAliveCheck(result) ? DISP_E_MEMBERNOTFOUND : result;
}

HRESULT TkvAccessibilityHelper::get_accHelpTopic(TOwnedBSTR& pszHelpFile, const VARIANT&, LONG* pidTopic) {
  pszHelpFile.Clear();
  if (pidTopic) *pidTopic = 0;
  HRESULT result;
  return OwnerAliveCheck(result) ? DISP_E_MEMBERNOTFOUND : result;
}

// The accelerator character of the caption when it has one, else the shortcut's text.
HRESULT TkvAccessibilityHelper::get_accKeyboardShortcut(const VARIANT& varChild, TOwnedBSTR& pszKeyboardShortcut) {
  pszKeyboardShortcut.Clear();
  return Guarded([&] {
    HRESULT result;
    Integer index;
    if (!DecodeChildId(varChild, index, result)) return result;
    if (!(SupportedFeatures(index) & afKeyboardShortcut)) return DISP_E_MEMBERNOTFOUND;
    Word shortCut = 0;
    String caption;
    // Both texts come from one call, so the caption must still carry its accelerator mark for
    // GetHotkey to find it. If neither source yields text, the answer is S_FALSE.
    GetKeyboardAccess(index, shortCut, caption);
    const String accel = GetHotkey(caption);
    const String text = !accel.empty() ? accel : ShortCutToText(shortCut);
    pszKeyboardShortcut.Assign(text);
    return StringResultCode(text);
  });
}

HRESULT TkvAccessibilityHelper::get_accFocus(VARIANT& pvarChild) {
  pvarChild.Clear();
  return Guarded([&] {
    HRESULT result;
    if (!OwnerAliveCheck(result)) return result;
    if (!(SupportedFeatures(CHILDID_SELF) & afFocus)) return DISP_E_MEMBERNOTFOUND;
    bool isChild = false;
    Integer index = 0;
    if (!GetFocusedChild(isChild, index)) return S_FALSE;
    // A focused child at index 2 becomes id 3, which ExposeChildObject then replaces with the
    // child's object if it has a helper. Without one, the client receives the number 3.
    pvarChild = VARIANT::I4(isChild ? index + 1 : CHILDID_SELF);
    ExposeChildObject(pvarChild);
    return S_OK;
  });
}

HRESULT TkvAccessibilityHelper::get_accSelection(VARIANT& pvarChildren) {
  pvarChildren.Clear();
  HRESULT result;
  return OwnerAliveCheck(result) ? DISP_E_MEMBERNOTFOUND : result;
}

HRESULT TkvAccessibilityHelper::get_accDefaultAction(const VARIANT& varChild, TOwnedBSTR& pszDefaultAction) {
  pszDefaultAction.Clear();
  return Guarded([&] {
    HRESULT result;
    Integer index;
    if (!DecodeChildId(varChild, index, result)) return result;
    if (!(SupportedFeatures(index) & afDefaultAction)) return DISP_E_MEMBERNOTFOUND;
    pszDefaultAction.Assign(GetDefaultActionDescription(index));
    return S_OK;
  });
}

HRESULT TkvAccessibilityHelper::accSelect(LONG, const VARIANT&) {
  HRESULT result;
  return OwnerAliveCheck(result) ? DISP_E_MEMBERNOTFOUND : result;
}

HRESULT TkvAccessibilityHelper::accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                            const VARIANT& varChild) {
  *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
  return Guarded([&] {
    HRESULT result;
    Integer index;
    if (!DecodeChildId(varChild, index, result)) return result;
    // Location is a feature of the node as a whole: the flag is asked for the node even when the
    // rectangle is a simple element's.
    if (!(SupportedFeatures(CHILDID_SELF) & afLocationAndNavigation)) return DISP_E_MEMBERNOTFOUND;
    // Edges turn into origin and size: a Left of 10 and a Right of 110 go out as 10 and 100.
    TRect r = ScreenRect(index);
    *pxLeft = r.Left;
    *pyTop = r.Top;
    *pcxWidth = r.Width();
    *pcyHeight = r.Height();
    return S_OK;
  });
}

HRESULT TkvAccessibilityHelper::accNavigate(LONG navDir, const VARIANT& varStart, VARIANT& pvarEndUpAt) {
  pvarEndUpAt.Clear();
  return Guarded([&]() -> HRESULT {
    HRESULT result;
    if (!OwnerAliveCheck(result)) return result;
    bool navigates = (SupportedFeatures(CHILDID_SELF) & afLocationAndNavigation) != 0;
    if (navDir == NAVDIR_FIRSTCHILD || navDir == NAVDIR_LASTCHILD) {
      // First and last child are asked of the node itself; a start at one of its children is
      // refused before features are looked at.
      if (!IsSelf(varStart)) return E_INVALIDARG;
      if (!navigates) return DISP_E_MEMBERNOTFOUND;
      Integer total = ChildTotal();
      if (total <= 0) return S_FALSE;
      // Goes by position alone, so with 4 children the ends are ids 1 and 4, whether or not those
      // children are visible or selectable.
      pvarEndUpAt = VARIANT::I4(navDir == NAVDIR_FIRSTCHILD ? 1 : total);
      ExposeChildObject(pvarEndUpAt);
      return S_OK;
    }
    if (IsSelf(varStart)) {
      // The node's siblings are its parent's children.
      TkvAccessibilityHelper* parent = ParentNode();
      if (!parent || !parent->IsOwnerAlive() ||
          !(parent->SupportedFeatures(CHILDID_SELF) & afLocationAndNavigation))
        return S_FALSE;
      // The move is handed to the parent with this node's id among its children. At index 2 the
      // start is id 3; if NavigateChild(2, ...) answers 3, id 4 comes back, turned into that
      // sibling's object.
      VARIANT start = VARIANT::I4(parent->IndexOfChild(this) + 1);
      // The parent writes straight into pvarEndUpAt. Its refusals and failures all become S_FALSE,
      // so an unknown direction gives S_FALSE here but E_INVALIDARG when the start is a child id.
      return parent->accNavigate(navDir, start, pvarEndUpAt) == S_OK ? S_OK : S_FALSE;
    }
    Integer total = ChildTotal();
    if (varStart.vt != VT_I4 || varStart.lVal < 0 || varStart.lVal > total) return E_INVALIDARG;
    if (!navigates) return DISP_E_MEMBERNOTFOUND;
    Integer direction = DirectionOfNavDir(navDir);
    if (direction < 0) return E_INVALIDARG;
    Integer start = varStart.lVal - 1;
    Integer found = NavigateChild(start, direction);
    // An answer outside the children (-1: nothing that way) would go out as id 0, the node itself: a
    // plainly wrong result. It is no move, like the same index.
    if (found == start || found < 0 || found >= total) return S_FALSE;
    pvarEndUpAt = VARIANT::I4(found + 1);
    ExposeChildObject(pvarEndUpAt);
    return S_OK;
  });
}

HRESULT TkvAccessibilityHelper::accHitTest(LONG xLeft, LONG yTop, VARIANT& pvarChild) {
  pvarChild.Clear();
  return Guarded([&] {
    HRESULT result;
    if (!OwnerAliveCheck(result)) return result;
    if (!(SupportedFeatures(CHILDID_SELF) & afLocationAndNavigation)) return DISP_E_MEMBERNOTFOUND;
    TRect bounds = ScreenRect(CHILDID_SELF);
    // Points outside the node's rectangle end here, so HitTestChild sees only points within it,
    // still in screen coordinates.
    if (!PtInRect(&bounds, {xLeft, yTop})) return S_FALSE;
    Integer index = 0;
    switch (HitTestChild(xLeft, yTop, index)) {
      case kvHitSelf:
        pvarChild = VARIANT::I4(CHILDID_SELF);
        return S_OK;
      case kvHitChild:
        pvarChild = VARIANT::I4(index + 1);
        ExposeChildObject(pvarChild);
        return S_OK;
    }
    // HitTestChild may find nothing even within the bounds, for instance in a node that leaves it
    // to the base.
    return S_FALSE;
  });
}

HRESULT TkvAccessibilityHelper::accDoDefaultAction(const VARIANT& varChild) {
  return Guarded([&] {
    HRESULT result;
    Integer index;
    if (!DecodeChildId(varChild, index, result)) return result;
    if (!(SupportedFeatures(index) & afDefaultAction)) return DISP_E_MEMBERNOTFOUND;
    // The action runs to its end before the client's call returns, and an exception from it
    // reaches the client as E_FAIL.
    DoDefaultAction(index);
    return S_OK;
  });
}

HRESULT TkvAccessibilityHelper::put_accName(const VARIANT&, const String&) {
  HRESULT result;
  return OwnerAliveCheck(result) ? DISP_E_MEMBERNOTFOUND : result;
}

HRESULT TkvAccessibilityHelper::put_accValue(const VARIANT& varChild, const String& szValue) {
  return Guarded([&] {
    HRESULT result;
    Integer index;
    if (!DecodeChildId(varChild, index, result)) return result;
    if (!(SupportedFeatures(index) & afValue)) return DISP_E_MEMBERNOTFOUND;
    // S_OK says the text was handed over, not that it was kept: the base StoreAccessibleValue
    // ignores it.
    StoreAccessibleValue(index, szValue);
    return S_OK;
  });
}

// ---- IOleWindow ------------------------------------------------------------------------------------

HRESULT TkvAccessibilityHelper::GetWindow(HWND* phwnd) {
  *phwnd = nullptr;
  return Guarded([&] {
    HRESULT result;
    if (!OwnerAliveCheck(result)) return result;
    *phwnd = OwnerWindow();
    // Success does not promise a window: a node that leaves OwnerWindow to the base answers S_OK
    // with a null handle.
    return S_OK;
  });
}

// Accepts either mode and does nothing, without asking whether the owner is alive.
HRESULT TkvAccessibilityHelper::ContextSensitiveHelp(BOOL) { return S_OK; }

// ---- Unit start and end ----------------------------------------------------------------------------

// The library is optional: without it a root node cannot name the window object above it. Of its
// entry points only AccessibleObjectFromWindow has a caller, so only that one is bound.
void kvAccessibilityStart() {
  // The count goes up on each call, also when the load below fails, so each start needs its end
  // and a later nested start does not try again.
  if (gEntryCount++ > 0) return;
  gOleAccLibrary = LoadLibraryA("oleacc.dll");
  if (gOleAccLibrary)
    gAccessibleObjectFromWindow = reinterpret_cast<TAccessibleObjectFromWindowProc>(
        GetProcAddress(gOleAccLibrary, "AccessibleObjectFromWindow"));
}

void kvAccessibilityEnd() {
  // An end without a start changes nothing, because the count is not taken below 0. After two
  // starts the first end lowers it to 1 and returns, and the second releases the library.
  if (gEntryCount == 0 || --gEntryCount > 0) return;
  // Cleared before the library is freed, so the pointer never refers to unloaded code and
  // get_accParent falls back to S_FALSE.
  gAccessibleObjectFromWindow = nullptr;
  if (gOleAccLibrary) FreeLibrary(gOleAccLibrary);
  gOleAccLibrary = nullptr;
}
