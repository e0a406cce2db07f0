#pragma once
// Files written without a name and named only once they are complete, so that a writer killed on
// the way leaves nothing behind (O_TMPFILE). Used by the ini files and the engine's outputs.
// A complete file never takes a name another file holds unless its writer means to replace it.

#include <sys/types.h>

#include "rtl/Types.h"

// A new file without a name in Folder, open with Flags (O_RDWR or O_WRONLY, and O_CLOEXEC) and
// Mode (less the umask); -1 with errno when the file system cannot make one (EOPNOTSUPP, EISDIR,
// EINVAL) or Folder refuses it.
int OpenUnnamedFile(const String& Folder, int Flags, mode_t Mode);
// Gives the unnamed file Fd the name Path; answers 0 or the errno (EEXIST when Path is taken).
int LinkUnnamedFile(int Fd, const String& Path);
// Gives the file From the name To unless another file holds it: 0 or the errno (EEXIST when To
// is taken, both files then as they were). One step where the file system renames without
// replacing or makes links; where it does neither, To is looked at just before the rename.
int RenameNoReplace(const String& From, const String& To);
// Count unpredictable letters and digits: the varying part of a fresh temporary name.
String RandomNameLetters(size_t Count);
