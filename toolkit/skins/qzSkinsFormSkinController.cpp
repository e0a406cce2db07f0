// The skin controller: the root look-and-feel's skin, the skin switch, and the choice of a skin
// painter for each form.

#include <algorithm>

#include "toolkit/skins/qzSkinsForm.h"
#include "user/User.h"

// Keeps the list of live skin controllers and uses it to pick the skin painter for forms and
// message boxes. A controller offers its skin name and its use flag, an event handler may change
// both, and the resulting name is looked up in the painter registry. Form controllers walk the
// list and combine the answers. Creating, loading, changing or destroying a controller refreshes
// the skinned windows so that the choice is made anew.
TAVREN_CLASS_IMPL_PUBLISHED(TqzSkinController,
    PROPERTY(UseSkins).Default(true),
    PROPERTY(OnSkinForm),
    PROPERTY(OnSkinControl))

namespace {

// In order of creation and not owned: the constructor appends, the destructor removes.
std::vector<TqzSkinController*> skinControllers;

// Answers 1 when the form keeps the platform's frame.
bool RefusesSkins(TCustomForm* Form) {
  // A null form or one without a window handle is not asked and counts as accepting skins.
  return Form && Form->HandleAllocated() && SendMessage(Form->GetHandle(), KVM_SKINFORMMESSAGE, 0, 0) == 1;
}

bool BeingDestroyed(TqzSkinController* Controller) {
  return Controller->GetComponentState().Contains(csDestroying);
}

// The skin painter registered under SkinName; nil for none or a painter of another kind.
TqzSkinLookAndFeelPainter* SkinPainterNamed(const TqzSkinName& SkinName) {
  TkvExtendedStylePainters* registry = ExtendedStylePaintersInstance();
  TkvCustomLookAndFeelPainterClass painter = nullptr;
  if (SkinName.empty() || !registry || !registry->LookupPainter(SkinName, painter)) return nullptr;
  return dynamic_cast<TqzSkinLookAndFeelPainter*>(painter);
}

String NameOf(TqzSkinLookAndFeelPainter* Painter) {
  String name;
  TkvExtendedStylePainters* registry = ExtendedStylePaintersInstance();
  if (Painter && registry) registry->NameOfPainter(Painter, name);
  return name;
}

}  // namespace

// This is the live list, so iterators into it do not survive creating or destroying a controller.
const std::vector<TqzSkinController*>& SkinControllers() { return skinControllers; }

TqzSkinController::TqzSkinController(TComponent* AOwner) : TkvLookAndFeelController(AOwner) {
  skinControllers.push_back(this);
  RefreshSkinnedWindows();
}

TqzSkinController::~TqzSkinController() {
  // The entry goes before the refresh, so that the refresh cannot choose a painter through this
  // dying controller.
  skinControllers.erase(std::remove(skinControllers.begin(), skinControllers.end(), this), skinControllers.end());
  RefreshSkinnedWindows();
}

bool TqzSkinController::AcceptsControl(TWinControl* Control) {
  if (!Control) return false;
  bool useSkin = true;
  FOnSkinControl(this, Control, useSkin);
  return useSkin;
}

TqzSkinLookAndFeelPainter* TqzSkinController::FormPainter(TCustomForm* Form) {
  TqzSkinName name;
  bool useSkin = false;
  // A refusing form starts with an empty name and no skin, but the event is still raised and its
  // handler has the last word.
  if (!RefusesSkins(Form)) {
    name = GetSkinName();
    useSkin = UseSkins;
  }
  return ChoosePainter(Form, name, useSkin);
}

TqzSkinLookAndFeelPainter* TqzSkinController::ChoosePainter(TCustomForm* Form, TqzSkinName& SkinName,
                                                             bool& UseSkin) {
  if (!Form) return nullptr;
  // Both values are passed on to the handler and read back, so a handler can swap the skin or turn
  // it off for this form alone.
  FOnSkinForm(this, Form, UseSkin, SkinName);
  return UseSkin ? SkinPainterNamed(SkinName) : nullptr;
}

void TqzSkinController::Loaded() {
  inherited::Loaded();
  RefreshSkinnedWindows();
}

void TqzSkinController::MasterValuesChanged(TkvLookAndFeel* Sender, TkvLookAndFeelValues ChangedValues) {
  inherited::MasterValuesChanged(Sender, ChangedValues);
  RefreshSkinnedWindows();
}

void TqzSkinController::MasterDestroying(TkvLookAndFeel* Sender) {
  inherited::MasterDestroying(Sender);
  RefreshSkinnedWindows();
}

bool TqzSkinController::GetUseSkins() const { return UseSkins; }

void TqzSkinController::SetUseSkins(bool Value) {
  if (Value == UseSkins) return;
  UseSkins = Value;
  if (TkvLookAndFeel* root = TopLookAndFeel()) root->NotifyAllValuesChanged();
  RefreshSkinnedWindows();
}

// ---- Form painters --------------------------------------------------------------------------

void TqzSkinFormController::InitPainter() {
  auto* form = dynamic_cast<TCustomForm*>(Control());
  TqzSkinLookAndFeelPainter* painter = nullptr;
  // Stops at the first controller that yields a painter. Only the first starts from its own
  // settings; later ones start from the painter the form already has, which stays in place until
  // the loop is over.
  for (size_t i = 0; i < skinControllers.size() && !painter; ++i) {
    if (i == 0) {
      painter = skinControllers[i]->FormPainter(form);
    } else {
      TqzSkinName name = NameOf(Painter());
      bool useSkin = !name.empty();
      painter = skinControllers[i]->ChoosePainter(form, name, useSkin);
    }
  }
  SetPainter(painter);
}

void TqzSkinFormController::ChooseFormPainter() {
  auto* form = dynamic_cast<TCustomForm*>(Control());
  // Newest first, and each answer is set at once, so an older controller starts from the newer
  // one's choice and may rename or drop it. After a null answer the next controller starts from
  // its own settings.
  for (auto it = skinControllers.rbegin(); it != skinControllers.rend(); ++it) {
    if (BeingDestroyed(*it)) continue;
    if (!Painter()) {
      SetPainter((*it)->FormPainter(form));
    } else if (RefusesSkins(form)) {
      SetPainter(nullptr);
    } else {
      TqzSkinName name = NameOf(Painter());
      bool useSkin = true;
      SetPainter((*it)->ChoosePainter(form, name, useSkin));
    }
  }
}

// A message box has no form to ask about: it takes the skin the last live controller gives forms.
void TqzSkinMessageBoxController::InitPainter() {
  TqzSkinLookAndFeelPainter* painter = nullptr;
  for (auto it = skinControllers.rbegin(); it != skinControllers.rend(); ++it) {
    if (BeingDestroyed(*it)) continue;
    // Only the newest live controller counts: if it has skins off, the box gets no skin painter,
    // even when an older one has them on.
    if ((*it)->GetUseSkins()) painter = SkinPainterNamed((*it)->GetSkinName());
    break;
  }
  SetPainter(painter);
}
