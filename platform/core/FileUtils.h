// File and path routines. Paths use '/'; a '\' in a path (the program's own
// relative paths are written with it) is read as '/' by every routine here,
// and NormalizePath turns it into '/'. There are no drives.
#pragma once

#include "platform/core/SysRoutines.h"

constexpr Char PathDelim = u'/';
constexpr Char DriveDelim = u'\0';
constexpr Char PathSep = u':';

String NormalizePath(const String& Path);
bool IsPathDelimiter(const String& S, Integer Index);  // 1-based, '/' or '\'

// Up to and including the last delimiter.
String ExtractFilePath(const String& FileName);
// Without the last delimiter, except for the root "/".
String ExtractFileDir(const String& FileName);
String ExtractFileName(const String& FileName);
// From the last '.' of the name, the '.' included; empty without one.
String ExtractFileExt(const String& FileName);
String ExtractFileDrive(const String& FileName);  // always empty
String ChangeFileExt(const String& FileName, const String& Extension);
String IncludeTrailingPathDelimiter(const String& S);
String ExcludeTrailingPathDelimiter(const String& S);
// Absolute, normalised, with "." and ".." resolved (symbolic links are
// not followed).
String ExpandFileName(const String& FileName);

bool FileExists(const String& FileName);       // false for folders
bool DirectoryExists(const String& Directory);
// Creates every missing level; false when one cannot be created. An empty
// name raises EInOutError "Unable to create directory".
bool ForceDirectories(const String& Dir);
bool CreateDir(const String& Dir);
bool RemoveDir(const String& Dir);
bool DeleteFile(const String& FileName);
// Fails when NewName exists.
bool RenameFile(const String& OldName, const String& NewName);
String GetCurrentDir();
bool SetCurrentDir(const String& Dir);
// As SetCurrentDir, raising EInOutError with the system's reason.
void ChDir(const String& Dir);

// Low-level file handles (file descriptors). FileOpen and FileCreate return
// INVALID_HANDLE_VALUE on failure; FileRead/FileWrite return -1.
THandle FileOpen(const String& FileName, Cardinal Mode);
THandle FileCreate(const String& FileName);
Integer FileRead(THandle Handle, void* Buffer, Cardinal Count);
Integer FileWrite(THandle Handle, const void* Buffer, Cardinal Count);
Int64 FileSeek(THandle Handle, Int64 Offset, Integer Origin);
void FileClose(THandle Handle);

// The error of the last failed routine here, on this thread, as a Windows
// error code (ERROR_FILE_NOT_FOUND 2, ERROR_PATH_NOT_FOUND 3,
// ERROR_ACCESS_DENIED 5, ...); system errors without such a code are
// 0x20000000 + errno.
Integer GetLastError();
void SetLastError(Integer ErrorCode);
// The text for such a code, worded as the framework's messages are
// ("The system cannot find the file specified.").
String SysErrorMessage(Integer ErrorCode);

constexpr Integer ERROR_FILE_NOT_FOUND = 2;
constexpr Integer ERROR_PATH_NOT_FOUND = 3;
constexpr Integer ERROR_ACCESS_DENIED = 5;
constexpr Integer ERROR_NO_MORE_FILES = 18;

namespace fw {
// Records errno as the thread's last error, telling a missing file from a
// missing folder by looking at Path; returns the Windows code.
Integer SetLastErrorFromErrno(int Errno, const String& Path = String());
// Cuts or extends an open file to Size bytes; false (with the last error
// set) on failure.
bool TruncateFile(THandle Handle, Int64 Size);
}  // namespace fw

// File attributes and search.
constexpr Integer faReadOnly = 0x01;
constexpr Integer faHidden = 0x02;  // names starting with '.'
constexpr Integer faSysFile = 0x04;
constexpr Integer faVolumeID = 0x08;
constexpr Integer faDirectory = 0x10;
constexpr Integer faArchive = 0x20;
constexpr Integer faSymLink = 0x400;
constexpr Integer faNormal = 0x80;
constexpr Integer faAnyFile = 0x3F;

struct TSearchRec {
  Integer Time = 0;  // DOS date and time, local time
  Int64 Size = 0;
  Integer Attr = 0;
  String Name;
  Integer ExcludeAttr = 0;
  TDateTime TimeStamp = 0;
  void* FindHandle = nullptr;
};

// Path is a folder (optional) and a mask of '*' and '?' compared ignoring
// case ("*.*" matches every name). Files are found whatever Attr says;
// folders, "." and ".." only with faDirectory in Attr, hidden entries only
// with faHidden. 0 when found, else ERROR_FILE_NOT_FOUND (2),
// ERROR_PATH_NOT_FOUND (3) or ERROR_NO_MORE_FILES (18).
Integer FindFirst(const String& Path, Integer Attr, TSearchRec& F);
Integer FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);
// The mask rule FindFirst uses.
bool MatchesMask(const String& FileName, const String& Mask);

// Local DOS date-time of a file's last change, -1 when there is no file.
Integer FileAge(const String& FileName);
TDateTime FileDateToDateTime(Integer FileDate);

// Command line.
Integer ParamCount();
String ParamStr(Integer Index);  // 0: the executable's full path

// The program folder, ending in '/': SetProgramFolder's value, else the
// environment variable FERROWICK_PROGRAM_DIR, else the executable's folder.
String ProgramFolder();
void SetProgramFolder(const String& Dir);  // empty: back to the default
// The user's configuration folder, ending in '/' (where INI files named
// without a folder live): SetUserConfigFolder's value,
// else FERROWICK_CONFIG_DIR, else $XDG_CONFIG_HOME/ferrowick/ (with
// ~/.config when XDG_CONFIG_HOME is unset).
String UserConfigFolder();
void SetUserConfigFolder(const String& Dir);
