// The platform's one-line edit with a line of flags (each two regional indicators, one character):
// typing 1,000 of them one at a time, and walking the caret back over 1,000 and over 2,000 with
// the Left key (goal: twice the flags at most three times the walk's time, so that a step costs
// what its character costs, not the length of the line it stands on).

#include "EditCaretBench.h"

#include <cstdio>
#include <string>

#include "BenchScreen.h"
#include "BenchTiming.h"
#include "backend/ScriptedInput.h"
#include "user/Painting.h"
#include "user/VirtualKeys.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

String Flags(int count) {
  const char* flags[] = {"\U0001F1EB\U0001F1F7", "\U0001F1E9\U0001F1EA", "\U0001F1EF\U0001F1F5", "\U0001F1F0\U0001F1F7"};
  String text;
  for (int i = 0; i < count; ++i) text += flags[i % 4];
  return text;
}

// Each step's key handled and what it invalidated painted, as a person sees the caret move.
double WalkBack(TEdit* edit, int count) {
  return Best(
      3,
      [&] {
        edit->SetText(Flags(count));
        edit->SetFocus();
        ScriptKeyPress(VK_END);
        PumpBenchMessages();
      },
      [&] {
        for (int i = 0; i < count; ++i) {
          ScriptKeyPress(VK_LEFT);
          PumpBenchMessages();
        }
      });
}

}  // namespace

void RunEditCaretBench() {
  BenchScreen units;
  {
    auto* form = new TForm(nullptr, 0);
    form->SetBounds(0, 0, 640, 120);
    form->Show();
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 600, 24);
    const String flags = Flags(1000);
    double typing = Best(
        3,
        [&] {
          edit->SetText("");
          edit->SetFocus();
          PumpBenchMessages();
        },
        [&] {
          for (size_t at = 0; at < flags.size(); at += 8) {
            ScriptTypeText(flags.substr(at, 8));
            PumpBenchMessages();
          }
        });
    const double few = WalkBack(edit, 1000), many = WalkBack(edit, 2000);
    std::printf("editors: platform edit, 1,000 flags typed %.1f ms; walked back over 1,000 %.1f ms, over 2,000 %.1f ms, "
                "ratio %.2f (goal <= 3)\n",
                typing, few, many, many / few);
    delete form;
  }
}
