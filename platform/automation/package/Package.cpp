/*
 * Reads a zip package held in memory through libzip: parts are found by case-insensitive name and
 * inflated under per-part and per-package byte limits. They are handed out whole, as pull
 * callbacks, or to the XML readers. Every inflation goes through TPartFile, which adds what it
 * reads to the package's Inflated total and checks Limits() on each pull. ParseXml first tries the
 * fast SAX parser over TInflater, which inflates on a helper thread through four rotating chunks,
 * and falls back to the plain parser on a fresh read. RelsPartOf locates relationship parts, and
 * ResolveTarget makes their internal targets package paths.
 */
#include "platform/automation/package/Package.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/AsciiCase.h"

namespace fw::package {
namespace {

// Lowercases ASCII only and gives the key for ByName, so part lookups ignore case.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = fw::AsciiLower(c);
  return r;
}

[[noreturn]] void Fail(std::string reason) { throw TPackageError{std::move(reason)}; }

std::string LimitText(const char* what, std::int64_t n) {
  return "the limit of " + std::to_string(n) + " " + what + " is exceeded";
}

// An open part, counted against the limits while it inflates.
struct TPartFile {
  // Src must outlive the part, because Pull adds to its Inflated total.
  TZipPackage& Src;
  zip_file_t* File = nullptr;
  std::string Name;
  std::int64_t Read = 0;
  std::string Error;
  // Opening failures throw, so a constructed TPartFile always holds an open File.
  TPartFile(TZipPackage& s, long long index, std::string name) : Src(s), Name(std::move(name)) {
    File = zip_fopen_index(static_cast<zip_t*>(Src.Zip), static_cast<zip_uint64_t>(index), 0);
    if (!File) Fail("part " + Name + " cannot be read: " + zip_strerror(static_cast<zip_t*>(Src.Zip)));
  }
  ~TPartFile() {
    if (File) zip_fclose(File);
  }
  // Gives the bytes read, 0 at the end, or -1 with Error set. Limits are fetched afresh on each
  // call, and the bytes are counted before the checks, so the call that crosses a limit fails
  // instead of handing them out.
  int Pull(char* buffer, int size) {
    zip_int64_t n = zip_fread(File, buffer, static_cast<zip_uint64_t>(size));
    if (n < 0) {
      Error = std::string("damaged: ") + zip_file_strerror(File);
      return -1;
    }
    Read += n;
    Src.Inflated += n;
    const TPackageLimits l = Src.Limits();
    if (Read > l.PartBytes) {
      Error = LimitText("inflated bytes per part", l.PartBytes);
      return -1;
    }
    if (Src.Inflated > l.TotalBytes) {
      Error = LimitText("inflated bytes per file", l.TotalBytes);
      return -1;
    }
    return static_cast<int>(n);
  }
};

// A large part inflated on a helper thread while the caller parses what
// came before it: chunks through a small queue, in order. The helper stops
// at the end of the part, at a failure (which Pull then reports) or when
// the reader goes.
class TInflater {
 public:
  // The chunks live on the heap, 1 MiB in all; each starts in free_, and the helper is started in
  // the body, after every member it uses exists.
  TInflater(TZipPackage& Src, long long Index, const std::string& Name)
      : file_(Src, Index, Name), chunks_(std::make_unique<TChunk[]>(kChunks)) {
    for (int i = 0; i < kChunks; ++i) free_.push_back(&chunks_[i]);
    helper_ = std::thread([this] { Inflate(); });
  }
  // stop_ wakes a helper waiting for a free chunk; a helper busy inside TPartFile::Pull finishes
  // that read first and then sees stop_ at its next wait. The join runs before file_ and the
  // chunks are destroyed.
  ~TInflater() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    helper_.join();
  }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  // As TPartFile::Pull.
  int Pull(char* Buffer, int Size) {
    // A chunk is swapped only when it is used up; returning it to free_ and notifying lets the
    // helper refill it while the caller waits for the next ready one.
    if (!current_ || taken_ == current_->Size) {
      std::unique_lock<std::mutex> lock(mutex_);
      if (current_) free_.push_back(current_);
      current_ = nullptr;
      changed_.notify_all();
      changed_.wait(lock, [&] { return !ready_.empty(); });
      current_ = ready_.front();
      ready_.pop_front();
      taken_ = 0;
      // A chunk of size 0 or -1 is the helper's last; putting it back at the front makes every
      // later Pull see the same end or failure instead of waiting for chunks that never come.
      if (current_->Size <= 0) {
        const int last = current_->Size;
        ready_.push_front(current_);  // the end stays the end
        current_ = nullptr;
        return last;
      }
    }
    // Copies what fits; when the request is smaller, taken_ keeps the rest of the chunk for the
    // next call.
    const int n = std::min(Size, current_->Size - taken_);
    std::memcpy(Buffer, current_->Bytes.data() + taken_, static_cast<std::size_t>(n));
    taken_ += n;
    return n;
  }
  // Why the part could not be read; asked once Pull has given -1.
  std::string Error() {
    // The helper sets file_.Error before it queues the failing chunk under this mutex, so the
    // reason is complete once Pull has given -1.
    std::lock_guard<std::mutex> lock(mutex_);
    return file_.Error;
  }

 private:
  // With four chunks in rotation, the helper runs at most 1 MiB ahead of the parser.
  static constexpr int kChunkBytes = 256 * 1024, kChunks = 4;
  struct TChunk {
    std::array<char, kChunkBytes> Bytes;
    int Size = 0;
  };

  // Inflation runs outside the lock, so the caller keeps consuming ready chunks meanwhile. The
  // loop ends after queuing a chunk of size 0 (end) or -1 (failure), or when stop_ is set.
  void Inflate() {
    for (;;) {
      TChunk* chunk;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || !free_.empty(); });
        if (stop_) return;
        chunk = free_.front();
        free_.pop_front();
      }
      chunk->Size = file_.Pull(chunk->Bytes.data(), kChunkBytes);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ready_.push_back(chunk);
      }
      changed_.notify_all();
      if (chunk->Size <= 0) return;
    }
  }

  TPartFile file_;
  std::unique_ptr<TChunk[]> chunks_;
  std::deque<TChunk*> free_, ready_;
  TChunk* current_ = nullptr;
  int taken_ = 0;
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread helper_;
};

}  // namespace

// Example: "word/document.xml" gives "word/_rels/document.xml.rels"; an empty name gives
// "_rels/.rels".
std::string RelsPartOf(std::string_view part) {
  auto slash = part.rfind('/');
  std::string dir = slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
  std::string name(slash == std::string_view::npos ? part : part.substr(slash + 1));
  return dir + "_rels/" + name + ".rels";
}

// A leading slash makes the target relative to the package root; otherwise it is taken from the
// source part's directory. Example: from "word/document.xml", "../media/a.png" gives
// "media/a.png". A ".." at the root is dropped, empty and "." segments vanish, and the result has
// no leading slash.
std::string ResolveTarget(std::string_view sourcePart, std::string_view target) {
  std::string path;
  if (!target.empty() && target[0] == '/') {
    path = std::string(target.substr(1));
  } else {
    auto slash = sourcePart.rfind('/');
    path = (slash == std::string_view::npos ? std::string() : std::string(sourcePart.substr(0, slash + 1))) +
           std::string(target);
  }
  std::vector<std::string> segs;
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t e = path.find('/', i);
    if (e == std::string::npos) e = path.size();
    std::string seg = path.substr(i, e - i);
    if (seg == "..") {
      if (!segs.empty()) segs.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segs.push_back(seg);
    }
    i = e + 1;
  }
  std::string out;
  for (auto& s : segs) out += (out.empty() ? "" : "/") + s;
  return out;
}

// libzip reads straight from Bytes' buffer without owning it (freep 0), so the string held by
// Bytes must live as long as Zip.
TZipPackage::TZipPackage(std::shared_ptr<const std::string> bytes, TPackageLimits (*limits)())
    : Bytes(std::move(bytes)), Limits(limits) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(Bytes->data(), Bytes->size(), 0, &err);
  if (!src) Fail(std::string("cannot read the zip: ") + zip_error_strerror(&err));
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  // After a failed open the source still belongs to the caller, so it is freed here.
  if (!za) {
    zip_source_free(src);
    std::string reason = std::string("the zip is damaged: ") + zip_error_strerror(&err);
    zip_error_fini(&err);
    Fail(reason);
  }
  zip_error_fini(&err);
  // The destructor does not run for a constructor that throws.
  try {
    zip_int64_t n = zip_get_num_entries(za, 0);
    // The entry count is checked before any name is indexed.
    if (n > Limits().ZipEntries) Fail(LimitText("zip entries", Limits().ZipEntries));
    for (zip_int64_t i = 0; i < n; ++i) {
      const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
      // A missing name is stored as empty, so Names stays aligned with libzip's indices; when
      // names differ only by case, emplace keeps the first index.
      Names.emplace_back(name ? name : "");
      ByName.emplace(Lower(Names.back()), i);
    }
  } catch (...) {
    zip_discard(za);
    throw;
  }
  // Zip is set only after the entries are read, so the destructor never sees a half-built archive.
  Zip = za;
}

TZipPackage::~TZipPackage() {
  if (Zip) zip_discard(static_cast<zip_t*>(Zip));
}

// Gives -1 for a missing part; because of the lowercase key, "Word/Document.xml" finds
// word/document.xml.
long long TZipPackage::Index(std::string_view part) const {
  auto it = ByName.find(Lower(part));
  return it == ByName.end() ? -1 : it->second;
}

bool TZipPackage::Has(std::string_view part) const { return Index(part) >= 0; }

// Inflates the whole part into memory in 64 KB steps, still under the part and package limits; any
// failure throws with the part's name.
std::string TZipPackage::ReadPart(std::string_view part) {
  long long idx = Index(part);
  if (idx < 0) Fail("part " + std::string(part) + " is missing");
  TPartFile f(*this, idx, std::string(part));
  std::string out;
  char buf[65536];
  for (;;) {
    int n = f.Pull(buf, sizeof buf);
    if (n < 0) Fail("part " + std::string(part) + ": " + f.Error);
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

TZipPackage::TPartBytes TZipPackage::OpenPart(std::string_view part) {
  long long idx = Index(part);
  if (idx < 0) Fail("part " + std::string(part) + " is missing");
  // Both callbacks share the part, so it stays open as long as either of them is kept.
  auto file = std::make_shared<TPartFile>(*this, idx, std::string(part));
  return {[file](char* b, int n) { return file->Pull(b, n); }, [file] { return file->Error; }};
}

// Take sees each inflated chunk before the reader parses it. A non-empty answer makes the pull
// give -1, and the failure callback then reports that reason instead of libzip's.
std::unique_ptr<TXmlReader> TZipPackage::OpenXml(std::string_view part,
                                                 std::function<std::string(std::string_view)> Take) {
  TPartBytes bytes = OpenPart(part);
  auto refusal = std::make_shared<std::string>();
  return std::make_unique<TXmlReader>(
      std::string(part),
      [pull = std::move(bytes.Pull), refusal, take = std::move(Take)](char* b, int n) {
        const int got = pull(b, n);
        if (got > 0 && take) {
          *refusal = take(std::string_view(b, static_cast<std::size_t>(got)));
          if (!refusal->empty()) return -1;
        }
        return got;
      },
      [failure = std::move(bytes.Failure), refusal] { return refusal->empty() ? failure() : *refusal; });
}

void TZipPackage::ParseXml(std::string_view part, const std::function<TSaxHandler&()>& Fresh) {
  long long idx = Index(part);
  if (idx < 0) Fail("part " + std::string(part) + " is missing");
  const std::string name(part);
  // Remembered so that a fallback does not count the part's bytes twice against the package limit.
  const std::int64_t inflatedBefore = Inflated;
  {
    // The block's end destroys the inflater, joining its helper, before the part is opened again.
    TInflater file(*this, idx, name);
    // Fresh is called for each attempt rather than once, so the fallback gets the handler Fresh
    // gives at that moment.
    if (ParseSaxFast(
            name, [&file](char* b, int n) { return file.Pull(b, n); }, [&file] { return file.Error(); }, Fresh()))
      return;
  }
  Inflated = inflatedBefore;
  // The fallback reads the part from its start, on this thread, with the plain parser.
  TPartFile file(*this, idx, name);
  ParseSax(
      name, [&file](char* b, int n) { return file.Pull(b, n); }, [&file] { return file.Error; }, Fresh());
}

// Refuses the package when any entry cannot be statted, is encrypted, or uses a compression method
// libzip cannot decode; fields that libzip does not mark valid are not checked.
void TZipPackage::CheckCopyable() const {
  auto* za = static_cast<zip_t*>(Zip);
  for (std::size_t i = 0; i < Names.size(); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, i, 0, &st) != 0) Fail("part " + Names[i] + " cannot be read: " + zip_strerror(za));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      Fail("part " + Names[i] + " is encrypted");
    if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE &&
        !zip_compression_method_supported(st.comp_method, 0))
      Fail("part " + Names[i] + " is compressed by a method that cannot be read (" + std::to_string(st.comp_method) +
           ")");
  }
}

std::vector<TRelationship> TZipPackage::ReadRelationships(std::string_view part) {
  std::vector<TRelationship> rels;
  std::string relsPart = RelsPartOf(part);
  // A part without a relationships part simply has no relationships.
  if (!Has(relsPart)) return rels;
  auto x = OpenXml(relsPart);
  while (x->Next()) {
    // Only start tags named Relationship count; every other node is skipped.
    if (x->Node() != TXmlReader::Start || x->Local() != "Relationship") continue;
    TRelationship r;
    std::string target;
    // Type keeps what follows the value's last slash: ".../relationships/image" gives "image", and
    // a value without a slash stays whole, since npos + 1 wraps to 0.
    x->ForEachAttr([&](std::string_view name, std::string_view value) {
      if (name == "Id") r.Id = value;
      else if (name == "Type") r.Type = value.substr(value.rfind('/') + 1);
      else if (name == "Target") target = value;
      else if (name == "TargetMode") r.External = value == "External";
    });
    // An external target is kept verbatim; an internal one is resolved against the part the
    // relationships belong to.
    r.Target = r.External ? target : ResolveTarget(part, target);
    rels.push_back(std::move(r));
  }
  return rels;
}

}  // namespace fw::package
