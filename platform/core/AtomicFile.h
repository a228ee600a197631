// Whole-file replacement that never leaves a half-written file behind, and the
// matching whole-file read.
//
// A write goes to a temporary file in the target's own folder, is flushed to
// the disk and is then renamed over the target, so a reader (or a crash at any
// moment) sees either the old file whole or the new one whole. Missing folders
// are created. The new file keeps the old file's permission bits; a new file
// gets the usual ones (0666 less the umask). When the target is a symbolic
// link, the file it points to is replaced and the link stays.
//
// Paths are file-system paths (forward slashes); the callers map names of the
// Windows form before they get here.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"

// Replaces (or creates) FileName with Bytes. Raises EFCreateError
// "Cannot write file "<path>": <reason>" on failure; the old file, if any, is
// then untouched and no temporary file is left.
void AtomicWriteFile(const String& FileName, std::string_view Bytes);

// The same without exceptions: false on failure, with Reason set to the
// system's reason (naming the folder when creating a folder failed).
bool TryAtomicWriteFile(const String& FileName, std::string_view Bytes, String& Reason);

enum class TReadFileResult { Ok, Missing, Failed };
// Reads a whole file. Missing: the file (or a folder on its path) does not
// exist. Failed: it exists but could not be read; Reason gives the system's
// reason.
TReadFileResult ReadWholeFile(const String& FileName, std::string& Bytes, String& Reason);

// The system's description of an errno value, in English whatever the locale
// ("No such file or directory").
String SystemErrorText(int ErrorCode);
