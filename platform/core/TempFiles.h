// The temporary folder and unique file names in it, as the system's calls
// give them.
//
// GetTempPathW: TMPDIR when it names a folder, else "/tmp/", always with a
// trailing '/'. When it fits in Buffer (BufferLength characters, its zero
// included) it is copied and its length returned; otherwise nothing is
// written and the length needed, zero included, is returned.
//
// GetTempFileNameW: a name in PathName (a trailing '/' optional): up to the
// first three characters of Prefix, a number as four upper-case hexadecimal
// digits, and ".tmp". With Unique 0 the number is one whose file does not
// exist yet, and that file is created empty (exclusively, so two callers,
// threads or processes, never share a name); with another Unique its low 16
// bits make the name and nothing is created. Buffer holds at least 260
// characters. Returns the number used, or 0 with the last error set
// (FileUtils.h's GetLastError): the folder is missing or not writable, every
// number is taken, or the name would not fit in 260 characters
// (ERROR_BUFFER_OVERFLOW).
#pragma once

#include "platform/core/SysRoutines.h"

DWORD GetTempPathW(DWORD BufferLength, Char* Buffer);
inline DWORD GetTempPath(DWORD BufferLength, Char* Buffer) { return GetTempPathW(BufferLength, Buffer); }

UINT GetTempFileNameW(const Char* PathName, const Char* Prefix, UINT Unique, Char* Buffer);
inline UINT GetTempFileName(const Char* PathName, const Char* Prefix, UINT Unique, Char* Buffer) {
  return GetTempFileNameW(PathName, Prefix, Unique, Buffer);
}

constexpr Integer ERROR_BUFFER_OVERFLOW = 111;
