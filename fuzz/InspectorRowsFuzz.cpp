// The inspector's rows as form text gives them: the input is the body of an inspector (its
// properties and the row objects of every item kind, nested) on a form that is read, shown and
// painted. Each row is then expanded, selected and edited, and its editor's drop-down (the popup
// list of a combo row, in each display mode) opened and closed before the form is freed.

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "backend/ScriptedInput.h"
#include "toolkit/inspector/JyInspector.h"
#include "toolkit/inspector/JyPropertyItems.h"
#include "user/VirtualKeys.h"
#include "vcl/Forms.h"

TAVREN_FUZZ_TARGET(InspectorRows) {
  const String text = "object F: TForm\n  object I: TJyInspector\n    Width = 273\n    Height = 250\n" +
                      String(FuzzText(data, size)) + "\n  end\nend\n";
  TForm* form = FuzzShowForm(text);
  if (!form) return;
  auto* inspector = dynamic_cast<TJyCustomInspector*>(form->FindComponent("I"));
  if (inspector) {
    TJyPropertyItems* items = inspector->GetItems();
    for (Integer i = 0; i < items->GetCount() && i < 64; ++i) items->GetItem(i)->SetExpanded(true);
    FuzzPump();
    for (Integer i = 0; i < items->GetNodeCount() && i < 64; ++i) {
      TJyPropertyItem* item = items->GetNode(i);
      inspector->SelectRow(item);
      inspector->OpenEditor(item);
      FuzzPump();
      ScriptKeyPress(VK_DOWN, kAlt);
      FuzzPump();
      ScriptKeyPress(VK_ESCAPE);
      FuzzPump();
      if (i >= items->GetNodeCount()) break;
    }
    inspector->CloseEditors();
    FuzzPump();
  }
  FuzzFreeForm(form);
}
