// The progress bar's settings, its values and the unit's start and end.

#include <cmath>

#include "rtl/ClassRegistry.h"
#include "rtl/SysUtils.h"
#include "rtl/TypInfo.h"
#include "toolkit/editors/kvProgressBar.h"

// ---- Assigned values --------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvProgressBarPropertiesValues,
                            PROPERTY_AS(Max, GetMaxValue, SetMaxValue).Stored<&TkvProgressBarPropertiesValues::IsMaxStored>(),
                            PROPERTY_AS(Min, GetMinValue, SetMinValue).Stored<&TkvProgressBarPropertiesValues::IsMinStored>())

bool TkvProgressBarPropertiesValues::IsMaxStored() {
  // The flag goes to the stream only for an assigned maximum of exactly 0 on an owner that
  // publishes Max. An assigned Max of 250 fails the test for 0, and an unassigned one already
  // fails on the flag. The owner is tested before it is read, so values without an owner store
  // nothing.
  TkvCustomEditProperties* owner = GetOwnerProperties();
  return GetMaxValue() && owner && owner->GetMaxValue() == 0 && OwnerPublishes("Max");
}

// Same rule as for the maximum: assigned, equal to 0 and published by the owner. Here 0 is also
// what the progress bar reports for an unassigned minimum, so the flag test is what tells the two
// apart.
bool TkvProgressBarPropertiesValues::IsMinStored() {
  TkvCustomEditProperties* owner = GetOwnerProperties();
  return GetMinValue() && owner && owner->GetMinValue() == 0 && OwnerPublishes("Min");
}

// ---- Properties -------------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvCustomProgressBarProperties)

TkvCustomProgressBarProperties::TkvCustomProgressBarProperties(TPersistent* AOwner)
    : TkvCustomEditProperties(AOwner) {}

TkvCustomProgressBarProperties::~TkvCustomProgressBarProperties() = default;

TkvCustomEditPropertiesValuesClass TkvCustomProgressBarProperties::GetAssignedValuesClass() {
  return TkvProgressBarPropertiesValues::ClassInfo();
}

// An unassigned maximum reads as 100, while an assigned 0 stays 0. The assigned flag decides, not
// the number, so do not replace the test by a comparison with 0.
double TkvCustomProgressBarProperties::GetMaxValue() {
  return GetAssignedValues()->GetMaxValue() ? TkvCustomEditProperties::GetMaxValue() : 100;
}

double TkvCustomProgressBarProperties::GetMinValue() {
  return GetAssignedValues()->GetMinValue() ? TkvCustomEditProperties::GetMinValue() : 0;
}

// Converts without raising: numbers pass as they are, strings are trimmed and parsed, and whatever
// is neither or does not parse counts as 0. So " 42 " gives 42 and "abc" gives 0. The result is
// not yet held to the range; ClampViewPosition does that for the view.
double TkvCustomProgressBarProperties::DisplayNumber(const Variant& EditValue) {
  if (VarIsNumeric(EditValue)) return EditValue.AsDouble();
  if (VarIsStr(EditValue)) {
    Extended number = 0;
    if (TryStrToFloat(Trim(VarToStr(EditValue)), number)) return number;
  }
  return 0;
}

// The display value becomes a floating-point number whatever type came in, so text that does not
// parse turns into 0 here.
void TkvCustomProgressBarProperties::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool) {
  DisplayValue = Variant(DisplayNumber(EditValue));
}

// The number is the converted value, not clamped to Min and Max. ComputeViewInfo does not use this
// text for the bar: it takes BarText, which works out a true percentage.
String TkvCustomProgressBarProperties::EditValueToDisplayText(const Variant& EditValue, bool) {
  String text = FloatToStr(DisplayNumber(EditValue));
  if (FShowTextStyle == kvtsPercent) text += " %";
  return text;
}

// With the range 0 to 100 a position of 130 becomes 100. An empty or reversed range cannot bound
// anything, so the position then passes through unchanged.
double TkvCustomProgressBarProperties::ClampViewPosition(double Position) {
  double min = GetMinValue(), max = GetMaxValue();
  if (max <= min) return Position;
  return std::min(std::max(Position, min), max);
}

// Picking an animation style overwrites the begin colour, so code that sets both must set the
// style first, as Assign does. The early exit also protects a colour chosen later: setting the
// same style again leaves it alone.
void TkvCustomProgressBarProperties::SetBarStyle(TkvProgressBarBarStyle Value) {
  if (FBarStyle == Value) return;
  FBarStyle = Value;
  // The glass bar has its own green; the colour is set without a notice of its own.
  if (IsAnimationStyle(Value)) FBeginColor = static_cast<TColor>(0x00D328);
  NotifyChanged();
}

// Creates the bitmap on first use, so this never returns null, but merely asking brings a picture
// into being. Code that wants to know whether there is one uses HasForegroundImage, as
// ComputeLayout does. The Properties own the bitmap, and the pointer dies when SetForegroundImage
// gets null.
TBitmap* TkvCustomProgressBarProperties::GetForegroundImage() {
  if (!FForegroundImage) {
    FForegroundImage = std::make_unique<TBitmap>();
    FForegroundImage->SetOnChange(MakeEvent<&TkvCustomProgressBarProperties::ForegroundImageChanged>(this));
  }
  return FForegroundImage.get();
}

// Copies the contents, so the caller keeps its own bitmap; null drops the picture held here.
void TkvCustomProgressBarProperties::SetForegroundImage(TBitmap* Value) {
  if (!Value)
    FForegroundImage.reset();
  else
    GetForegroundImage()->Assign(Value);
  // Set here as well as in ForegroundImageChanged, because dropping the picture raises no event
  // from the bitmap.
  FForegroundImageChanged = true;
  NotifyChanged();
}

// Runs when the owned bitmap is edited in place. The flag makes the next ComputeLayout rebuild the
// view's copy of the picture, and must be set before the notice that may lead to that layout.
void TkvCustomProgressBarProperties::ForegroundImageChanged(TObject*) {
  FForegroundImageChanged = true;
  NotifyChanged();
}

// A marquee shows no measured progress, so turning it on forces the text style. Turning it off
// does not bring the earlier style back.
void TkvCustomProgressBarProperties::SetMarquee(bool Value) {
  if (FMarquee == Value) return;
  FMarquee = Value;
  if (Value) FShowTextStyle = kvtsText;
  NotifyChanged();
}

// While the marquee is on, a request for percent or position is dropped silently, which keeps the
// rule set by SetMarquee.
void TkvCustomProgressBarProperties::SetShowTextStyle(TkvProgressBarTextStyle Value) {
  if (FMarquee && Value != kvtsText) return;
  Store(FShowTextStyle, Value);
}

// A text that is not empty also selects the text style; clearing the text leaves the style as it
// stands.
void TkvCustomProgressBarProperties::SetText(const String& Value) {
  if (FText == Value) return;
  FText = Value;
  if (!Value.empty()) FShowTextStyle = kvtsText;
  NotifyChanged();
}

// Keeps Min <= Max and lifts the overload and peak values to the new minimum. With the range 0 to
// 100, SetMin(120) also makes Max 120. The lock holds back the notices of the inner setters until
// the values agree, and is released on both the normal and the failing path.
void TkvCustomProgressBarProperties::SetMin(double Value) {
  LockChanges();
  try {
    SetMinValue(Value);
    double min = GetMinValue();
    // The maximum has to move before the overload value, since SetOverloadValue clamps to it: with
    // Max still at 100, a request for 120 would end at 100.
    if (GetMaxValue() < min) SetMaxValue(min);
    if (FOverloadValue < min) SetOverloadValue(min);
    if (FPeakValue < min) SetPeakValue(min);
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

// Mirror of SetMin: a maximum below the minimum drags the minimum down, so of two conflicting
// calls the later wins. SetMax(-10) on 0 to 100 leaves both ends at -10.
void TkvCustomProgressBarProperties::SetMax(double Value) {
  LockChanges();
  try {
    SetMaxValue(Value);
    double max = GetMaxValue();
    if (max < GetMinValue()) SetMinValue(max);
    if (FOverloadValue > max) SetOverloadValue(max);
    if (FPeakValue > max) SetPeakValue(max);
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

// The value is held inside the current range, so the range must be in place before this is called;
// Assign therefore sets Min and Max first.
void TkvCustomProgressBarProperties::SetOverloadValue(double Value) {
  Store(FOverloadValue, std::min(std::max(Value, GetMinValue()), GetMaxValue()));
}

// A source of another kind is left to the base class. Otherwise all copying happens under one
// lock, through the setters, so their side effects apply and the order of the calls matters.
void TkvCustomProgressBarProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomProgressBarProperties*>(Source);
  if (!source) return TkvCustomEditProperties::Assign(Source);
  LockChanges();
  try {
    TkvCustomEditProperties::Assign(Source);
    SetAnimationPath(source->FAnimationPath);
    SetAnimationRestartDelay(source->FAnimationRestartDelay);
    SetAnimationSpeed(source->FAnimationSpeed);
    SetBarBevelOuter(source->FBarBevelOuter);
    // Must come before SetBeginColor: an animation style writes its own green, which the source's
    // real colour then replaces.
    SetBarStyle(source->FBarStyle);
    SetBeginColor(source->FBeginColor);
    SetEndColor(source->FEndColor);
    SetBorderWidth(source->FBorderWidth);
    SetForegroundImage(source->FForegroundImage.get());
    // Comes before SetShowTextStyle, which would refuse percent or position while this object's
    // old marquee setting is still on.
    SetMarquee(source->FMarquee);
    SetMin(source->GetMin());
    SetMax(source->GetMax());
    SetOrientation(source->FOrientation);
    SetOverloadValue(source->FOverloadValue);
    SetOverloadBeginColor(source->FOverloadBeginColor);
    SetOverloadEndColor(source->FOverloadEndColor);
    SetPeakValue(source->FPeakValue);
    SetPeakColor(source->FPeakColor);
    SetPeakSize(source->FPeakSize);
    SetShowOverload(source->FShowOverload);
    SetShowPeak(source->FShowPeak);
    SetShowText(source->FShowText);
    SetShowTextStyle(source->FShowTextStyle);
    SetSolidTextColor(source->FSolidTextColor);
    SetText(source->FText);
    SetTextOrientation(source->FTextOrientation);
    SetTransparentImage(source->FTransparentImage);
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

TAVREN_CLASS_IMPL_PUBLISHED(
    TkvProgressBarProperties, PROPERTY(AnimationPath).Default(kvapCycle), PROPERTY(AnimationRestartDelay).Default(0u),
    PROPERTY(AnimationSpeed).Default(Byte{10}),
    PROPERTY_AS(AssignedValues, GetProgressAssignedValues, SetProgressAssignedValues),
    PROPERTY(BarBevelOuter).Default(kvbvNone), PROPERTY(BarStyle).Default(kvbsSolid),
    PROPERTY(BeginColor).Default(static_cast<TColor>(0x800000)), PROPERTY(BorderWidth).Default(Word{0}),
    PROPERTY(EndColor).Default(static_cast<TColor>(0xFFFFFF)), PROPERTY(ForegroundImage),
    PROPERTY(Marquee).Default(false), PROPERTY(Max).Stored<&TkvCustomProgressBarProperties::IsMaxStored>(),
    PROPERTY(Min).Stored<&TkvCustomProgressBarProperties::IsMinStored>(),
    PROPERTY(Orientation).Default(kvorHorizontal),
    PROPERTY(OverloadBeginColor).Default(static_cast<TColor>(0x8080FF)),
    PROPERTY(OverloadEndColor).Default(static_cast<TColor>(0xFF00FF)),
    PROPERTY(OverloadValue).Stored<&TkvCustomProgressBarProperties::IsOverloadValueStored>(),
    PROPERTY(PeakColor).Default(static_cast<TColor>(0x0000FF)), PROPERTY(PeakSize).Default(2),
    PROPERTY(PeakValue).Stored<&TkvCustomProgressBarProperties::IsPeakValueStored>(),
    PROPERTY(ShowOverload).Default(false), PROPERTY(ShowPeak).Default(false), PROPERTY(ShowText).Default(true),
    PROPERTY(ShowTextStyle).Stored<&TkvCustomProgressBarProperties::IsShowTextStyleStored>(),
    PROPERTY(SolidTextColor).Default(false), PROPERTY(Text), PROPERTY(TextOrientation).Default(kvorHorizontal),
    PROPERTY(Transparent).Stored(false), PROPERTY(TransparentImage).Default(true))

// ---- Filter rows --------------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvFilterProgressBarHelper)

void TkvFilterProgressBarHelper::InitFilterProperties(TkvCustomEditProperties* Properties,
                                                      TkvCustomEditProperties* Source, bool KeepButtons) {
  // The base helper fills the Properties first, then the bar's own range is laid over the result.
  // A source that is not a progress bar keeps what the base helper gave.
  TkvFilterSpinEditHelper::InitFilterProperties(Properties, Source, KeepButtons);
  auto* spin = dynamic_cast<TkvCustomSpinEditProperties*>(Properties);
  auto* bar = dynamic_cast<TkvCustomProgressBarProperties*>(Source);
  if (!spin) return;
  // Hidden rather than deleted: the spin Properties make their buttons again on every change.
  spin->GetSpinButtons()->SetVisible(false);
  if (!bar) return;
  spin->SetMinValue(bar->GetMin());
  spin->SetMaxValue(bar->GetMax());
}

// ---- Unit start and end -------------------------------------------------------------------------

namespace {

// Counts the starts not yet matched by an end; registration happens on the step from 0 to 1 and is
// undone on the step back to 0.
Integer GProgressBarPropertiesStartCount = 0;

}  // namespace

// Nested starts merely count: after two starts, one end leaves everything registered.
void kvProgressBarStart() {
  if (GProgressBarPropertiesStartCount++ > 0) return;
  RegisterClasses({TkvProgressBar::ClassInfo(), TkvProgressBarProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvProgressBarProperties::ClassInfo(),
                                     ResourceStringText(skvEditProgressBarDescription));
  TheFilterEditsController()->AddHelper(TkvProgressBarProperties::ClassInfo(),
                                        FilterEditHelperOf<TkvFilterProgressBarHelper>());
}

void kvProgressBarEnd() {
  // The test for 0 comes first so that a surplus end does not decrement. At -1 the next start
  // would register and return the count to 0, and the one after it would register again.
  if (GProgressBarPropertiesStartCount == 0 || --GProgressBarPropertiesStartCount > 0) return;
  UnRegisterClass(TkvProgressBarProperties::ClassInfo());
  UnRegisterClass(TkvProgressBar::ClassInfo());
  TheFilterEditsController()->RemoveHelper(TkvProgressBarProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterProgressBarHelper>());
  EditPropertiesRegistry()->RemoveClass(TkvProgressBarProperties::ClassInfo());
}
