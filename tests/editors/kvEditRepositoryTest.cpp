/*
 * Checks that editor settings can be shared through a repository and survive being saved with a
 * form. Changes to an item's properties, and the item's end, travel to its listeners, which write
 * them to a log so that both the order and the number of calls can be compared. The button tests
 * cover the collection inside the properties and what makes a button's view repaint. The streaming
 * tests build a form, write it as text, delete it and read the text into a fresh form, where
 * components are found again by name. Their item and editor classes must be registered before the
 * text is read, and are unregistered afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EditTestProperties.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "vcl/Forms.h"

namespace {

// A listener that logs what it hears; one of them leaves the item while it hears of its end.
class LoggingListener : public TkvIUnknownObject, public IkvEditRepositoryItemListener {
  TAVREN_CLASS(LoggingListener, TkvIUnknownObject)
 public:
  LoggingListener(std::vector<String>* ALog, String AName) : log(ALog), name(std::move(AName)) {}
  // Called while the item is going through its listeners. A listener with leaveOnRemove set takes
  // two entries out in the middle of that walk, so the item's loop must cope with a list that
  // shrinks under it by more than the current entry.
  void ItemRemoved(TkvEditRepositoryItem* Sender) override {
    log->push_back(name + " removed");
    if (!leaveOnRemove) return;
    Sender->RemoveListener(leaveOnRemove);
    Sender->RemoveListener(this);
  }
  void ItemPropertiesChanged(TkvEditRepositoryItem*) override { log->push_back(name + " changed"); }
  std::vector<String>* log;
  String name;
  // Serves as a switch as well: while it is null the listener only logs and stays in the list. The
  // listener named here is not owned.
  IkvEditRepositoryItemListener* leaveOnRemove = nullptr;
};
TAVREN_CLASS_IMPL(LoggingListener)

// An item class named as the editor units name theirs, so that its base name is derived.
class TkvEditRepositoryTextItem : public TTestRepositoryItem {
  TAVREN_CLASS(TkvEditRepositoryTextItem, TTestRepositoryItem)
 public:
  using TTestRepositoryItem::TTestRepositoryItem;
};
TAVREN_CLASS_IMPL(TkvEditRepositoryTextItem)

TEST(EditRepository, ItemTellsEachListenerOnceFromTheLast) {
  std::vector<String> log;
  LoggingListener a(&log, "a"), b(&log, "b"), c(&log, "c");
  auto* repository = new TkvEditRepository(nullptr);
  TkvEditRepositoryItem* item = repository->CreateItem(TTestRepositoryItem::ClassInfo());
  EXPECT_EQ(repository->Count(), 1);
  // The first listener is offered twice, yet the count is 3, so a duplicate is dropped and its
  // first position kept. That is why it is the last to hear below.
  for (LoggingListener* l : {&a, &b, &c, &a}) item->AddListener(l);
  EXPECT_EQ(item->ListenerCount(), 3);
  item->GetProperties()->SetAutoSelect(false);
  EXPECT_EQ(log, (std::vector<String>{"c changed", "b changed", "a changed"}));
  log.clear();
  // c takes b and itself out while it hears; a still hears once.
  c.leaveOnRemove = &b;
  delete item;
  // The walk starts at the last listener, c, which removes b and then itself. Only a is left, and
  // it must be told exactly once: b must not be called after leaving, and the shorter list must
  // not make the loop skip a or repeat it.
  EXPECT_EQ(log, (std::vector<String>{"c removed", "a removed"}));
  // Nobody removed the item from the repository by hand; its destructor did.
  EXPECT_EQ(repository->Count(), 0);
  delete repository;
}

TEST(EditRepository, RepositoryFreesItsItemsAndNamesThem) {
  auto* repository = new TkvEditRepository(nullptr);
  repository->SetName("R1");
  TkvEditRepositoryItem* item = repository->CreateItem(TTestRepositoryItem::ClassInfo());
  String name;
  item->GetBaseName(name);
  // The class name TTestRepositoryItem does not follow the pattern of the editor units, so no base
  // name can be derived and the result is empty.
  EXPECT_EQ(name, "");
  EXPECT_TRUE(item->HasParent());
  EXPECT_EQ(item->GetParentComponent(), repository);
  repository->CreateItem(TkvEditRepositoryTextItem::ClassInfo())->GetBaseName(name);
  // The name is the repository's own name followed by the class name without its leading
  // TkvEditRepository: R1 and TextItem.
  EXPECT_EQ(name, "R1TextItem");
  // Both items go with the repository, so the test must not delete them itself.
  delete repository;
}

TEST(EditButtons, DefaultIsExclusiveAndAssignCopiesTheGlyph) {
  TTestEditProperties properties(nullptr);
  TkvEditButtons* buttons = properties.GetButtons();
  for (int i = 0; i < 3; ++i) buttons->AddButton();
  buttons->GetButton(0)->SetDefault(true);
  // Making the second button Default takes the mark from the first, as one collection has room for
  // a single default button.
  buttons->GetButton(1)->SetDefault(true);
  EXPECT_FALSE(buttons->GetButton(0)->GetDefault());
  EXPECT_TRUE(buttons->GetButton(1)->GetDefault());
  buttons->GetButton(2)->SetVisible(false);
  EXPECT_EQ(buttons->VisibleCount(), 2);

  TkvEditButton* source = buttons->GetButton(0);
  source->SetCaption("&Go");
  // The ampersand marks the shortcut letter and is left out of the visible text, while GetCaption
  // still returns it, also after the copy below.
  EXPECT_EQ(source->GetVisibleCaption(), "Go");
  source->SetKind(bkGlyph);
  source->GetGlyph()->SetSize(4, 3);
  TkvEditButton* target = buttons->GetButton(2);
  target->Assign(source);
  EXPECT_EQ(target->GetGlyph()->GetWidth(), 4);
  EXPECT_EQ(target->GetKind(), bkGlyph);
  EXPECT_EQ(target->GetCaption(), "&Go");
  // A source without a glyph gets an empty one made for the copy.
  TkvEditButton* plain = buttons->GetButton(1);
  EXPECT_FALSE(plain->HasGlyph());
  target->Assign(plain);
  EXPECT_TRUE(plain->HasGlyph());
  EXPECT_TRUE(target->GetGlyph()->GetEmpty());
  // The copy took Default too; making the source Default again leaves it the only one.
  EXPECT_TRUE(target->GetDefault());
  // This button is Default already, so the setter must not return early on an equal value. It
  // still has to clear the mark that Assign put on the other button.
  plain->SetDefault(true);
  EXPECT_FALSE(target->GetDefault());
  EXPECT_TRUE(plain->GetDefault());
}

// Compares two view infos with the same bounds, so a region that is not empty can come only from a
// difference in looks. Each case changes one field of the newer one. A changed caption alone is
// not counted as a difference, whereas state, style, background colour and native state are.
TEST(EditButtons, ViewInfoRepaintsOnlyWhatLooksDifferent) {
  struct Case {
    const char* change;
    void (*apply)(TkvEditButtonViewInfo&);
    bool differs;
  };
  const Case cases[] = {
      {"nothing", [](TkvEditButtonViewInfo&) {}, false},
      {"caption", [](TkvEditButtonViewInfo& v) { v.Caption = "x"; }, false},
      {"state", [](TkvEditButtonViewInfo& v) { v.State = ebsSelected; }, true},
      {"style", [](TkvEditButtonViewInfo& v) { v.ButtonStyle = btsFlat; }, true},
      {"colour", [](TkvEditButtonViewInfo& v) { v.BackgroundColor = clRed; }, true},
      {"native state", [](TkvEditButtonViewInfo& v) { v.NativeState = 3; }, true},
  };
  for (const Case& c : cases) {
    TkvEditButtonViewInfo older, newer;
    older.Bounds = newer.Bounds = TRect(2, 3, 12, 13);
    c.apply(newer);
    // The returned region belongs to the caller, so it is put into a unique_ptr.
    std::unique_ptr<TkvRegion> region(newer.GetUpdateRegion(&older));
    EXPECT_EQ(!region->IsEmpty(), c.differs) << c.change;
  }
}

TEST(EditRepository, StyleControllerRepositoryAndItemRoundTripThroughFormText) {
  // The reader finds classes by the name in the text, so the item's class has to be known before
  // the form is read back.
  RegisterClass(TTestRepositoryItem::ClassInfo());
  auto* root = new TForm(nullptr, 0);
  auto* controller = new TkvEditStyleController(root);
  controller->SetName("Controller");
  controller->GetStyle()->SetButtonStyle(btsUltraFlat);
  controller->GetStyle()->SetShadow(true);
  auto* repository = new TkvEditRepository(root);
  repository->SetName("Repository");
  // The form becomes the owner although the item belongs to the repository. As the form's
  // component it is written with the form, and FindComponent can find it in the copy.
  auto* item = static_cast<TTestRepositoryItem*>(repository->CreateItemEx(TTestRepositoryItem::ClassInfo(), root));
  item->SetName("Item");
  TTestEditProperties* properties = item->GetTestProperties();
  // Zero is also the default, so what matters is the assigned flag. The copy must come back with
  // it set, which works only if an assigned zero is written.
  properties->SetMaxValue(0);
  properties->SetReadOnly(true);
  properties->GetAlignment()->SetVert(taVCenter);
  TkvEditButton* button = properties->GetButtons()->AddButton();
  button->SetKind(bkGlyph);
  button->GetGlyph()->SetSize(2, 2);
  button->SetDefault(true);
  String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("Alignment.Vert = taVCenter"), String::npos);
  // Only assigned alignment values are written.
  EXPECT_EQ(text.find("Alignment.Horz"), String::npos);
  // AutoSelect was left untouched, and a value at its default is not written.
  EXPECT_EQ(text.find("AutoSelect"), String::npos);
  // The first form goes before the text is read, so everything found in the copy must have come
  // from the text.
  delete root;

  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* readController = dynamic_cast<TkvEditStyleController*>(copy->FindComponent("Controller"));
  auto* readRepository = dynamic_cast<TkvEditRepository*>(copy->FindComponent("Repository"));
  auto* readItem = dynamic_cast<TTestRepositoryItem*>(copy->FindComponent("Item"));
  // These checks stop the test at once, because the lines below follow the pointers.
  ASSERT_NE(readController, nullptr);
  ASSERT_NE(readRepository, nullptr);
  ASSERT_NE(readItem, nullptr);
  EXPECT_EQ(readController->GetStyle()->GetButtonStyle(), btsUltraFlat);
  EXPECT_TRUE(readController->GetStyle()->GetShadow());
  EXPECT_EQ(readItem->GetRepository(), readRepository);
  // The item joined its repository again while being read, and only once.
  EXPECT_EQ(readRepository->Count(), 1);
  TTestEditProperties* read = readItem->GetTestProperties();
  EXPECT_TRUE(read->GetAssignedValues()->GetMaxValue());
  EXPECT_TRUE(read->GetReadOnly());
  EXPECT_EQ(read->GetAlignment()->GetVert(), taVCenter);
  // Stops the test if the button is missing, since the next lines fetch it by index.
  ASSERT_EQ(read->GetButtons()->GetCount(), 1);
  EXPECT_EQ(read->GetButtons()->GetButton(0)->GetKind(), bkGlyph);
  EXPECT_TRUE(read->GetButtons()->GetButton(0)->GetDefault());
  EXPECT_EQ(read->GetButtons()->GetButton(0)->GetGlyph()->GetWidth(), 2);
  delete copy;
  // Registration is process-wide, so it is undone for the tests that follow.
  UnRegisterClass(TTestRepositoryItem::ClassInfo());
}

}  // namespace

#include "EditTestEditor.h"

namespace {

// The repository item editors of the test kind can use.
class TValidatingRepositoryItem : public TkvEditRepositoryItem {
  TAVREN_CLASS(TValidatingRepositoryItem, TkvEditRepositoryItem)
 public:
  // Fixes the properties class that such an item creates, so the item's properties suit the
  // editors that use it.
  explicit TValidatingRepositoryItem(TComponent* AOwner)
      : TkvEditRepositoryItem(AOwner, TValidatingProperties::ClassInfo()) {}
};
TAVREN_CLASS_IMPL(TValidatingRepositoryItem)

TEST(EditStreaming, AFormWithAnEditorARepositoryItemAndAStyleControllerRoundTrips) {
  RegisterClasses({TTestEdit::ClassInfo(), TValidatingRepositoryItem::ClassInfo()});
  auto* root = new TForm(nullptr, 0);
  auto* controller = new TkvEditStyleController(root);
  controller->SetName("Controller");
  auto* repository = new TkvEditRepository(root);
  repository->SetName("Repository");
  TkvEditRepositoryItem* item = repository->CreateItemEx(TValidatingRepositoryItem::ClassInfo(), root);
  item->SetName("Shared");
  auto* edit = new TTestEdit(root);
  edit->SetName("Edit");
  edit->SetParent(root);
  // Fixed before its bounds are set: an auto-sized editor measures them.
  edit->SetAutoSize(false);
  edit->SetBounds(8, 8, 150, 24);
  edit->SetEditValue("42");
  edit->GetEditStyle()->SetStyleController(controller);
  edit->GetEditStyle()->SetButtonStyle(btsHotFlat);
  TkvEditButton* button = edit->Props()->GetButtons()->AddButton();
  button->SetKind(bkGlyph);
  button->GetGlyph()->SetSize(3, 3);
  // This editor takes its properties from the shared item and keeps its automatic height and its
  // Null value, so it covers what must be left out of the text.
  auto* second = new TTestEdit(root);
  second->SetName("Second");
  second->SetParent(root);
  second->SetRepositoryItem(item);
  String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("Height = 24"), String::npos);
  // A Null value and the auto-sized editor's height are not written.
  EXPECT_EQ(text.find("Second.EditValue"), String::npos);
  delete root;

  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TTestEdit*>(copy->FindComponent("Edit"));
  auto* readSecond = dynamic_cast<TTestEdit*>(copy->FindComponent("Second"));
  ASSERT_NE(read, nullptr);
  ASSERT_NE(readSecond, nullptr);
  EXPECT_EQ(VarToStr(read->GetEditValueProp()), "42");
  EXPECT_EQ(read->GetHeight(), 24);
  EXPECT_EQ(read->GetWidth(), 150);
  // The link must lead to the controller inside the copy. Comparing with the component found there
  // shows that the reference was resolved by name among the newly read components.
  EXPECT_EQ(read->GetEditStyle()->GetStyleController(), copy->FindComponent("Controller"));
  EXPECT_EQ(read->GetEditStyle()->GetButtonStyle(), btsHotFlat);
  ASSERT_EQ(read->Props()->GetButtons()->GetCount(), 1);
  EXPECT_EQ(read->Props()->GetButtons()->GetButton(0)->GetGlyph()->GetWidth(), 3);
  // The repository item is restored in the same way, as a link to the copy's own item.
  EXPECT_EQ(readSecond->GetRepositoryItem(), copy->FindComponent("Shared"));
  EXPECT_TRUE(VarIsNull(readSecond->GetEditValueProp()));
  delete copy;
  UnRegisterClass(TValidatingRepositoryItem::ClassInfo());
  UnRegisterClass(TTestEdit::ClassInfo());
}

}  // namespace
