#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Screenshots.h"
#include "VclTestSupport.h"
#include "backend/ScriptedInput.h"
#include "controls/ComboBox.h"
#include "rtl/SysUtils.h"
#include "user/MessageBox.h"
#include "user/ModalResponder.h"
#include "user/ShellIcons.h"
#include "user/VirtualKeys.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

namespace {

// A folder with a sub-folder and files of several kinds.
class DialogsTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    char pattern[] = "/tmp/tavren-dialogs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    std::filesystem::create_directory(dir + "/sub");
    for (const char* name : {"a.txt", "b.log", "c.avi", "D.TXT", "sub/inner.txt", ".hidden.txt"})
      std::ofstream(dir + "/" + name) << String(static_cast<size_t>(2000), 'x');
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    VclTest::TearDown();
  }
  // Whether Request is a message box of the dialog's; its text is written down in Messages.
  static bool NoteMessage(const ModalRequest& Request, std::vector<String>& Messages) {
    if (Request.kind != "MessageBox") return false;
    Messages.push_back(Request.text);
    return true;
  }
  // The dialog's control of that name.
  template <class T>
  static T* Control(const ModalRequest& request, const char* name) {
    TWinControl* form = FindControl(request.window);
    return form ? dynamic_cast<T*>(form->FindComponent(name)) : nullptr;
  }
  static std::vector<String> Rows(TListView* list) {
    std::vector<String> rows;
    for (Integer i = 0; i < list->GetItems()->GetCount(); ++i) {
      TListItem* item = list->GetItems()->GetItem(i);
      rows.push_back(item->GetCaption() + "|" + item->GetSubItems()->GetStrings(0));
    }
    return rows;
  }
  String dir;
};

TEST(FileFilterTest, EntriesAndPatterns) {
  std::vector<TFileFilter> filters = ParseFileFilter("Text|*.txt; *.log|All|*.*|Dangling");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].Description, "Text");
  EXPECT_EQ(filters[0].Patterns, (std::vector<String>{"*.txt", "*.log"}));
  EXPECT_EQ(filters[1].Patterns, (std::vector<String>{"*.*"}));
  EXPECT_TRUE(ParseFileFilter("").empty());
  EXPECT_EQ(ParseFileFilter("*.txt|*.txt")[0].Description, "*.txt");

  const struct {
    const char* name;
    std::vector<String> patterns;
    bool matches;
  } kCases[] = {
      {"clip.AVI", {"*.avi"}, true},   {"clip.avi.part", {"*.avi"}, false}, {"noext", {"*.*"}, true},
      {"a.log", {"*.txt", "*.log"}, true}, {"a1.txt", {"a?.txt"}, true},  {"ab1.txt", {"a?.txt"}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MatchesFileMask(c.name, c.patterns), c.matches);
  }
}

TEST_F(DialogsTest, OpenDialogShowsTheChosenFilterAndReturnsSeveralFiles) {
  TOpenDialog dialog(nullptr);
  dialog.SetOptions(TOpenOptions{ofAllowMultiSelect, ofFileMustExist});
  dialog.SetTitle("Add video");
  dialog.SetInitialDir(dir);
  dialog.SetFilter("Text|*.txt;*.log|Video|*.avi|All|*.*");
  std::vector<String> shown;
  SetModalResponder([&](const ModalRequest& request) {
    EXPECT_EQ(request.kind, "OpenDialog");
    EXPECT_EQ(request.caption, "Add video");
    auto* list = Control<TListView>(request, "FileList");
    auto* filter = Control<TComboBox>(request, "FilterCombo");
    if (!list || !filter) return IDCANCEL;
    shown = Rows(list);
    // Each row shows the desktop's icon: the folder's, and each file's by its type.
    for (Integer i = 0; i < list->GetItems()->GetCount(); ++i) {
      const Integer icon = list->GetItems()->GetItem(i)->GetImageIndex();
      EXPECT_EQ(ShellIconName(icon), i == 0 ? "folder" : "text-x-generic") << shown[size_t(i)];
    }
    EXPECT_NE(list->GetSmallImages(), nullptr);
    EXPECT_TRUE(SaveWindowShot(request.window, "vcl-open-dialog"));
    // Another entry shows other files.
    filter->SetItemIndex(1);
    SendMessage(request.window, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(filter->GetHandle()));
    EXPECT_EQ(Rows(list), (std::vector<String>{"sub|", "c.avi|2 KB"}));
    filter->SetItemIndex(0);
    SendMessage(request.window, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(filter->GetHandle()));
    list->GetItems()->GetItem(1)->SetSelected(true);
    list->GetItems()->GetItem(3)->SetSelected(true);
    return IDOK;
  });
  ASSERT_TRUE(dialog.Execute());
  // Folders first, then the files of the first entry (both patterns, any case); no hidden files.
  EXPECT_EQ(shown, (std::vector<String>{"sub|", "a.txt|2 KB", "b.log|2 KB", "D.TXT|2 KB"}));
  ASSERT_EQ(dialog.GetFiles()->GetCount(), 2);
  EXPECT_EQ(dialog.GetFiles()->GetStrings(0), dir + "/a.txt");
  EXPECT_EQ(dialog.GetFiles()->GetStrings(1), dir + "/D.TXT");
  EXPECT_EQ(dialog.GetFileName(), dir + "/a.txt");
  EXPECT_EQ(dialog.GetFilterIndex(), 1);
}

// Every common dialog opens centred over the main window where it stands now (moved off the
// screen's centre), as the program's own dialogs do.
TEST_F(DialogsTest, CommonDialogsOpenOverTheMainWindowWhereverItStands) {
  CreateMainForm();
  TForm* main = forms.back();
  main->SetBounds(40, 60, 600, 400);
  main->Show();
  TOpenDialog open(nullptr);
  open.SetInitialDir(dir);
  TColorDialog colour(nullptr);
  TFontDialog font(nullptr);
  const std::pair<const char*, TCommonDialog*> dialogs[] = {{"open", &open}, {"colour", &colour}, {"font", &font}};
  for (const auto& [name, dialog] : dialogs) {
    SCOPED_TRACE(name);
    RECT shown{};
    SetModalResponder([&](const ModalRequest& request) {
      GetWindowRect(request.window, &shown);
      return IDCANCEL;
    });
    dialog->Execute();
    EXPECT_NEAR(shown.Left + shown.Width() / 2, 40 + 300, 1);
    EXPECT_NEAR(shown.Top + shown.Height() / 2, 60 + 200, 1);
  }
}

// Names the file system allows, each with bytes a system elsewhere keeps out of names or reads
// otherwise: none is a folder delimiter here but '/', and quotes and blanks are the name's own.
const std::vector<String> kOddNames = {
    "back\\slash.mp4", "star*.mp4", "what?.mp4", "co:lon.mp4", "pi|pe.mp4", "<angle>.mp4", "blank last.mp4 ",
    "dot last.mp4.", "-dash first.mp4", "new\nline.mp4", "tab\there.mp4", "My \"quoted\" clip.mp4",
    " blank first.mp4", "\"whole\".mp4", "C:\\clip.mp4", "\xe9t\xe9.mp4"};

// Each such name is chosen as it is: picked with others (the list writes them quoted into the
// name field), picked alone, typed with its path, or typed bare in its folder.
TEST_F(DialogsTest, NamesTheFileSystemAllowsAreChosenAsTheyAre) {
  const String folder = dir + "/odd";
  std::filesystem::create_directory(folder);
  for (const String& name : kOddNames) std::ofstream(folder + "/" + name) << "x";
  enum How { kPickedWithOthers, kPickedAlone, kTypedWithPath, kTypedBare };
  for (const How how : {kPickedWithOthers, kPickedAlone, kTypedWithPath, kTypedBare}) {
    for (const String& name : kOddNames) {
      SCOPED_TRACE(testing::Message() << how << " [" << name << "]");
      TOpenDialog dialog(nullptr);
      dialog.SetOptions(TOpenOptions{ofAllowMultiSelect, ofFileMustExist});
      dialog.SetInitialDir(folder);
      dialog.SetFilter("All files|*.*");
      std::vector<String> messages;
      SetModalResponder([&](const ModalRequest& request) {
        if (NoteMessage(request, messages)) return IDOK;
        auto* list = Control<TListView>(request, "FileList");
        auto* field = Control<TEdit>(request, "FileNameEdit");
        if (!list || !field) return IDCANCEL;
        if (how == kTypedWithPath || how == kTypedBare) {
          field->SetText(how == kTypedBare ? name : folder + "/" + name);
          return IDOK;
        }
        EXPECT_EQ(list->GetItems()->GetCount(), Integer(kOddNames.size()));
        for (Integer i = 0; i < list->GetItems()->GetCount(); ++i) {
          TListItem* item = list->GetItems()->GetItem(i);
          const String caption = item->GetCaption();
          item->SetSelected(caption == name ||
                            (how == kPickedWithOthers && (caption == kOddNames[0] || caption == kOddNames[1])));
        }
        return IDOK;
      });
      ASSERT_TRUE(dialog.Execute()) << (messages.empty() ? "" : messages[0]);
      EXPECT_TRUE(messages.empty()) << messages[0];
      std::vector<String> files;
      for (Integer i = 0; i < dialog.GetFiles()->GetCount(); ++i) files.push_back(dialog.GetFiles()->GetStrings(i));
      std::vector<String> expected = {folder + "/" + name};
      if (how == kPickedWithOthers) {
        expected = {folder + "/" + kOddNames[0], folder + "/" + kOddNames[1]};
        if (name != kOddNames[0] && name != kOddNames[1]) expected.push_back(folder + "/" + name);
      }
      std::sort(files.begin(), files.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(files, expected);
    }
  }
}

// As a person picks them: a click on the first row and Shift and a click on the seventh take
// seven names, the backslash's among them, and Open hands on all seven; a double click on that
// name alone hands it on.
TEST_F(DialogsTest, ClickAndShiftClickTakeEveryNameOfTheRange) {
  const String folder = dir + "/odd";
  std::filesystem::create_directory(folder);
  const std::vector<String> names(kOddNames.begin(), kOddNames.begin() + 7);
  for (const String& name : names) std::ofstream(folder + "/" + name) << "x";
  for (const bool doubleClick : {false, true}) {
    SCOPED_TRACE(doubleClick ? "double click" : "click, Shift+click, Open");
    TOpenDialog dialog(nullptr);
    dialog.SetOptions(TOpenOptions{ofAllowMultiSelect, ofFileMustExist});
    dialog.SetInitialDir(folder);
    dialog.SetFilter("All files|*.*");
    std::vector<String> messages;
    std::vector<String> shown;
    SetModalResponder([&](const ModalRequest& request) {
      if (NoteMessage(request, messages)) {
        ScriptKeyPress(VK_ESCAPE);  // a name refused: the dialog is left
        return IDOK;
      }
      auto* list = Control<TListView>(request, "FileList");
      auto* ok = Control<TButton>(request, "OkButton");
      if (!list || !ok) return IDCANCEL;
      for (Integer i = 0; i < list->GetItems()->GetCount(); ++i) shown.push_back(list->GetItems()->GetItem(i)->GetCaption());
      auto center = [list](Integer row) {
        TRect r = list->GetItems()->GetItem(row)->DisplayRect(drLabel);
        return list->ClientToScreen({r.Left + 5, (r.Top + r.Bottom) / 2});
      };
      const auto backslash = std::find(shown.begin(), shown.end(), kOddNames[0]);
      if (backslash == shown.end()) return IDCANCEL;
      if (doubleClick) {
        ScriptDoubleClick(center(Integer(backslash - shown.begin())));
        return 0;
      }
      ScriptClick(center(0));
      InputKey(VK_SHIFT, true);
      ScriptClick(center(list->GetItems()->GetCount() - 1));
      InputKey(VK_SHIFT, false);
      ScriptClick(ok->ClientToScreen({ok->GetWidth() / 2, ok->GetHeight() / 2}));
      return 0;
    });
    ASSERT_TRUE(dialog.Execute()) << (messages.empty() ? "" : messages[0]);
    EXPECT_TRUE(messages.empty()) << messages[0];
    std::vector<String> sortedShown = shown, sortedNames = names;
    std::sort(sortedShown.begin(), sortedShown.end());
    std::sort(sortedNames.begin(), sortedNames.end());
    EXPECT_EQ(sortedShown, sortedNames);
    std::vector<String> files, expected;
    for (Integer i = 0; i < dialog.GetFiles()->GetCount(); ++i) files.push_back(dialog.GetFiles()->GetStrings(i));
    for (const String& name : doubleClick ? std::vector<String>{kOddNames[0]} : names) expected.push_back(folder + "/" + name);
    std::sort(files.begin(), files.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
  }
}

TEST_F(DialogsTest, OpenDialogFollowsDoubleClicksAndBackspace) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(dir);
  dialog.SetFilter("Text|*.txt");
  SetModalResponder([&](const ModalRequest& request) {
    auto* list = Control<TListView>(request, "FileList");
    if (!list) return IDCANCEL;
    auto center = [list](Integer row) {
      TRect r = list->GetItems()->GetItem(row)->DisplayRect(drLabel);
      return list->ClientToScreen({r.Left + 5, (r.Top + r.Bottom) / 2});
    };
    POINT folder = center(0);
    POINT secondFile = center(1);
    ScriptDoubleClick(folder);      // into sub
    ScriptKeyPress(VK_BACK);        // and up again
    ScriptDoubleClick(secondFile);  // a.txt
    return 0;
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.GetFileName(), dir + "/a.txt");
}

// Tab into the file list and the arrows: the first Down selects the first row, the row the list
// shows the focus on, and the next Down the row after it.
TEST_F(DialogsTest, TheFirstDownInTheFileListSelectsItsFirstRow) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(dir);
  dialog.SetFilter("Text|*.txt;*.log");
  SetModalResponder([&](const ModalRequest& request) {
    if (!Control<TListView>(request, "FileList")) return IDCANCEL;
    ScriptKeyPress(VK_TAB, kShift);  // from the name field back into the list
    ScriptKeyPress(VK_DOWN);         // sub
    ScriptKeyPress(VK_DOWN);         // a.txt
    ScriptKeyPress(VK_RETURN);
    return 0;
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.GetFileName(), dir + "/a.txt");
}

TEST_F(DialogsTest, EnterOnAFolderOpensItAndTypedNamesAreChecked) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(dir);
  dialog.SetOptions(TOpenOptions{ofFileMustExist});
  std::vector<String> messages;
  SetModalResponder([&](const ModalRequest& request) {
    if (NoteMessage(request, messages)) return IDOK;
    auto* list = Control<TListView>(request, "FileList");
    auto* name = Control<TEdit>(request, "FileNameEdit");
    if (!list || !name) return IDCANCEL;
    list->SetFocus();
    list->GetItems()->GetItem(0)->SetSelected(true);
    ScriptKeyPress(VK_RETURN);  // opens sub
    ScriptKeyPress(VK_TAB);     // to the name field
    ScriptTypeText("missing.txt");
    ScriptKeyPress(VK_RETURN);  // refused: the file must exist
    ScriptKeyPress(VK_ESCAPE);
    return 0;
  });
  EXPECT_FALSE(dialog.Execute());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(dir + "/sub/missing.txt"), String::npos) << messages[0];
  EXPECT_NE(messages[0].find("File not found"), String::npos);
}

// A folder typed with its path, in the folder field or the name field, is where the names typed
// next are looked for.
TEST_F(DialogsTest, NamesTypedAfterAFolderPathAreLookedForInThatFolder) {
  for (const char* field : {"FolderEdit", "FileNameEdit"}) {
    SCOPED_TRACE(field);
    TOpenDialog dialog(nullptr);
    dialog.SetInitialDir(dir);
    dialog.SetOptions(TOpenOptions{ofFileMustExist});
    std::vector<String> messages;
    SetModalResponder([&](const ModalRequest& request) {
      if (NoteMessage(request, messages)) return IDOK;
      auto* typed = Control<TEdit>(request, field);
      auto* name = Control<TEdit>(request, "FileNameEdit");
      if (!typed || !name) return IDCANCEL;
      ScriptClick(typed->ClientToScreen({10, typed->GetHeight() / 2}));
      ScriptKeyPress('A', kCtrl);
      ScriptTypeText(dir + "/sub");
      ScriptKeyPress(VK_RETURN);
      ScriptClick(name->ClientToScreen({10, name->GetHeight() / 2}));
      ScriptTypeText("inner.txt");
      ScriptKeyPress(VK_RETURN);
      return 0;
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(dialog.GetFileName(), dir + "/sub/inner.txt");
  }
}

TEST_F(DialogsTest, SaveDialogAsksBeforeReplacingAFile) {
  struct Case {
    const char* typed;
    TOpenOptions options;
    int answer;  // to the question, if one is asked
    bool asked;
    bool confirmed;
    const char* file;
  };
  const Case kCases[] = {
      {"a.txt", TOpenOptions{ofOverwritePrompt}, IDNO, true, false, ""},
      {"a.txt", TOpenOptions{ofOverwritePrompt}, IDYES, true, true, "a.txt"},
      {"a.txt", TOpenOptions{}, IDNO, false, true, "a.txt"},
      {"new", TOpenOptions{ofOverwritePrompt}, IDNO, false, true, "new.log"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(String(c.typed) + " " + std::to_string(c.answer));
    TSaveDialog dialog(nullptr);
    dialog.SetInitialDir(dir);
    dialog.SetOptions(c.options);
    dialog.SetDefaultExt("log");
    dialog.SetFileName("log.txt");
    bool asked = false;
    SetModalResponder([&](const ModalRequest& request) {
      if (request.kind == "MessageBox") {
        asked = true;
        EXPECT_NE(request.text.find("already exists"), String::npos);
        return c.answer;
      }
      EXPECT_EQ(request.kind, "SaveDialog");
      auto* name = Control<TEdit>(request, "FileNameEdit");
      if (!name) return IDCANCEL;
      EXPECT_EQ(name->GetText(), "log.txt");
      name->SetText(c.typed);
      return IDOK;
    });
    EXPECT_EQ(dialog.Execute(), c.confirmed);
    EXPECT_EQ(asked, c.asked);
    if (c.confirmed) {
      EXPECT_EQ(dialog.GetFileName(), dir + "/" + c.file);
    }
  }
}


// The colour dialog starts from its colour (a system colour resolved), follows the grid and the
// edits, and gives the chosen colour back only when confirmed.
TEST_F(DialogsTest, ColorDialogStartsFromItsColorAndTakesTheChoice) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(clBtnFace);
  String shown;
  SetModalResponder([&](const ModalRequest& request) {
    EXPECT_EQ(request.kind, "ColorDialog");
    auto* red = Control<TEdit>(request, "RedEdit");
    auto* green = Control<TEdit>(request, "GreenEdit");
    auto* blue = Control<TEdit>(request, "BlueEdit");
    auto* grid = Control<TWinControl>(request, "ColorGrid");
    if (!red || !green || !blue || !grid) return IDCANCEL;
    shown = red->GetText() + "," + green->GetText() + "," + blue->GetText();
    EXPECT_TRUE(SaveWindowShot(request.window, "vcl-color-dialog"));
    // The first cell is the lightest red; Enter confirms.
    ScriptClick(grid->ClientToScreen({5, 5}));
    ScriptKeyPress(VK_RETURN);
    return 0;
  });
  ASSERT_TRUE(dialog.Execute());
  COLORREF face = ColorToRGB(clBtnFace);
  EXPECT_EQ(shown, IntToStr(GetRValue(face)) + "," + IntToStr(GetGValue(face)) + "," + IntToStr(GetBValue(face)));
  EXPECT_EQ(dialog.GetColor(), static_cast<TColor>(RGB(255, 191, 191)));

  // Typed channels beyond 255 count as 255.
  SetModalResponder([&](const ModalRequest& request) {
    Control<TEdit>(request, "RedEdit")->SetText("999");
    Control<TEdit>(request, "GreenEdit")->SetText("52");
    Control<TEdit>(request, "BlueEdit")->SetText("18");
    return IDOK;
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.GetColor(), static_cast<TColor>(RGB(255, 52, 18)));
  SetModalResponder([&](const ModalRequest& request) {
    Control<TEdit>(request, "RedEdit")->SetText("0");
    return IDCANCEL;
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.GetColor(), static_cast<TColor>(RGB(255, 52, 18)));
}

// The font dialog lists the installed families with the font's own chosen, and writes family,
// size and styles back; the colour of the font stays.
TEST_F(DialogsTest, FontDialogListsFamiliesAndWritesTheChoiceBack) {
  TFontDialog dialog(nullptr);
  dialog.GetFont()->SetName("DejaVu Serif");
  dialog.GetFont()->SetSize(10);
  dialog.GetFont()->SetColor(clRed);
  String selected;
  SetModalResponder([&](const ModalRequest& request) {
    EXPECT_EQ(request.kind, "FontDialog");
    auto* list = Control<TListBox>(request, "FontList");
    auto* size = Control<TEdit>(request, "SizeEdit");
    auto* bold = Control<TCheckBox>(request, "BoldCheck");
    if (!list || !size || !bold) return IDCANCEL;
    EXPECT_TRUE(SaveWindowShot(request.window, "vcl-font-dialog"));
    selected = list->GetItems()->GetStrings(list->GetItemIndex());
    EXPECT_EQ(size->GetText(), "10");
    list->SetItemIndex(list->GetItems()->IndexOf("DejaVu Sans Mono"));
    size->SetText("14");
    bold->SetChecked(true);
    return IDOK;
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(selected, "DejaVu Serif");
  EXPECT_EQ(dialog.GetFont()->GetName(), "DejaVu Sans Mono");
  EXPECT_EQ(dialog.GetFont()->GetSize(), 14);
  EXPECT_TRUE(dialog.GetFont()->GetStyle().Contains(fsBold));
  EXPECT_EQ(dialog.GetFont()->GetColor(), clRed);
}

}  // namespace
