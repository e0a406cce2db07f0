/*
 * Publishes the fixture classes' properties, fields and handlers to the streaming system and
 * implements the hooks it calls. While a component is read, its parent is set, its properties and
 * defined data are filled in, and Loaded finally logs it. Owner and parent are separate links: the
 * owner decides which children are streamed with a root, the parent only nests them.
 */
#include "StreamingFixtures.h"

#include <algorithm>

#include "rtl/ClassRegistry.h"
#include "rtl/ColorIdents.h"
#include "rtl/Reader.h"
#include "rtl/Streams.h"
#include "rtl/Writer.h"

// Each Default must equal what a new object holds, as Size 8 equals FSize's initial value. A
// property left out of a stream because it has its default value then still reads back right.
TAVREN_CLASS_IMPL_PUBLISHED(TTestFont,
    PROPERTY(Size).Default(8),
    PROPERTY(Style).Default(TTestFontStyles{}),
    PROPERTY(Color).Idents(ColorIdentMap).Default(clWindowText))

TAVREN_CLASS_IMPL_PUBLISHED(TTestColumn,
    PROPERTY(Caption),
    PROPERTY(Width).Default(50))

TAVREN_CLASS_IMPL_PUBLISHED(TTestControl,
    PROPERTY(Left),
    PROPERTY(Top),
    PROPERTY(Width).Default(100),
    PROPERTY_AS(Caption, GetCaption, SetCaptionChecked),
    PROPERTY(Color).Idents(ColorIdentMap).Default(clBtnFace),
    PROPERTY(Visible).Default(true),
    PROPERTY(Kind).Default(tkdNormal),
    PROPERTY(Ratio),
    PROPERTY(Big).Default(0),
    PROPERTY(Mark).Default(0),
    PROPERTY_READ(Font),
    PROPERTY(Buddy),
    PROPERTY_READ(Columns),
    PROPERTY(Value),
    PROPERTY(OnClick))

TAVREN_CLASS_IMPL_PUBLISHED(TTestForm,
    FIELD(Button1),
    METHOD(Button1Click),
    METHOD(Other))

TAVREN_CLASS_IMPL(TTestFrame)
TAVREN_CLASS_IMPL(TTestInheritedForm)

std::vector<String>& LoadedLog() {
  // One log for the whole process, made on first use. Nothing here empties it, so entries of
  // earlier tests remain until a test clears them.
  static std::vector<String> log;
  return log;
}

TTestControl::TTestControl(TComponent* AOwner)
    : TComponent(AOwner),
      FColor(clBtnFace),
      FFont(std::make_unique<TTestFont>()),
      FColumns(std::make_unique<TOwnedCollection>(this, TTestColumn::ClassInfo())) {
  // TTestFont does not initialise its colour, so it is set here to match the published default.
  FFont->SetColor(clWindowText);
}

TTestControl::~TTestControl() {
  // Unlinks both ways so that neither the parent nor the children keep a pointer to this control.
  // The children are not deleted; they just lose their parent.
  if (FParent) std::erase(FParent->FControls, this);
  for (TTestControl* child : FControls) child->FParent = nullptr;
}

// The published Caption is set through here, not through SetCaption. The state has to be sampled
// at this moment, because it describes the component while the property is being read.
void TTestControl::SetCaptionChecked(const String& v) {
  TComponentState state = GetComponentState();
  LoadingWhenRead = state.Contains(csLoading) && state.Contains(csReading);
  FCaption = v;
}

// Leaves the old parent's list before joining the new one, so a control is never listed twice. A
// null value or a component of another class leaves it without a parent.
void TTestControl::SetParentComponent(TComponent* Value) {
  if (FParent) std::erase(FParent->FControls, this);
  FParent = dynamic_cast<TTestControl*>(Value);
  if (FParent) FParent->FControls.push_back(this);
}

void TTestControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Children with another owner are skipped. A frame's inner controls belong to the frame, so they
  // are not passed on when the form is the root.
  for (TTestControl* child : FControls)
    if (child->GetOwner() == Root) Proc(child);
}

void TTestControl::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineProperty(
      "Numbers",
      [this](TReader* reader) {
        // Reading replaces the list, so values from an earlier read do not pile up.
        Numbers.clear();
        reader->ReadListBegin();
        while (!reader->EndOfList()) Numbers.push_back(reader->ReadInteger());
        reader->ReadListEnd();
      },
      [this](TWriter* writer) {
        writer->WriteListBegin();
        for (Integer n : Numbers) writer->WriteInteger(n);
        writer->WriteListEnd();
      },
      !Numbers.empty());
  Filer->DefineBinaryProperty(
      "Data",
      [this](TStream* stream) {
        // The stream's size is the only length there is, so the buffer is sized from it before the
        // bytes are read.
        Data.resize(static_cast<size_t>(stream->GetSize()));
        stream->ReadBuffer(Data.data(), static_cast<Integer>(Data.size()));
      },
      [this](TStream* stream) { stream->WriteBuffer(Data.data(), static_cast<Integer>(Data.size())); },
      !Data.empty());
}

void TTestControl::Loaded() {
  inherited::Loaded();
  ++LoadedCalls;
  // The entry shows whether the reference was resolved in time: "Edit1->Label1" if it was, plain
  // "Edit1" if not.
  LoadedLog().push_back(FBuddy ? GetName() + "->" + FBuddy->GetName() : GetName());
}

void TTestForm::Button1Click(TObject*) { ++Clicks; }

void TTestForm::Other(TObject*, Integer) {}

const char* const TTestFrame::kText =
    "object TestFrame: TTestFrame\n"
    "  Width = 300\n"
    "  Caption = 'frame'\n"
    "  object Label1: TTestControl\n"
    "    Left = 1\n"
    "    Top = 2\n"
    "    Caption = 'label'\n"
    "  end\n"
    "  object Edit1: TTestControl\n"
    "    Left = 3\n"
    "    Top = 4\n"
    "    Buddy = Label1\n"
    "  end\n"
    "end\n";

// The base part is complete by the time the text is read, and virtual calls already reach
// TTestFrame. GetChildOwner thus makes the frame the owner of Label1 and Edit1.
TTestFrame::TTestFrame(TComponent* AOwner) : TTestControl(AOwner) { ReadComponentFromText(kText, this); }

// Call this before reading text that creates these components by class name, as the "object
// Label1: TTestControl" line in the frame's text does.
void RegisterStreamingFixtures() {
  RegisterClasses({TTestControl::ClassInfo(), TTestForm::ClassInfo(), TTestFrame::ClassInfo()});
}
