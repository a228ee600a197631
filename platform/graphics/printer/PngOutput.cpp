// The PNG output, one file per page as the page ends, and the recording
// output, which keeps each page's calls.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/AtomicFile.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/gdi/PrinterDc.h"
#include "platform/graphics/printer/PrintOutput.h"

namespace gdi::print {

namespace {

// Numbers are padded to three digits: page 7 is "page-007.png", while page 1234 keeps all four
// digits.
String PageName(Integer n) {
  String digits = IntToStr(n);
  while (digits.size() < 3) digits.insert(digits.begin(), u'0');
  return u"page-" + digits + u".png";
}

// A folder named after the title in the documents folder that did not
// exist before: made here, so that nothing else takes the name.
String NewTitleFolder(const String& title) {
  const String base = DocumentsFolder() + TitleFileName(title);
  for (int n = 0; n < 10000; ++n) {
    const String name = n == 0 ? base : base + u" (" + IntToStr(n) + u")";
    // mkdir claims the name in one step; EEXIST moves on to "Title (1)", "Title (2)" and so on,
    // any other error raises at once, and 10000 taken names raise as EEXIST.
    if (::mkdir(StringToUtf8(name).c_str(), 0777) == 0) return name;
    if (errno != EEXIST) RaiseCannotWrite(name, SystemErrorText(errno));
  }
  RaiseCannotWrite(base, SystemErrorText(EEXIST));
}

class TPngOutput : public TOutput {
 public:
  // page_ is initialised before folder_, following member order, so a page too large to allocate
  // raises before any folder is made.
  TPngOutput(const TTarget& target, const TPageSpec& spec)
      : page_(NewPage(spec)),
        madeFolder_(target.Path.empty()),
        folder_(IncludeTrailingPathDelimiter(madeFolder_ ? NewTitleFolder(target.Title) : target.Path)) {}

  ~TPngOutput() override { Discard(); }

  void BeginPage(HDC dc) override {
    ClearPage(page_);
    AttachPrinterDCSurface(dc, page_);
  }

  void EndPage(HDC dc) override {
    AttachPrinterDCSurface(dc, TSurface());
    // Pages are numbered by how many files this output already holds, starting at 1.
    const String name = folder_ + PageName(static_cast<Integer>(files_.size()) + 1);
    auto file = std::make_unique<TAtomicFile>(name);
    CheckWritten(*file, name);
    // errno is cleared first so that a failed save which sets no errno is reported as EIO.
    errno = 0;
    if (!page_.SaveToPng(Utf8ToString(file->TempPath()))) RaiseCannotWrite(name, SystemErrorText(errno ? errno : EIO));
    file->Close();
    CheckWritten(*file, name);
    files_.push_back(std::move(file));
  }

  String Finish() override {
    String reason;
    for (std::size_t i = 0; i < files_.size(); ++i)
      if (!files_[i]->TryCommit(reason)) RaiseCannotWrite(folder_ + PageName(static_cast<Integer>(i) + 1), reason);
    files_.clear();
    madeFolder_ = false;
    return ExcludeTrailingPathDelimiter(folder_);
  }

  void Discard() noexcept override {
    files_.clear();  // each removes its temporary
    // rmdir removes only an empty folder, and only one that this output made.
    if (madeFolder_) ::rmdir(StringToUtf8(folder_).c_str());
    madeFolder_ = false;
  }

 private:
  TSurface page_;
  bool madeFolder_;
  String folder_;
  std::vector<std::unique_ptr<TAtomicFile>> files_;
};

class TRecordingOutput : public TOutput {
 public:
  // pages_ refers to the caller's vector, which must outlive this output; Discard clears all of
  // it, including pages recorded earlier.
  explicit TRecordingOutput(std::vector<std::vector<TGdiRecord>>& pages) : pages_(pages) {}
  void BeginPage(HDC dc) override { AttachPrinterDCSurface(dc, TSurface(), true); }
  void EndPage(HDC dc) override {
    pages_.push_back(GetRecordedCalls(dc));
    AttachPrinterDCSurface(dc, TSurface());
  }
  String Finish() override { return String(); }
  void Discard() noexcept override { pages_.clear(); }

 private:
  std::vector<std::vector<TGdiRecord>>& pages_;
};

}  // namespace

std::unique_ptr<TOutput> NewPngOutput(const TTarget& target, const TPageSpec& page) {
  return std::make_unique<TPngOutput>(target, page);
}

std::unique_ptr<TOutput> NewRecordingOutput(std::vector<std::vector<TGdiRecord>>& pages) {
  return std::make_unique<TRecordingOutput>(pages);
}

}  // namespace gdi::print
