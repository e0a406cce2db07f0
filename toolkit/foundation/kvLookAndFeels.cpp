/*
 * Resolves three settings (kind, native style and skin name) to a painter class and passes changes
 * on to whoever listens. The look-and-feel objects form a tree: a value assigned on an object
 * wins, otherwise its master is asked, and an object without an explicit master follows the shared
 * root. A change refreshes the cached values and the painter first and then goes to the listeners,
 * where each dependent look-and-feel repeats the step. A hidden window shared by the palette
 * notifiers reloads the Office-11 colours on a system colour change and sends it down the same
 * path. kvLookAndFeelsStart must run before objects that are to follow the root are created.
 */
#include "toolkit/foundation/kvLookAndFeels.h"

#include <algorithm>

#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/foundation/qzOffice11.h"
#include "user/Messages.h"
#include "user/MessageNumbers.h"
#include "vcl/AllocateHWnd.h"
#include "vcl/Forms.h"

// Read when a skin is looked up, so a change shows at the next re-resolution and not at once.
bool UseSkins = true;

namespace {

// Null before the start routine and after the end routine, so code that uses it has to allow for
// that.
TkvLookAndFeel* GRoot = nullptr;

// ---- The shared palette listener ----------------------------------------------------------

class TkvSystemPaletteChangedListener : public TObject {
  TAVREN_CLASS(TkvSystemPaletteChangedListener, TObject)
 public:
  TkvSystemPaletteChangedListener() {
    // The colours are held before the window exists, because its message handler reloads them. The
    // destructor undoes the two steps in reverse.
    Office11ColorsAddRef();
    FWindow = AllocateHWnd(MakeEvent<&TkvSystemPaletteChangedListener::WndProc>(this));
  }
  ~TkvSystemPaletteChangedListener() override {
    DeallocateHWnd(FWindow);
    Office11ColorsRelease();
  }

  void AddNotifier(TkvSystemPaletteChangedNotifier* Notifier) {
    ListOf(Notifier).push_back(Notifier);
  }
  void RemoveNotifier(TkvSystemPaletteChangedNotifier* Notifier) {
    auto& list = ListOf(Notifier);
    list.erase(std::remove(list.begin(), list.end(), Notifier), list.end());
  }
  bool Empty() const { return FPrimary.empty() && FOthers.empty(); }
  HWND Window() const noexcept { return FWindow; }

 private:
  // Adding and removing both choose the list by this flag, so it must not change during a
  // notifier's life.
  std::vector<TkvSystemPaletteChangedNotifier*>& ListOf(TkvSystemPaletteChangedNotifier* Notifier) {
    return Notifier->GetIsPrimary() ? FPrimary : FOthers;
  }

  // Last to first; a notifier that goes while another fires is skipped, never read after.
  static void FireAll(std::vector<TkvSystemPaletteChangedNotifier*>& List) {
    // With three notifiers, if the last one's handler removes two, the size drops to 1: index 2 is
    // then skipped and index 1 still fires.
    for (size_t i = List.size(); i > 0; --i) {
      if (i > List.size()) continue;
      List[i - 1]->Fire();
    }
  }

  void WndProc(TMessage& Message) {
    if (Message.Msg == WM_SYSCOLORCHANGE) {
      // The reload comes before the notifiers, so that they read the new colours. Primary ones
      // fire before the rest.
      Office11ColorsReload();
      FireAll(FPrimary);
      FireAll(FOthers);
    }
    Message.Result = DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
  }

  HWND FWindow = nullptr;
  std::vector<TkvSystemPaletteChangedNotifier*> FPrimary;
  std::vector<TkvSystemPaletteChangedNotifier*> FOthers;
};

TkvSystemPaletteChangedListener* GPaletteListener = nullptr;

TkvSystemPaletteChangedListener* AcquirePaletteListener() {
  if (!GPaletteListener) GPaletteListener = new TkvSystemPaletteChangedListener;
  return GPaletteListener;
}

void ReleasePaletteListener() {
  // The window lives just as long as someone is registered; the next notifier creates a new one.
  if (GPaletteListener && GPaletteListener->Empty()) {
    delete GPaletteListener;
    GPaletteListener = nullptr;
  }
}

}  // namespace

TAVREN_CLASS_IMPL(TkvSystemPaletteChangedListener)

// ---- Palette notifier ---------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvSystemPaletteChangedNotifier)

TkvSystemPaletteChangedNotifier::TkvSystemPaletteChangedNotifier(bool AIsPrimary) : FIsPrimary(AIsPrimary) {
  AcquirePaletteListener()->AddNotifier(this);
}

TkvSystemPaletteChangedNotifier::~TkvSystemPaletteChangedNotifier() {
  if (GPaletteListener) {
    GPaletteListener->RemoveNotifier(this);
    ReleasePaletteListener();
  }
}

void TkvSystemPaletteChangedNotifier::Fire() { FOnPaletteChanged(); }

HWND PaletteListenerWindow() { return GPaletteListener ? GPaletteListener->Window() : nullptr; }

// ---- Look-and-feel ------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvLookAndFeel,
    PROPERTY(AssignedValues).Stored(false),
    PROPERTY(Kind).Stored<&TkvLookAndFeel::IsKindStored>(),
    PROPERTY(NativeStyle).Stored<&TkvLookAndFeel::IsNativeStyleStored>(),
    PROPERTY(SkinName).Stored<&TkvLookAndFeel::IsSkinNameStored>())

TkvLookAndFeel::TkvLookAndFeel(TPersistent* AOwner) : TkvInterfacedPersistent(AOwner) {
  // Not primary, so look-and-feels hear of a colour change after the primary notifiers have
  // reacted.
  FPaletteNotifier = std::make_unique<TkvSystemPaletteChangedNotifier>(false);
  FPaletteNotifier->SetOnPaletteChanged(MakeEvent<&TkvLookAndFeel::SystemColorsChanged>(this));
  if (GRoot) {
    // Attaches without setting FMaster: a null FMaster means "follow the root". The current values
    // are then copied, so the object starts in step.
    GRoot->AttachListener(this);
    FCurrentKind = GRoot->GetKind();
    FCurrentNativeStyle = GRoot->GetNativeStyle();
    FCurrentSkinName = GRoot->GetSkinName();
    if (!FCurrentNativeStyle) FSkinPainter = EffectiveSkinPainter();
  }
  // A skin painter taken from the root at creation is followed through the root, which listens to
  // the painter registry; this one listens from its next re-resolution on.
  FPainter = ChoosePainter(0, true);
}

TkvLookAndFeel::~TkvLookAndFeel() {
  // The registry and the palette are cut off first, so neither can call into an object that is
  // being taken apart.
  ListenToPainterRegistry(false);
  FPaletteNotifier.reset();
  FDestroying = true;
  // Listeners that detach meanwhile stay in the list (DetachListener leaves it alone while we go).
  for (size_t i = 0; i < FListeners.size(); ++i) FListeners[i]->MasterDestroying(this);
  FDestroying = false;
  FListeners.clear();
  if (TkvLookAndFeel* master = EffectiveMaster()) master->DetachListener(this);
  if (FIsRoot && GRoot == this) GRoot = nullptr;
}

void TkvLookAndFeel::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvLookAndFeel*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // Must come before the fields are overwritten, since ReportStateChanges compares against what is
  // saved here.
  SaveState();
  FKind = source->FKind;
  FNativeStyle = source->FNativeStyle;
  FSkinName = source->FSkinName;
  FAssignedValues = source->FAssignedValues;
  TkvLookAndFeel* newMaster = source->EffectiveMaster();
  if (!FIsRoot && newMaster != this && newMaster != EffectiveMaster()) {
    if (TkvLookAndFeel* old = EffectiveMaster()) old->DetachListener(this);
    // The root is stored as null, the same form the constructor leaves, so EffectiveMaster finds
    // it through GRoot.
    FMaster = newMaster == GRoot ? nullptr : newMaster;
    if (TkvLookAndFeel* master = EffectiveMaster()) master->AttachListener(this);
  }
  ReportStateChanges();
}

void TkvLookAndFeel::SetAssignedValues(TkvLookAndFeelValues Value) {
  if (Value == FAssignedValues) return;
  SaveState();
  FAssignedValues = Value;
  ReportStateChanges();
}

void TkvLookAndFeel::SetKind(TkvLookAndFeelKind Value) {
  const TkvLookAndFeelKind before = FCurrentKind;
  // The value counts as assigned even if it equals the inherited one. Setting lfUltraFlat on an
  // object that already shows it notifies nobody, but later changes of the master's kind no longer
  // reach it.
  FAssignedValues.Include(lfvKind);
  FKind = Value;
  if (EffectiveKind() != before) PropagateChanges({lfvKind});
}

void TkvLookAndFeel::SetNativeStyle(bool Value) {
  const bool before = FCurrentNativeStyle;
  FAssignedValues.Include(lfvNativeStyle);
  FNativeStyle = Value;
  if (EffectiveNativeStyle() != before) PropagateChanges({lfvNativeStyle});
}

void TkvLookAndFeel::DefineProperties(TFiler* Filer) {
  TkvInterfacedPersistent::DefineProperties(Filer);
  Filer->DefineProperty(
      "SkinName", [this](TReader* Reader) { SetSkinName(Reader->ReadString()); },
      [this](TWriter* Writer) { Writer->WriteString(GetSkinName()); }, IsSkinNameStored());
}

void TkvLookAndFeel::SetSkinName(const TqzSkinName& Value) {
  const TqzSkinName before = FCurrentSkinName;
  FAssignedValues.Include(lfvSkinName);
  FSkinName = Value;
  if (EffectiveSkinName() != before) PropagateChanges({lfvSkinName});
}

void TkvLookAndFeel::AttachToMaster(TkvLookAndFeel* Value) {
  // The comparison uses the effective master, so passing the root to an object that already
  // follows it changes nothing.
  if (FIsRoot || Value == this || Value == EffectiveMaster()) return;
  SaveState();
  if (TkvLookAndFeel* old = EffectiveMaster()) old->DetachListener(this);
  FMaster = Value;
  if (TkvLookAndFeel* master = EffectiveMaster()) master->AttachListener(this);
  ReportStateChanges();
}

void TkvLookAndFeel::ApplyStyle(Integer Style) {
  // Style 3 means native and leaves the kind alone. Any other number turns native off first: 4
  // then selects lfOffice11, and an unknown one keeps the kind as it was.
  SetNativeStyle(Style == 3);
  if (GetNativeStyle()) return;
  switch (Style) {
    case 0: SetKind(lfFlat); break;
    case 1: SetKind(lfStandard); break;
    case 2: SetKind(lfUltraFlat); break;
    case 4: SetKind(lfOffice11); break;
    default: break;
  }
}

TkvCustomLookAndFeelPainterClass TkvLookAndFeel::PainterForThemeKind(TqzThemedObjectType ThemeKind) {
  // Asks about one themed object type, so a type without theme support falls back to the skin or
  // kind painter even under native style.
  return ChoosePainter(ThemedKindBit(ThemeKind), false);
}

void TkvLookAndFeel::AttachListener(IkvLookAndFeelListener* Listener) {
  if (!Listener) return;
  const bool isController = dynamic_cast<TkvLookAndFeelController*>(Listener->ListenerObject()) != nullptr;
  // Controllers belong to the root alone, which counts them; elsewhere they are ignored on attach
  // and detach alike.
  if (isController && !FIsRoot) return;
  if (std::find(FListeners.begin(), FListeners.end(), Listener) != FListeners.end()) return;
  FListeners.push_back(Listener);
  if (isController) ++FControllerCount;
}

void TkvLookAndFeel::DetachListener(IkvLookAndFeelListener* Listener) {
  if (!Listener) return;
  const bool isController = dynamic_cast<TkvLookAndFeelController*>(Listener->ListenerObject()) != nullptr;
  if (isController && !FIsRoot) return;
  auto it = std::find(FListeners.begin(), FListeners.end(), Listener);
  if (it == FListeners.end()) return;
  if (!FDestroying) FListeners.erase(it);
  // When the last controller leaves, the root gives up the values assigned through it.
  if (isController && --FControllerCount == 0) ClearAssignedValues();
}

// The three Effective getters share one order: the object's own assigned value, then the master's,
// then a fixed default.
TkvLookAndFeelKind TkvLookAndFeel::EffectiveKind() {
  if (FAssignedValues.Contains(lfvKind)) return FKind;
  if (TkvLookAndFeel* master = EffectiveMaster()) return master->GetKind();
  return lfUltraFlat;
}

bool TkvLookAndFeel::EffectiveNativeStyle() {
  if (FAssignedValues.Contains(lfvNativeStyle)) return FNativeStyle;
  if (TkvLookAndFeel* master = EffectiveMaster()) return master->GetNativeStyle();
  return false;
}

TqzSkinName TkvLookAndFeel::EffectiveSkinName() {
  if (FAssignedValues.Contains(lfvSkinName)) return FSkinName;
  if (TkvLookAndFeel* master = EffectiveMaster()) return master->GetSkinName();
  return {};
}

TkvCustomLookAndFeelPainterClass TkvLookAndFeel::EffectiveSkinPainter() {
  TkvCustomLookAndFeelPainterClass painter = nullptr;
  // An assigned name that finds no painter gives null and doesn't fall back to the master's skin;
  // ChoosePainter then goes by kind.
  if (FAssignedValues.Contains(lfvSkinName))
    FindSkinPainter(FSkinName, painter);
  else if (TkvLookAndFeel* master = EffectiveMaster())
    master->FindSkinPainter(master->GetSkinName(), painter);
  return painter;
}

bool TkvLookAndFeel::FindSkinPainter(const TqzSkinName& SkinName, TkvCustomLookAndFeelPainterClass& Painter) {
  Painter = nullptr;
  TkvExtendedStylePainters* registry = ExtendedStylePaintersInstance();
  TkvCustomLookAndFeelPainterClass found = nullptr;
  const bool result = !SkinName.empty() && registry && registry->LookupPainter(SkinName, found);
  // The result says whether the name is registered, Painter whether it may be used. With UseSkins
  // off, a known name returns true with a null painter.
  if (result && UseSkins) Painter = found;
  return result;
}

// Names the native style as changed even if it isn't, because an empty set would be ignored and
// the painter has to be chosen again.
void TkvLookAndFeel::SystemColorsChanged() { PropagateChanges({lfvNativeStyle}); }

void TkvLookAndFeel::MasterValuesChanged(TkvLookAndFeel*, TkvLookAndFeelValues ChangedValues) {
  // Values assigned here hide the master's. If kind and skin name change above and the kind is
  // assigned here, just the skin name travels on.
  PropagateChanges(ChangedValues - FAssignedValues);
}

void TkvLookAndFeel::MasterDestroying(TkvLookAndFeel*) { AttachToMaster(nullptr); }

void TkvLookAndFeel::PropagateChanges(TkvLookAndFeelValues ChangedValues) {
  if (ChangedValues.Empty() || FDestroying) return;
  // ChoosePainter reads these cached fields and FSkinPainter, so they have to be refreshed before
  // it runs and before any listener asks.
  FCurrentKind = EffectiveKind();
  FCurrentNativeStyle = EffectiveNativeStyle();
  FCurrentSkinName = EffectiveSkinName();
  FSkinPainter = FCurrentNativeStyle ? nullptr : EffectiveSkinPainter();
  FPainter = ChoosePainter(0, true);
  ListenToPainterRegistry(FSkinPainter != nullptr);
  // The count is read again after every call: a listener that leaves shortens the list, and the
  // one that moved into its place is visited next.
  for (size_t i = 0; i < FListeners.size();) {
    IkvLookAndFeelListener* listener = FListeners[i];
    const size_t countBefore = FListeners.size();
    listener->MasterValuesChanged(this, ChangedValues);
    // With A, B and C in the list, if A leaves during its call the size drops to 2 and B now
    // stands at index 0, so the index stays and B is next.
    if (FListeners.size() >= countBefore || i >= FListeners.size() || FListeners[i] == listener) ++i;
  }
  FOnChanged(this, ChangedValues);
}

TkvLookAndFeel* TkvLookAndFeel::EffectiveMaster() const {
  if (FIsRoot) return nullptr;
  return FMaster ? FMaster : GRoot;
}

TkvCustomLookAndFeelPainterClass TkvLookAndFeel::ChoosePainter(TqzThemedObjectTypes ThemeKinds, bool AnyKind) {
  const bool themes = AnyKind ? ThemesAvailableFor(0) : ThemesAvailableFor(ThemeKinds);
  // Native style wins where themes are available, then a skin painter, then the kind.
  if (FCurrentNativeStyle && themes) return PainterClassOf<TkvWinXPLookAndFeelPainter>();
  if (FSkinPainter) return FSkinPainter;
  return PainterOfKind(FCurrentKind);
}

void TkvLookAndFeel::SaveState() {
  FSavedKind = FCurrentKind;
  FSavedNativeStyle = FCurrentNativeStyle;
  FSavedSkinName = FCurrentSkinName;
}

void TkvLookAndFeel::ReportStateChanges() {
  TkvLookAndFeelValues changed;
  // Compares resolved values, so changing to a master that gives the same answers reports nothing.
  if (EffectiveKind() != FSavedKind) changed.Include(lfvKind);
  if (EffectiveNativeStyle() != FSavedNativeStyle) changed.Include(lfvNativeStyle);
  if (EffectiveSkinName() != FSavedSkinName) changed.Include(lfvSkinName);
  PropagateChanges(changed);
}

void TkvLookAndFeel::ListenToPainterRegistry(bool Listen) {
  TkvExtendedStylePainters* registry = ExtendedStylePaintersInstance();
  // The flag keeps registration and removal paired, however often the same request comes.
  if (!registry || Listen == FListensToRegistry) return;
  FListensToRegistry = Listen;
  if (Listen)
    registry->RegisterListener(this);
  else
    registry->UnregisterListener(this);
}

TkvLookAndFeel* TopLookAndFeel() { return GRoot; }

TkvCustomLookAndFeelPainterClass PainterOfKind(TkvLookAndFeelKind Kind) {
  switch (Kind) {
    case lfFlat: return PainterClassOf<TkvFlatLookAndFeelPainter>();
    case lfStandard: return PainterClassOf<TkvStandardLookAndFeelPainter>();
    case lfOffice11: return PainterClassOf<TkvOffice11LookAndFeelPainter>();
    case lfUltraFlat:
    // Matches the default kind in EffectiveKind, so an unknown kind looks like an unassigned one.
    default: return PainterClassOf<TkvUltraFlatLookAndFeelPainter>();
  }
}

// ---- Controller ---------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvLookAndFeelController,
    PROPERTY(Kind).Default(lfUltraFlat),
    PROPERTY(NativeStyle).Default(false),
    PROPERTY(SkinName))

TkvLookAndFeelController::TkvLookAndFeelController(TComponent* AOwner) : TComponent(AOwner), FRoot(GRoot) {
  // The root is taken once, at construction. A controller made without one reads the defaults, and
  // its setters do nothing.
  if (FRoot) FRoot->AttachListener(this);
}

TkvLookAndFeelController::~TkvLookAndFeelController() {
  if (FRoot) FRoot->DetachListener(this);
}

TkvLookAndFeelKind TkvLookAndFeelController::GetKind() const { return FRoot ? FRoot->GetKind() : lfUltraFlat; }

void TkvLookAndFeelController::SetKind(TkvLookAndFeelKind Value) {
  if (FRoot) FRoot->SetKind(Value);
}

bool TkvLookAndFeelController::GetNativeStyle() const { return FRoot && FRoot->GetNativeStyle(); }

void TkvLookAndFeelController::SetNativeStyle(bool Value) {
  if (FRoot) FRoot->SetNativeStyle(Value);
}

TqzSkinName TkvLookAndFeelController::GetSkinName() const { return FRoot ? FRoot->GetSkinName() : TqzSkinName(); }

void TkvLookAndFeelController::SetSkinName(const TqzSkinName& Value) {
  if (FRoot) FRoot->SetSkinName(Value);
}

// The designer's modification hook; there is no designer in the program.
void TkvLookAndFeelController::MasterValuesChanged(TkvLookAndFeel*, TkvLookAndFeelValues) {}

// The root is going: the controller stops reading and writing it. A designer would be told here
// that the form changed; the program has none.
void TkvLookAndFeelController::MasterDestroying(TkvLookAndFeel* Sender) {
  if (Sender == FRoot) FRoot = nullptr;
}

HRESULT TkvLookAndFeelController::QueryInterface(const TInterfaceId& IID, void** Obj) {
  return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
}

// ---- Unit start and end -------------------------------------------------------------------

void kvLookAndFeelsStart() {
  GroupDescendentsWith(TkvLookAndFeelController::ClassInfo(), TControl::ClassInfo());
  // Created while GRoot is still null, so the constructor doesn't attach the root to itself.
  // FIsRoot is set before the object is published.
  auto* root = new TkvLookAndFeel(nullptr);
  root->FIsRoot = true;
  GRoot = root;
}

void kvLookAndFeelsEnd() {
  // The destructor clears GRoot itself, so the pointer is held in a local.
  TkvLookAndFeel* root = GRoot;
  delete root;
  GRoot = nullptr;
}
