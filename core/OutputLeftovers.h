#pragma once
// The folders this run's conversions write into, kept in a record beside the settings, so that
// the next start clears what a job killed on the way left there: the engine's temporary file of a
// finished output not yet renamed over the file it replaces (the kept file is whole meanwhile).

#include "rtl/Types.h"

// The record's file; "" records nothing (the services' end).
void SetOutputFolderRecord(const String& File);
// Adds Folder to the record, once a run, before a job writes into it; a folder whose name holds
// a line break is not recorded. A record that cannot be written loses nothing but the clearing.
void RecordOutputFolder(const String& Folder);
// At the start: the engine removes its leftovers (its temporary names alone, those no job holds)
// in each recorded folder and in OutDir, the settings' output folder; then the record is emptied.
void RemoveOutputLeftovers(const String& OutDir);
