// Tables of editors lent to Properties objects, and the unit's list of them.

#include <algorithm>

#include "toolkit/editors/kvEdit.h"

namespace {

// The static is built on first call, inside a table's constructor, so it is ready for tables made
// during static initialisation and outlives them.
std::vector<EditorPropertiesSlots*>& Tables() {
  static std::vector<EditorPropertiesSlots*> tables;
  return tables;
}

}  // namespace

EditorPropertiesSlots::EditorPropertiesSlots() { Tables().push_back(this); }

EditorPropertiesSlots::~EditorPropertiesSlots() { std::erase(Tables(), this); }

Integer EditorPropertiesSlots::AddEditor(TkvCustomEdit* Editor) {
  FEntries.push_back({Editor, nullptr});
  return Count() - 1;
}

// Looks for an entry already lent to Properties before lending a free one, so repeated calls give
// the same index; -1 means nothing matched.
Integer EditorPropertiesSlots::FindEntry(TkvCustomEditProperties* Properties, bool Create) {
  auto held = std::ranges::find(FEntries, Properties, &TEntry::Properties);
  if (held != FEntries.end()) return static_cast<Integer>(held - FEntries.begin());
  if (!Create || !Properties) return -1;
  TClass editorClass = Properties->GetEditorClass();
  for (size_t i = 0; i < FEntries.size(); ++i) {
    TEntry& entry = FEntries[i];
    // Exactly that class: a descendant editor may want settings the Properties lack.
    if (entry.Properties || !entry.Editor || entry.Editor->ClassType() != editorClass) continue;
    entry.Properties = Properties;
    return static_cast<Integer>(i);
  }
  return -1;
}

// The editor stays in the table, free to be lent again.
void EditorPropertiesSlots::ClearEntry(TkvCustomEditProperties* Properties) {
  for (TEntry& entry : FEntries)
    if (entry.Properties == Properties) entry.Properties = nullptr;
}

// Goes through the whole list because several tables may have lent an editor to the same
// Properties.
void ClearEditorPropertiesSlots(TkvCustomEditProperties* Properties) {
  for (EditorPropertiesSlots* table : Tables()) table->ClearEntry(Properties);
}
