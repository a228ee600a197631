/*
 * Writes a zip archive into a TAtomicFile through libzip. The archive is opened on a custom write
 * source, SinkCallback, which passes libzip's writes, seeks and position queries to the file.
 * Entries come from three places: in-memory texts kept in TImpl, generator-backed sources driven
 * by GeneratorCallback, or entries of another open package. libzip reads every source only when
 * Close calls zip_close, so texts, generators and source packages must stay alive until then. An
 * archive that is never closed is discarded by the destructor.
 */
#include "platform/automation/package/ZipOut.h"

#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/automation/package/Package.h"
#include "platform/core/AtomicFile.h"

namespace fw::package {
namespace {

// Marked noreturn, so callers can use it on paths that would otherwise need a value or a return.
[[noreturn]] void Fail(std::string reason) { throw TPackageError{std::move(reason)}; }

// Per-entry state of a generator source. It is owned by the libzip source, which deletes it (and
// the generator with it) on ZIP_SOURCE_FREE.
struct TSourceState {
  std::unique_ptr<TGenerator> Gen;
  // Pieces already produced but not yet handed to libzip start at Pos; everything before Pos has
  // been consumed.
  std::string Buffer;
  std::size_t Pos = 0;
  // Set once More returns false, so the generator is not asked again until the next open.
  bool Done = false;
  zip_error_t Error;
};

zip_int64_t GeneratorCallback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* s = static_cast<TSourceState*>(user);
  switch (cmd) {
    // libzip may open a source more than once; Reset makes each pass start from the first piece.
    case ZIP_SOURCE_OPEN:
      s->Gen->Reset();
      s->Buffer.clear();
      s->Pos = 0;
      s->Done = false;
      return 0;
    case ZIP_SOURCE_READ: {
      try {
        // The generator is asked for pieces until at least len unread bytes are held or it is
        // done. The consumed prefix is dropped first, so the buffer holds about one read's worth.
        // Example: len 4 with "abcdef" held and Pos 4 leaves 2 unread, so "abcd" is erased before
        // More appends.
        while (s->Buffer.size() - s->Pos < len && !s->Done) {
          if (s->Pos) {
            s->Buffer.erase(0, s->Pos);
            s->Pos = 0;
          }
          if (!s->Gen->More(s->Buffer)) s->Done = true;
        }
      } catch (...) {
        zip_error_set(&s->Error, ZIP_ER_MEMORY, 0);
        return -1;
      }
      // Fewer than len bytes are returned only once the generator is done; a result of 0 tells
      // libzip the entry has ended.
      std::size_t n = std::min<std::size_t>(len, s->Buffer.size() - s->Pos);
      std::memcpy(data, s->Buffer.data() + s->Pos, n);
      s->Pos += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
      s->Buffer.clear();
      s->Buffer.shrink_to_fit();
      return 0;
    // No fields are marked valid, so libzip learns the entry's size only by reading it to the end.
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->Error, data, len);
    // The last command libzip sends; after it the state must not be touched.
    case ZIP_SOURCE_FREE:
      zip_error_fini(&s->Error);
      delete s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&s->Error, ZIP_ER_OPNOTSUPP, 0); return -1;
  }
}

// ---- The zip being written ---------------------------------------------------------

// libzip writes the archive through this source into the atomic file: it
// writes, seeks back to complete each entry's header, and tells where it is.
// The file is made the target by the caller, after the archive is complete,
// so the source's commit has nothing to do.
struct TFileSink {
  // Not owned: the file belongs to the caller and must outlive the archive.
  TAtomicFile* File;
  zip_error_t Error;
};

zip_int64_t SinkCallback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* s = static_cast<TFileSink*>(user);
  const int fd = s->File->Handle();
  switch (cmd) {
    case ZIP_SOURCE_STAT:  // there is no archive to read: a new one is made
      zip_error_set(&s->Error, ZIP_ER_READ, ENOENT);
      return -1;
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    // A new archive is written straight into the file, so there is nothing to prepare, commit,
    // undo or remove.
    case ZIP_SOURCE_REMOVE: return 0;
    case ZIP_SOURCE_WRITE:
      // Write reports success or failure as a whole, so success is answered with the full len.
      if (s->File->Write(std::string_view(static_cast<const char*>(data), len))) return static_cast<zip_int64_t>(len);
      zip_error_set(&s->Error, ZIP_ER_WRITE, 0);
      return -1;
    case ZIP_SOURCE_SEEK_WRITE: {
      auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, len, &s->Error);
      if (!args) return -1;
      // libzip's whence values 0, 1 and 2 index this table; any other value is rejected before
      // indexing.
      static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
      if (args->whence < 0 || args->whence > 2 || lseek(fd, args->offset, kWhence[args->whence]) < 0) {
        zip_error_set(&s->Error, ZIP_ER_SEEK, errno);
        return -1;
      }
      return 0;
    }
    // On failure lseek's -1 is returned as it is, with the error recorded for libzip.
    case ZIP_SOURCE_TELL_WRITE: {
      const off_t at = lseek(fd, 0, SEEK_CUR);
      if (at < 0) zip_error_set(&s->Error, ZIP_ER_TELL, errno);
      return at;
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->Error, data, len);
    // The sink lives inside TImpl and is finalized by the destructor, not by libzip.
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default: zip_error_set(&s->Error, ZIP_ER_OPNOTSUPP, 0); return -1;
  }
}

}  // namespace

// Holds the open archive, its sink and the texts whose bytes buffer sources point into.
struct TZipOut::TImpl {
  explicit TImpl(TAtomicFile& f) : file(f) {}
  // Takes over the source: it is freed here when adding fails; once added, the archive owns it.
  void Add(const std::string& name, zip_source_t* s, bool fast) {
    if (!s) Fail(zip_strerror(zip));
    zip_int64_t idx = zip_file_add(zip, name.c_str(), s, ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
      zip_source_free(s);
      Fail(zip_strerror(zip));
    }
    // Level 1 is used for generated parts and level 6 for the others; the call's result is not
    // checked.
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, fast ? 1 : 6);
  }
  TAtomicFile& file;
  TFileSink sink;
  zip_t* zip = nullptr;
  // Each text sits in its own heap string, so the pointers given to zip_source_buffer stay valid
  // when the vector grows.
  std::vector<std::unique_ptr<std::string>> texts;
};

// The sink's error is set up before libzip can call SinkCallback with it.
TZipOut::TZipOut(TAtomicFile& file) : impl_(std::make_unique<TImpl>(file)) {
  TImpl& z = *impl_;
  z.sink.File = &file;
  zip_error_init(&z.sink.Error);
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_function_create(SinkCallback, &z.sink, &err);
  if (src) {
    z.zip = zip_open_from_source(src, ZIP_CREATE | ZIP_TRUNCATE, &err);
    // When zip_open_from_source fails, the source stays with the caller and must be freed here.
    if (!z.zip) zip_source_free(src);
  }
  if (!z.zip) {
    std::string reason = zip_error_strerror(&err);
    zip_error_fini(&err);
    zip_error_fini(&z.sink.Error);
    // Both errors are finalized before the TImpl holding the sink is freed.
    impl_.reset();
    Fail(reason);
  }
  zip_error_fini(&err);
}

// A moved-from object has no impl_. A zip still open here was never closed, so zip_discard drops
// it and nothing more is written.
TZipOut::~TZipOut() {
  if (!impl_) return;
  if (impl_->zip) zip_discard(impl_->zip);
  zip_error_fini(&impl_->sink.Error);
}

void TZipOut::AddText(const std::string& name, std::string text) {
  TImpl& z = *impl_;
  z.texts.push_back(std::make_unique<std::string>(std::move(text)));
  // Flags 0: libzip neither copies nor frees the bytes, which stay owned by texts.
  zip_source_t* s = zip_source_buffer(z.zip, z.texts.back()->data(), z.texts.back()->size(), 0);
  z.Add(name, s, false);
}

void TZipOut::AddGenerated(const std::string& name, std::unique_ptr<TGenerator> gen) {
  TImpl& z = *impl_;
  // Raw new because the libzip source takes ownership once created; only if creation fails is the
  // state freed here.
  auto* st = new TSourceState;
  st->Gen = std::move(gen);
  zip_error_init(&st->Error);
  zip_source_t* s = zip_source_function(z.zip, GeneratorCallback, st);
  if (!s) {
    zip_error_fini(&st->Error);
    delete st;
    Fail(zip_strerror(z.zip));
  }
  z.Add(name, s, true);
}

void TZipOut::AddCopy(const std::string& name, TZipPackage& src, long long index) {
  TImpl& z = *impl_;
  // Start 0 and length -1 take the whole entry. The source package's zip is read during Close, so
  // it must stay open until then.
  zip_source_t* s = zip_source_zip(z.zip, static_cast<zip_t*>(src.Zip), static_cast<zip_uint64_t>(index), 0, 0, -1);
  if (!s) Fail(zip_strerror(z.zip));
  z.Add(name, s, false);
}

void TZipOut::Close() {
  TImpl& z = *impl_;
  // A failed write names the system's reason ("No space left on device").
  if (zip_close(z.zip) < 0) Fail(z.file.Ok() ? zip_strerror(z.zip) : StringToUtf8(z.file.Reason()));
  // Cleared only after a successful close, so the destructor does not touch the freed archive;
  // after a failed close the destructor discards it.
  z.zip = nullptr;
}

}  // namespace fw::package
