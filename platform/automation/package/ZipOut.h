// Internal to platform/automation: writing an OOXML package as a zip archive
// straight into an atomic file (platform/core/AtomicFile.h). Parts go in as
// whole texts, as copies of another package's entries (the compressed bytes
// are copied, so an untouched part stays byte for byte), or produced piece by
// piece while the archive is written, so a large part is never held whole.
// Every failure raises TPackageError with the reason; a failed write names
// the system's reason ("No space left on device"). The archive is complete
// only after Close; the caller then commits the atomic file.
#pragma once

#include <memory>
#include <string>

#include "platform/automation/package/PackageError.h"

class TAtomicFile;

namespace fw::package {

struct TZipPackage;

// A part produced piece by piece while the zip is written. libzip may read
// a part more than once: Reset starts it again.
class TGenerator {
 public:
  virtual ~TGenerator() = default;
  virtual void Reset() = 0;
  // Appends the next piece; false when done.
  virtual bool More(std::string& out) = 0;
};

class TZipOut {
 public:
  explicit TZipOut(TAtomicFile& file);
  ~TZipOut();
  TZipOut(const TZipOut&) = delete;
  TZipOut& operator=(const TZipOut&) = delete;

  void AddText(const std::string& name, std::string text);
  // Fast compression: generated parts are the large ones.
  void AddGenerated(const std::string& name, std::unique_ptr<TGenerator> gen);
  // The entry at index of the source package, copied as it is stored.
  void AddCopy(const std::string& name, TZipPackage& src, long long index);
  void Close();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace fw::package
