#pragma once
// File types from the shared MIME database (shared-mime-info) in the XDG data folders
// ($XDG_DATA_HOME, then $XDG_DATA_DIRS): what type a file name has, how the type is described to
// the user and which generic icon stands for it. Safe to call from any thread.

#include "rtl/Types.h"

// The type the name's globs give ("clip.MP4" -> "video/mp4"): the highest weight wins, then the
// longest pattern; patterns match ignoring case unless marked case-sensitive. Empty when none
// matches. A type the program registered for the name's extension comes first.
String MimeTypeOfName(const String& fileName);

// The program's claim on the names of a kind of file it opens, as a program registers its file
// types: a name with this extension (without its dot, any case) has this type in the program's
// own views, whatever the shared database's globs say ("ts": a video, not a translation; "mod": a
// camcorder's video, not a music module; "vro", "h264": names the database does not know).
void MimeRegisterExtension(const String& extension, const String& mimeType);

// The type's description in English ("video/mp4" -> "MPEG-4 video"); empty for an unknown type.
String MimeTypeComment(const String& mimeType);

// The name of the generic icon of a type: the database's choice, else the media's
// ("video/x-foo" -> "video-x-generic"). Empty for an empty type.
String MimeGenericIcon(const String& mimeType);
