// Container styles, the four-style set and the style controller.

#include <algorithm>

#include "rtl/ColorIdents.h"
#include "rtl/Filer.h"
#include "rtl/Math.h"
#include "rtl/Reader.h"
#include "rtl/TypInfo.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvContainer.h"

namespace {

// A plain pointer that nothing here deletes, null until SetUnitDefaultStyleController is called.
// While it is null, a root style without an explicit controller attaches to nothing and relies on
// its own values and the Fallback methods.
TkvStyleController* GDefaultStyleController = nullptr;

// Indexed by value number, so the order must match the sv constants. StyleValueName checks the
// range before it reads here, and streaming and property lookup both depend on these names.
const char* const kStyleValueNames[] = {"BorderColor", "BorderStyle", "Color",     "Edges",      "Font",
                                        "HotTrack",    "Shadow",      "TextColor", "TextStyle", "TransparentBorder"};

// Fallback BorderStyle of a state style: row = state, column = the parent's BorderStyle.
const TkvContainerBorderStyle kStateBorderStyles[4][7] = {
    {cbsNone, cbsSingle, cbsThick, cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11},
    {cbsFlat, cbsThick, cbsThick, cbs3D, cbs3D, cbsUltraFlat, cbsOffice11},
    {cbsNone, cbsSingle, cbsThick, cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11},
    {cbsFlat, cbsThick, cbsThick, cbs3D, cbs3D, cbsUltraFlat, cbsOffice11},
};

// For these values a state style holds nothing of its own: its getters and setters forward to the
// parent style, so one setting serves all four states.
const TkvContainerStyleValues kBaseOnlyValues{svEdges, svFont, svHotTrack, svShadow, svTransparentBorder};

}  // namespace

TkvStyleController* UnitDefaultStyleController() { return GDefaultStyleController; }
// Only stores the pointer. Styles that already exist keep the controller they attached to until
// SetStyleController is called on them.
void SetUnitDefaultStyleController(TkvStyleController* Controller) { GDefaultStyleController = Controller; }

// ---- TkvContainerStyle ---------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvContainerStyleArgs)

TAVREN_CLASS_IMPL_PUBLISHED(TkvContainerStyle,
    PROPERTY(AssignedValues).Stored(false),
    PROPERTY(BorderColor).Idents(ColorIdentMap).Stored<&TkvContainerStyle::IsBorderColorStored>(),
    PROPERTY(BorderStyle).Stored<&TkvContainerStyle::IsBorderStyleStored>(),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&TkvContainerStyle::IsColorStored>(),
    PROPERTY(Edges).Stored<&TkvContainerStyle::IsEdgesStored>(),
    PROPERTY(Font).Stored<&TkvContainerStyle::IsFontStored>(),
    PROPERTY(HotTrack).Stored<&TkvContainerStyle::IsHotTrackStored>(),
    PROPERTY(LookAndFeel),
    PROPERTY(Shadow).Stored<&TkvContainerStyle::IsShadowStored>(),
    PROPERTY(StyleController).Stored<&TkvContainerStyle::IsStyleControllerStored>(),
    PROPERTY(TextColor).Idents(ColorIdentMap).Stored<&TkvContainerStyle::IsTextColorStored>(),
    PROPERTY(TextStyle).Stored<&TkvContainerStyle::IsTextStyleStored>(),
    PROPERTY(TransparentBorder).Stored<&TkvContainerStyle::IsTransparentBorderStored>())

TkvContainerStyle::TkvContainerStyle(TkvContainerStyleArgs* Args)
    : TkvInterfacedPersistent(Args->Owner),
      FOwner(Args->Owner),
      FState(Args->State),
      FParentStyle(Args->State != kvcsNormal ? Args->ParentStyle : nullptr),
      FDirectAccess(Args->DirectAccess) {
  // The four values a direct-access style works with count as assigned from the start, so a search
  // that reaches this style stops here.
  if (FDirectAccess) FAssignedValues = TkvContainerStyleValues{svColor, svFont, svTextColor, svTextStyle};
  // Only a root style without direct access owns its font. A state style reads the parent's font
  // through GetFont, and a direct-access style borrows one from its caller.
  if (IsRootStyle() && !FDirectAccess) {
    FFont = new TFont();
    FFont->SetOnChange(MakeEvent<&TkvContainerStyle::OwnFontModified>(this));
  }
  FVisibleFont = std::make_unique<TFont>();
  if (IsRootStyle()) {
    FLookAndFeel = std::make_unique<TkvLookAndFeel>(this);
    FLookAndFeel->SetOnChanged(MakeEvent<&TkvContainerStyle::LookAndFeelChanged>(this));
    // Attaching comes last because it links FLookAndFeel to the controller's look and feel and
    // then runs SyncFont on FFont, so both objects must already exist.
    SetStyleController(DefaultStyleController());
  }
}

TkvContainerStyle::~TkvContainerStyle() {
  // Set first so that changes raised during teardown no longer reach FOnChanged; see CheckChanges.
  FDestroying = true;
  if (IsRootStyle()) {
    // Detaching must come before FLookAndFeel is freed, because DetachStyle unlinks that object
    // from the controller's look and feel.
    if (TkvStyleController* controller = EffectiveStyleController()) controller->DetachStyle(this);
  }
  FLookAndFeel.reset();
  FVisibleFont.reset();
  // The same condition as in the constructor: a borrowed font belongs to someone else and must not
  // be deleted here.
  if (IsRootStyle() && !FDirectAccess) delete FFont;
}

void TkvContainerStyle::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvContainerStyle*>(Source);
  if (!source) {
    TkvInterfacedPersistent::Assign(Source);
    return;
  }
  // While locked, each NotifyChange below only sets FModified, so the whole copy is reported as
  // one change at the unlock, or later if an outer lock is still held.
  LockChanges();
  // The controller goes first because switching it runs SyncFont, which may overwrite the font.
  // The font copied further down then has the last word.
  if (IsRootStyle()) {
    SetStyleController(source->GetStyleController());
    GetLookAndFeel()->Assign(source->GetLookAndFeel());
  }
  FBorderColor = source->FBorderColor;
  FBorderStyle = source->FBorderStyle;
  FEdges = source->FEdges;
  FHotTrack = source->FHotTrack;
  FShadow = source->FShadow;
  FTransparentBorder = source->FTransparentBorder;
  FColor = source->FColor;
  if (FDirectAccess) {
    // Shares the source's font object instead of copying it, so that font has to outlive its use
    // here.
    FFont = source->GetFont();
    FTextColor = source->ResolveTextColor();
  } else {
    if (FFont && source->GetFont()) {
      // The lock stops OwnFontModified from marking svFont as assigned merely because the font was
      // copied.
      ++FFontAssignedLock;
      FFont->Assign(source->GetFont());
      if (source->FDirectAccess) FFont->SetColor(source->ResolveTextColor());
      --FFontAssignedLock;
    }
    // Resolved values are copied, not the raw fields, so a colour or font style the source
    // inherits arrives as what it currently shows. Whether it is used still depends on the
    // assigned set copied below.
    FTextColor = source->ResolveTextColor();
    FTextStyle = source->ResolveTextStyle();
  }
  // Replaces the set as a whole after the copying, so it equals the source's whatever was marked
  // on the way.
  FAssignedValues = source->FAssignedValues;
  NotifyChange();
  UnlockChanges();
}

void TkvContainerStyle::UnlockChanges() {
  // An unlock without a matching lock is ignored, which keeps the count from going below zero.
  if (FUpdateCount > 0) {
    --FUpdateCount;
    CheckChanges();
  }
}

void TkvContainerStyle::CheckChanges() {
  // Nothing is reported while a lock is held. With one lock, three setter calls and one unlock,
  // the setters leave FModified true, the unlock brings the count from 1 to 0, and FOnChanged runs
  // once.
  if (!FModified || FUpdateCount != 0) return;
  // Cleared before the handler runs, so a change made inside the handler sets it again and is
  // reported instead of being lost.
  FModified = false;
  if (!FDestroying && !FDirectAccess) FOnChanged(this);
}

void TkvContainerStyle::NotifyChange() {
  FModified = true;
  CheckChanges();
}

// Neither marks values nor notifies. The font is borrowed: the caller keeps ownership and must
// keep it alive while this style uses it.
void TkvContainerStyle::SetDirectData(TColor Color, TFont* Font, TColor TextColor) {
  FColor = Color;
  FFont = Font;
  FTextColor = TextColor;
}

TkvContainerStyleValues TkvContainerStyle::GetAssignedValues() const {
  if (!FDirectAccess) return FAssignedValues;
  // A direct-access style reports every value number below StyleValueCount as assigned, although
  // FAssignedValues may hold fewer. Code that needs the actual set reads the field.
  TkvContainerStyleValues all;
  for (Integer v = 0; v < const_cast<TkvContainerStyle*>(this)->StyleValueCount(); ++v) all.Include(v);
  return all;
}

void TkvContainerStyle::SetAssignedValues(TkvContainerStyleValues Value) {
  if (FAssignedValues == Value) return;
  FAssignedValues = Value;
  // If svFont has just left the set, the font must be taken from the controller again or reset.
  // SyncFont returns at once when svFont is still assigned.
  if (IsRootStyle()) SyncFont();
  NotifyChange();
}

// Looks in this style's own set, then in the controller's style for the same state, which repeats
// the search with its own controller. A hot style without a colour thus finds the controller's hot
// colour before its own normal style is considered. Null means nobody on the chain assigned the
// value, and the getters then turn to their Fallback method.
TkvContainerStyle* TkvContainerStyle::FindAssignedStyle(TkvContainerStyleValue Value) {
  if (FAssignedValues.Contains(Value)) return this;
  TkvStyleController* controller = EffectiveStyleController();
  if (!controller) return nullptr;
  TkvContainerStyle* peer = controller->GetStateStyle(FState);
  // A controller's own styles end the chain: they never take a controller of their own kind
  // that would lead back here, and the default controller's styles have none.
  if (peer == this) return nullptr;
  return peer->FindAssignedStyle(Value);
}

bool TkvContainerStyle::IsValueAssigned(TkvContainerStyleValue Value) {
  if (Value < 0 || Value > svTextStyle) return false;
  return FindAssignedStyle(Value) != nullptr;
}

TColor TkvContainerStyle::GetBorderColor() {
  if (FDirectAccess) return clDefault;
  if (TkvContainerStyle* s = FindAssignedStyle(svBorderColor)) return s->FBorderColor;
  return FallbackBorderColor();
}

TkvContainerBorderStyle TkvContainerStyle::GetBorderStyle() {
  // A direct-access style consults only its own set and never searches the controller chain.
  if (FDirectAccess) return FAssignedValues.Contains(svBorderStyle) ? FBorderStyle : FallbackBorderStyle();
  if (TkvContainerStyle* s = FindAssignedStyle(svBorderStyle)) return s->FBorderStyle;
  return FallbackBorderStyle();
}

TkvBorders TkvContainerStyle::GetEdges() {
  if (FDirectAccess) return {};
  // The parent answers before any assigned value is looked at, so a state style cannot differ from
  // its normal style in edges. Hot tracking, shadow and border transparency follow the same order.
  if (FParentStyle) return FParentStyle->GetEdges();
  if (TkvContainerStyle* s = FindAssignedStyle(svEdges)) return s->FEdges;
  return FallbackEdges();
}

bool TkvContainerStyle::GetHotTrack() {
  if (FDirectAccess) return FAssignedValues.Contains(svHotTrack) ? FHotTrack : FallbackHotTrack();
  if (FParentStyle) return FParentStyle->GetHotTrack();
  if (TkvContainerStyle* s = FindAssignedStyle(svHotTrack)) return s->FHotTrack;
  return FallbackHotTrack();
}

bool TkvContainerStyle::GetShadow() {
  if (FDirectAccess) return false;
  if (FParentStyle) return FParentStyle->GetShadow();
  if (TkvContainerStyle* s = FindAssignedStyle(svShadow)) return s->FShadow;
  return FallbackShadow();
}

bool TkvContainerStyle::GetTransparentBorder() {
  if (FDirectAccess) return true;
  if (FParentStyle) return FParentStyle->GetTransparentBorder();
  if (TkvContainerStyle* s = FindAssignedStyle(svTransparentBorder)) return s->FTransparentBorder;
  return FallbackTransparentBorder();
}

TColor TkvContainerStyle::ResolveTextColor() {
  if (FDirectAccess) return FTextColor;
  if (TkvContainerStyle* s = FindAssignedStyle(svTextColor)) return s->FTextColor;
  return FallbackTextColor();
}

TFontStyles TkvContainerStyle::ResolveTextStyle() {
  if (FDirectAccess) return FFont ? FFont->GetStyle() : TFontStyles{};
  if (TkvContainerStyle* s = FindAssignedStyle(svTextStyle)) return s->FTextStyle;
  return FallbackTextStyle();
}

bool TkvContainerStyle::DefaultsToParentColor() {
  TkvContainer* container = OwningContainer();
  // A style without a container, such as one owned by a controller, counts as defaulting to the
  // parent colour, which makes its root fallback clBtnFace instead of clWindow.
  return !container || container->DefaultParentColor();
}

TColor TkvContainerStyle::ResolveColor() {
  if (FDirectAccess) return FColor;
  TkvContainer* container = OwningContainer();
  // Here the colour of the container's parent wins over an assigned colour as long as ParentColor
  // is on. ControlColor uses the opposite order.
  if (IsRootStyle() && container && container->GetParentColor() && container->GetParent())
    return container->GetParent()->GetColor();
  if (TkvContainerStyle* s = FindAssignedStyle(svColor)) return s->FColor;
  return FallbackColor();
}

TColor TkvContainerStyle::ControlColor() {
  if (FDirectAccess) return FColor;
  // An assigned colour comes first here, and the parent's colour is only a substitute. An in-place
  // container never takes its parent's colour on this path.
  if (TkvContainerStyle* s = FindAssignedStyle(svColor)) return s->FColor;
  TkvContainer* container = OwningContainer();
  if (IsRootStyle() && container && !container->IsInplace() && container->GetParentColor() &&
      container->GetParent())
    return container->GetParent()->GetColor();
  return FallbackColor();
}

TColor TkvContainerStyle::FallbackBorderColor() {
  if (IsRootStyle()) return clWindowFrame;
  if (FState == kvcsDisabled) return clBtnShadow;
  // Asks for the parent style's resolved colour, so whatever the normal style assigns or inherits
  // shows in the states that set nothing.
  return FParentStyle->GetBorderColor();
}

TkvContainerBorderStyle TkvContainerStyle::FallbackBorderStyle() {
  if (IsRootStyle()) {
    switch (GetLookAndFeel()->GetKind()) {
      case lfFlat: return cbsFlat;
      case lfStandard: return cbs3D;
      case lfOffice11: return cbsOffice11;
      default: return cbsUltraFlat;
    }
  }
  // Without hot tracking, the states other than disabled use the normal row, so the border does
  // not change with them. Under a cbsSingle parent, a hot style gives cbsThick when hot tracking
  // is on and cbsSingle when it is off.
  Byte row = (GetHotTrack() || FState == kvcsDisabled) ? FState : kvcsNormal;
  return kStateBorderStyles[row][FParentStyle->GetBorderStyle()];
}

TColor TkvContainerStyle::FallbackColor() {
  if (IsRootStyle()) return DefaultsToParentColor() ? clBtnFace : clWindow;
  // Disabled greys the background only where the container has a colour of its own by default.
  // Otherwise the state keeps the normal style's colour and blends with the surroundings.
  if (FState == kvcsDisabled && !DefaultsToParentColor()) return clBtnFace;
  return FParentStyle->ResolveColor();
}

TColor TkvContainerStyle::FallbackTextColor() {
  // With no text colour assigned on the chain, the root style's font supplies it, so changing the
  // font's colour changes the text.
  if (IsRootStyle()) return GetFont() ? GetFont()->GetColor() : clWindowText;
  if (FState == kvcsDisabled) return clBtnShadow;
  return FParentStyle->ResolveTextColor();
}

TFontStyles TkvContainerStyle::FallbackTextStyle() {
  if (IsRootStyle()) return GetFont() ? GetFont()->GetStyle() : TFontStyles{};
  return FParentStyle->ResolveTextStyle();
}

void TkvContainerStyle::SetBorderColor(TColor Value) {
  // Both tests are needed: a value equal to the inherited one, or to a leftover in the field, must
  // still be marked as this style's own.
  if (FAssignedValues.Contains(svBorderColor) && FBorderColor == Value) return;
  FBorderColor = Value;
  MarkAssigned(svBorderColor);
  NotifyChange();
}

void TkvContainerStyle::SetBorderStyle(TkvContainerBorderStyle Value) {
  if (FAssignedValues.Contains(svBorderStyle) && FBorderStyle == Value) return;
  FBorderStyle = Value;
  MarkAssigned(svBorderStyle);
  NotifyChange();
}

void TkvContainerStyle::SetColor(TColor Value) {
  if (FAssignedValues.Contains(svColor) && FColor == Value) return;
  FColor = Value;
  MarkAssigned(svColor);
  NotifyChange();
}

// The colour and the font style the text already shows are no change, whether they are the
// style's own or inherited: the value stays inherited and follows the chain.
void TkvContainerStyle::SetTextColor(TColor Value) {
  if (ResolveTextColor() == Value) return;
  FTextColor = Value;
  MarkAssigned(svTextColor);
  NotifyChange();
}

void TkvContainerStyle::SetTextStyle(TFontStyles Value) {
  if (ResolveTextStyle() == Value) return;
  FTextStyle = Value;
  MarkAssigned(svTextStyle);
  NotifyChange();
}

void TkvContainerStyle::SetEdges(TkvBorders Value) {
  // Forwarded so that the value is stored, marked and reported by the root style, which is where
  // GetEdges reads it.
  if (FParentStyle) return FParentStyle->SetEdges(Value);
  if (FAssignedValues.Contains(svEdges) && FEdges == Value) return;
  FEdges = Value;
  MarkAssigned(svEdges);
  NotifyChange();
}

void TkvContainerStyle::SetHotTrack(bool Value) {
  if (FParentStyle) return FParentStyle->SetHotTrack(Value);
  if (FAssignedValues.Contains(svHotTrack) && FHotTrack == Value) return;
  FHotTrack = Value;
  MarkAssigned(svHotTrack);
  NotifyChange();
}

void TkvContainerStyle::SetShadow(bool Value) {
  if (FParentStyle) return FParentStyle->SetShadow(Value);
  if (FAssignedValues.Contains(svShadow) && FShadow == Value) return;
  FShadow = Value;
  MarkAssigned(svShadow);
  NotifyChange();
}

void TkvContainerStyle::SetTransparentBorder(bool Value) {
  if (FParentStyle) return FParentStyle->SetTransparentBorder(Value);
  if (FAssignedValues.Contains(svTransparentBorder) && FTransparentBorder == Value) return;
  FTransparentBorder = Value;
  MarkAssigned(svTransparentBorder);
  NotifyChange();
}

TFont* TkvContainerStyle::GetFont() {
  if (FDirectAccess) return FFont;
  return FParentStyle ? FParentStyle->GetFont() : FFont;
}

void TkvContainerStyle::SetFont(TFont* Value) {
  if (FDirectAccess) {
    FFont = Value;
    return;
  }
  if (FParentStyle) return FParentStyle->SetFont(Value);
  // The lock keeps the copy itself from marking the font. MarkAssigned below does it explicitly,
  // so a font equal to the current one also becomes assigned.
  ++FFontAssignedLock;
  FFont->Assign(Value);
  --FFontAssignedLock;
  MarkAssigned(svFont);
  NotifyChange();
}

TkvLookAndFeel* TkvContainerStyle::GetLookAndFeel() {
  return FParentStyle ? FParentStyle->GetLookAndFeel() : FLookAndFeel.get();
}

void TkvContainerStyle::SetLookAndFeel(TkvLookAndFeel* Value) {
  if (FParentStyle) return FParentStyle->SetLookAndFeel(Value);
  FLookAndFeel->Assign(Value);
}

TkvStyleController* TkvContainerStyle::GetStyleController() {
  if (FParentStyle) return FParentStyle->GetStyleController();
  // The default controller is reported as null, meaning no explicit choice. Assign can pass that
  // null on and the target falls back to the default again. Use EffectiveStyleController for the
  // controller really in force.
  return FStyleController == DefaultStyleController() ? nullptr : FStyleController;
}

TkvStyleController* TkvContainerStyle::EffectiveStyleController() {
  return FParentStyle ? FParentStyle->EffectiveStyleController() : FStyleController;
}

void TkvContainerStyle::SetStyleController(TkvStyleController* Value) {
  if (FParentStyle) return FParentStyle->SetStyleController(Value);
  TkvStyleController* fallback = DefaultStyleController();
  // The default controller's own styles accept no controller, since a null value would otherwise
  // resolve to the very controller that owns them.
  if (fallback && FOwner == fallback) return;
  if (!Value) Value = fallback;
  // Walking the explicit controllers from Value: meeting this style as a normal style would close
  // a cycle. A visited list also ends a cycle that is already there.
  std::vector<TkvStyleController*> visited;
  // Example: B's normal style already uses A, and A's normal style is now given B. The walk visits
  // B, then A, finds that A's normal style is this one, and returns with nothing changed.
  for (TkvStyleController* c = Value; c && std::find(visited.begin(), visited.end(), c) == visited.end();
       c = c->GetNormalStyle()->GetStyleController()) {
    if (c->GetNormalStyle() == this) return;
    visited.push_back(c);
  }
  if (Value == FStyleController) return;
  // Detach must precede attach: DetachStyle clears the look and feel's master and would otherwise
  // wipe the link AttachStyle has just made.
  if (FStyleController) FStyleController->DetachStyle(this);
  FStyleController = Value;
  if (FStyleController) FStyleController->AttachStyle(this);
  ControllerChanged(FStyleController);
}

TkvContainer* TkvContainerStyle::OwningContainer() { return dynamic_cast<TkvContainer*>(FOwner); }

// Builds the font as displayed in FVisibleFont: the shared font with this state's text colour and
// style on top. The style keeps ownership, and the next call overwrites the same object, so
// callers should not hold on to it for an older state.
TFont* TkvContainerStyle::GetEffectiveFont() {
  if (TFont* font = GetFont()) FVisibleFont->Assign(font);
  FVisibleFont->SetColor(ResolveTextColor());
  FVisibleFont->SetStyle(ResolveTextStyle());
  return FVisibleFont.get();
}

// Value is left untouched when no name matches, so callers must test the result before they use
// it.
bool TkvContainerStyle::FindStyleValue(const String& Name, TkvContainerStyleValue& Value) {
  for (Integer v = 0; v < StyleValueCount(); ++v) {
    String name;
    if (StyleValueName(v, name) && TextsEqual(name, Name, false)) {
      Value = v;
      return true;
    }
  }
  return false;
}

bool TkvContainerStyle::PublishesStyleProperty(const String& Name) {
  // These two names have no value number, so the lookup below would not find them and they would
  // be published; they have to be excluded by name.
  if (TextsEqual(Name, "LookAndFeel", false) || TextsEqual(Name, "StyleController", false)) return false;
  TkvContainerStyleValue value;
  if (!FindStyleValue(Name, value)) return true;
  return !IsBaseOnly(value);
}

void TkvContainerStyle::ControllerChanged(TkvStyleController*) {
  // The new controller may supply a different font, so the copy is refreshed before listeners are
  // told.
  SyncFont();
  NotifyChange();
}

void TkvContainerStyle::ControllerFreed(TkvStyleController* Controller) {
  // A style that has meanwhile moved to another controller ignores the call. Otherwise null makes
  // SetStyleController choose the default controller.
  if (Controller == EffectiveStyleController()) SetStyleController(nullptr);
}

void TkvContainerStyle::OwnFontModified(TObject*) {
  // An edit made directly on the object returned by GetFont turns the font into the style's own. A
  // non-zero lock means the style itself is copying, and then the font stays inherited.
  if (FFontAssignedLock == 0) MarkAssigned(svFont);
  NotifyChange();
}

TkvStyleController* TkvContainerStyle::DefaultStyleController() { return GDefaultStyleController; }

TkvContainerStyleValues TkvContainerStyle::BaseOnlyStyleValues() { return kBaseOnlyValues; }

bool TkvContainerStyle::StyleValueName(TkvContainerStyleValue Value, String& Name) {
  // The upper bound protects kStyleValueNames. A number beyond it yields an empty name and false.
  if (Value < 0 || Value > svTransparentBorder) {
    Name.clear();
    return false;
  }
  Name = kStyleValueNames[Value];
  return true;
}

void TkvContainerStyle::ResetFont() {
  auto fresh = std::make_unique<TFont>();
  // Locked because going back to a default font must not count as assigning one.
  ++FFontAssignedLock;
  FFont->Assign(fresh.get());
  --FFontAssignedLock;
}

void TkvContainerStyle::ResetValues() {
  LockChanges();
  // Clearing the set first lets every value inherit again and, on a root style, lets SyncFont
  // replace the font from the controller.
  SetAssignedValues({});
  TkvContainer* container = OwningContainer();
  if (IsRootStyle()) {
    FLookAndFeel->ClearAssignedValues();
    if (container) {
      container->SetParentColor(false);
      // With a container, the font is handed back to the container's parent. Without one there is
      // nobody to supply it, so it is reset to a new TFont.
      container->SetParentFont(true);
    } else if (!FDirectAccess) {
      ResetFont();
    }
  }
  if (container && container->DefaultParentColor()) {
    TkvStyleController* controller = EffectiveStyleController();
    bool assigned = controller && controller->GetNormalStyle()->IsValueAssigned(svColor);
    // ParentColor is turned on only when the controller chain assigns no colour, because
    // ResolveColor would let the parent's colour hide the controller's.
    if (!assigned) container->SetParentColor(true);
  }
  UnlockChanges();
}

void TkvContainerStyle::SyncFont() {
  // Leaves an assigned font alone. Otherwise FFont is a copy of an inherited font and has to be
  // refreshed whenever the source of that font changes.
  if (FDirectAccess || !FFont || FAssignedValues.Contains(svFont)) return;
  ++FFontAssignedLock;
  TkvStyleController* controller = EffectiveStyleController();
  TkvContainerStyle* peer = controller ? controller->GetStateStyle(FState) : nullptr;
  // The search starts at the controller's style, since svFont is already known to be absent here.
  // The check against this keeps a style from copying its own font.
  TkvContainerStyle* found = (peer && peer != this) ? peer->FindAssignedStyle(svFont) : nullptr;
  if (found) {
    FFont->Assign(found->GetFont());
  } else {
    TkvContainer* container = OwningContainer();
    // With ParentFont on, the container's font comes from its parent, so a reset here would
    // overwrite it.
    if (!container || !container->GetParentFont()) ResetFont();
  }
  --FFontAssignedLock;
}

bool TkvContainerStyle::IsValueStored(TkvContainerStyleValue Value) {
  if (!FAssignedValues.Contains(Value)) return false;
  TkvContainer* container = OwningContainer();
  // An unassigned value is never written. Without a container, being assigned is enough; with one,
  // the container decides by property name and by whether this is a state style.
  if (!container) return true;
  String name;
  StyleValueName(Value, name);
  return container->IsStylePropertyStored(name, FState != kvcsNormal);
}

void TkvContainerStyle::DefineProperties(TFiler* Filer) {
  TkvInterfacedPersistent::DefineProperties(Filer);
  // Written beside Font so that a stored font that equals the defaults still reads as assigned.
  Filer->DefineProperty(
      "IsFontAssigned",
      [this](TReader* Reader) {
        // Only ever written as True: its presence is what marks the font.
        Reader->ReadBoolean();
        MarkAssigned(svFont);
      },
      [](TWriter* Writer) { Writer->WriteBoolean(true); }, IsFontStored());
}

// ---- TkvContainerStyles --------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvContainerStylesArgs)
TAVREN_CLASS_IMPL(TkvContainerStyles)

TkvContainerStyles::TkvContainerStyles(TkvContainerStylesArgs* Args) {
  // The normal style has to be created first because the other three receive it as their parent
  // and forward to it.
  for (Byte state = 0; state < 4; ++state) {
    TkvContainerStyleArgs args(Args->Owner, state, state == 0 ? nullptr : FStyles[0].get(), false);
    FStyles[state].reset(Args->StyleClass.Create(&args));
  }
}

TkvContainerStyles::~TkvContainerStyles() {
  // Freed in reverse, so the normal style goes last: the state styles keep a plain pointer to it.
  for (Integer state = 3; state >= 0; --state) FStyles[state].reset();
}

void TkvContainerStyles::BindOnChanged(TNotifyEvent Handler) {
  for (auto& style : FStyles) style->SetOnChanged(Handler);
}

// ---- TkvStyleController --------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvStyleController, PROPERTY(FakeStyleController).Stored(false))

TkvStyleController::TkvStyleController(TComponent* AOwner, TkvContainerStyleClass AStyleClass,
                                       TkvContainerStylesClass AStyleSetClass)
    : TComponent(AOwner), FStyleClass(AStyleClass), FStyleSetClass(AStyleSetClass) {
  TkvContainerStylesArgs args(this, FStyleClass);
  FStyles.reset(FStyleSetClass.Create(&args));
  // Bound after creation, so changes made while the styles are being built do not reach
  // StylesChanged.
  FStyles->BindOnChanged(MakeEvent<&TkvStyleController::StylesChanged>(this));
}

TkvStyleController::~TkvStyleController() {
  // From here on NotifyStyles no longer calls listeners.
  FDestroying = true;
  // A freed listener detaches itself from the list being walked: walk by index from the end and
  // clamp to the count that is left.
  for (size_t i = FListeners.size(); i > 0; --i) {
    // Example: with three listeners, the call at i = 3 removes two. One is left, i drops to 2, is
    // clamped to 1, and the last listener is still told.
    if (i > FListeners.size()) i = FListeners.size();
    if (i == 0) break;
    FListeners[i - 1]->ControllerFreed(this);
  }
  // Freed after the listeners have been told, because their look and feel objects are linked to
  // the one in the normal style.
  FStyles.reset();
}

void TkvStyleController::AfterConstruction() {
  TComponent::AfterConstruction();
  // StyleClass and StyleSetClass may now report other classes than the constructor was given. If
  // both match the existing objects, nothing needs rebuilding.
  if (StyleClass() == GetNormalStyle()->ClassType() && StyleSetClass() == FStyles->ClassType()) return;
  // The old set stays alive until its values are copied and the listeners are linked to the new
  // look and feel.
  std::unique_ptr<TkvContainerStyles> old = std::move(FStyles);
  // The old set gets an empty handler, and the new one is bound only at the end, so the swap
  // itself raises no StylesChanged.
  old->BindOnChanged({});
  TkvContainerStylesArgs args(this, StyleClass());
  FStyles.reset(StyleSetClass().Create(&args));
  for (Byte state = kvcsNormal; state <= kvcsHot; ++state) FStyles->AssignStyleOfState(state, old->StyleOfState(state));
  // Listeners that attached earlier still have the old normal style's look and feel as their
  // master; relink them before old is freed.
  for (TkvContainerStyle* style : FListeners) style->GetLookAndFeel()->AttachToMaster(GetNormalStyle()->GetLookAndFeel());
  old.reset();
  FStyles->BindOnChanged(MakeEvent<&TkvStyleController::StylesChanged>(this));
}

void TkvStyleController::Loaded() {
  TComponent::Loaded();
  NotifyStyles();
}

void TkvStyleController::AttachStyle(TkvContainerStyle* Style) {
  // Null and duplicates are ignored. A style is therefore listed at most once, and a single
  // DetachStyle removes it completely.
  if (!Style || std::find(FListeners.begin(), FListeners.end(), Style) != FListeners.end()) return;
  FListeners.push_back(Style);
  Style->GetLookAndFeel()->AttachToMaster(GetNormalStyle()->GetLookAndFeel());
}

void TkvStyleController::DetachStyle(TkvContainerStyle* Style) {
  auto it = std::find(FListeners.begin(), FListeners.end(), Style);
  // Detaching a style that is not listed does nothing, so its look and feel keeps whatever master
  // it has.
  if (it == FListeners.end()) return;
  FListeners.erase(it);
  if (TkvLookAndFeel* lookAndFeel = Style->GetLookAndFeel()) lookAndFeel->AttachToMaster(nullptr);
}

void TkvStyleController::NotifyStyles() {
  // The event runs even while the controller is being destroyed; only the listeners are skipped
  // then.
  FOnStyleChanged(this);
  if (FDestroying) return;
  // A listener's change may attach or detach styles: walk a copy.
  std::vector<TkvContainerStyle*> listeners = FListeners;
  for (TkvContainerStyle* style : listeners) {
    // An earlier listener may have detached or freed this one. Its address is compared with the
    // live list before it is used, so a stale pointer in the copy is never called.
    if (std::find(FListeners.begin(), FListeners.end(), style) != FListeners.end()) style->ControllerChanged(this);
  }
}

void TkvStyleController::Scale(Integer M, Integer D) {
  TkvContainerStyle* normal = GetNormalStyle();
  // Scales the font where it is assigned: this controller's normal style if it has one, otherwise
  // the next controller up the chain. If no controller on the way assigns a font, nothing is
  // scaled.
  if (normal->GetAssignedValues().Contains(svFont)) {
    // Several controllers can lead to the same one, and the flag keeps its font from being scaled
    // twice. Size 8 with M = 120 and D = 96 becomes 10, and a second call leaves it at 10.
    if (FScaled) return;
    FScaled = true;
    normal->GetFont()->SetSize(MulDiv(normal->GetFont()->GetSize(), M, D));
  } else if (TkvStyleController* next = normal->EffectiveStyleController()) {
    if (next != this) next->Scale(M, D);
  }
}
