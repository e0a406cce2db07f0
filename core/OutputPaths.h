#pragma once
// Where a conversion run writes: an output folder given as a full path, made when missing, and
// in it one file per source under its destination name, which must be a plain file name.

#include "rtl/Types.h"

// Makes Folder ready for a run, before anything is written: an empty or relative folder raises
// EOutputFolderException with a message for the user, and so does a missing folder that cannot be
// made (with its parents), or a folder this user may not write into, naming the system's reason.
void PrepareOutputFolder(const String& Folder);

// Why Name cannot be a destination name, for the list of files not converted: empty, "." or
// "..", or holding the folder delimiter "/". Empty when Name is a plain file name.
String DestinationNameFault(const String& Name);

// Why no file can be made in Folder, the run's output folder, now that the run is under way: it is
// gone (removed or renamed since the run began), or this user may no longer write into it; for
// the same list, naming the folder. Empty when files can be made there.
String OutputFolderFault(const String& Folder);

// Why no file can be made at Output (a full path, with its extension), for the same list: its
// name is longer than the output folder's file system takes. Found before the job, which would
// otherwise convert the whole source and fail only when naming the result. Empty when it fits.
String OutputNameFault(const String& Output);
