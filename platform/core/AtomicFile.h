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
// This is the project's one way of replacing a file: whole texts go through
// AtomicWriteFile, writers that produce their bytes piece by piece (a zip
// archive, a PDF surface) through TAtomicFile.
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

// The streaming form. Construction makes the temporary file beside the
// target (with MakeFolders false a missing folder is a failure, "No such
// file or directory", as a save into it is in other programs); bytes go in
// through Write, or through Handle() for writers that
// take a file descriptor and seek in it (a zip archive's headers are
// written back once their sizes are known). Commit makes it the target.
//
// Nothing here raises but Commit: the first failure (making the temporary
// file, a write, the commit) is kept, later writes do nothing and answer
// false, and the commit reports it, so C callbacks (Cairo's write function)
// can feed the file and the failure still comes out whole. Until Commit has
// succeeded the target is untouched; an object that goes without a
// successful Commit removes its temporary file. A process that dies before
// Commit leaves the old file whole (and its temporary file, named
// ".<name>.<pid>-<n>.tmp", beside it).
class TAtomicFile {
 public:
  explicit TAtomicFile(const String& FileName, bool MakeFolders = true);
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  // False once anything has failed; Reason() then gives the system's reason.
  bool Ok() const { return reason_.empty(); }
  const String& Reason() const { return reason_; }
  // The temporary file, open for reading and writing (-1 when it could not
  // be made), and its path.
  int Handle() const { return fd_; }
  const std::string& TempPath() const { return temp_; }

  // Writes Bytes at the file's position; false on failure (this one or an
  // earlier one).
  bool Write(std::string_view Bytes);

  // Flushes the file to the disk, gives it the old file's permission bits
  // and renames it over the target. False with Reason set on failure (the
  // first failure since construction); the temporary file is then gone and
  // the old file whole. Once only.
  bool TryCommit(String& Reason);
  // The same, raising EFCreateError "Cannot write file "<path>": <reason>".
  void Commit();

  // For a new file that must not take the place of one a user already has
  // (a printout named after its title): the temporary file becomes the
  // target when no file of that name exists, else the first free name of
  // "<stem> (1)<ext>", "<stem> (2)<ext>" ... in its folder, which goes to
  // Taken. Nothing existing is replaced, even by a writer racing for the
  // same name. False with Reason set as TryCommit. Once only.
  bool TryCommitNew(String& Taken, String& Reason);

  // Flushes the temporary file to the disk and closes its descriptor, for
  // writers that finish many files before committing them together (a
  // printout's pages, which would otherwise hold a descriptor each): Handle()
  // is then -1, TempPath() stays, and a later commit renames it. False, as
  // Ok(), on failure.
  bool Close();

 private:
  void Failed(int ErrorCode);
  void Discard();
  bool Flush(bool keepMode);
  bool Committed(String& Reason);
  String fileName_;
  std::string target_, temp_;
  int fd_ = -1;
  bool closed_ = false;
  String reason_;
};

enum class TReadFileResult { Ok, Missing, Failed };
// Reads a whole file. Missing: the file (or a folder on its path) does not
// exist. Failed: it exists but could not be read; Reason gives the system's
// reason.
TReadFileResult ReadWholeFile(const String& FileName, std::string& Bytes, String& Reason);

// The system's description of an errno value, in English whatever the locale
// ("No such file or directory").
String SystemErrorText(int ErrorCode);
