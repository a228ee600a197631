// Picture addresses as markup hands them over (upper-cased, any prefix):
// resources by name and files under a folder of the target's own, matched
// ignoring case; only regular files are read, and an address that names
// nothing leaves an empty picture.
#include <sys/stat.h>

#include <memory>

#include "gridlib/render/GDIPicture.h"
#include "gridlib/render/PictureContainer.h"
#include "gridlib/render/PicturePaths.h"
#include "platform/core/SysUtils.h"
#include "tests/fuzz/render/FuzzText.h"
#include "tests/support/TempFolder.h"

namespace {

// A folder with a few pictures and other entries, made once.
const std::string& Folder() {
  static const testsupport::TempFolder dir("ferrowick-fuzz-pic");
  static const bool made = [] {
    const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF\x2C\x00\x00\x00\x00\x01\x00\x01"
                       "\x00\x00\x02\x02\x44\x01\x00\x3B";
    for (const char* name : {"a.gif", "A.GIF", "Sub/Pic.gif", "Sub/Deeper/x.GIF"})
      dir.Write(name, std::string_view(gif, sizeof gif - 1));
    dir.Write("Sub/bad.gif", "GIF89a broken");
    return ::mkfifo(dir.File("Sub/pipe.gif").c_str(), 0600) == 0;
  }();
  (void)made;
  return dir.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool resources = [] {
    RegisterResource(RT_RCDATA, u"FUZZPIC", TBytes(reinterpret_cast<const Byte*>("GIF89a"), 6));
    return true;
  }();
  (void)resources;
  const std::vector<String> f = fuzz::Fields(data, size, 1);
  String rest = f[0];
  // Keep files under the folder: no climbing out of it.
  while (rest.find(u"..") != String::npos) rest.replace(rest.find(u".."), 2, u"_");
  const String base = Utf8ToString(Folder());
  for (const String& url : {u"RES://" + rest, u"res://" + rest, u"FILE://" + base + u"/" + rest,
                            u"file://" + UpperCase(base + u"/" + rest), rest}) {
    std::unique_ptr<THTMLPicture> pic(Create<THTMLPicture>());
    pic->SetAsynch(false);
    try {
      pic->LoadFromURL(url);
    } catch (const Exception&) {
      // A resource whose bytes do not decode.
    }
    fuzz::Check(pic->ID() == url || !pic->Busy());
    if (pic->Empty()) fuzz::Check(pic->Width() == 0);
    std::unique_ptr<TGDIPPicture> gdip(Create<TGDIPPicture>());
    try {
      gdip->LoadFromURL(url);
    } catch (const Exception&) {
    }
  }
  std::vector<Byte> bytes;
  render::ReadRegularFile(base + u"/" + rest, bytes);
  fuzz::Check(bytes.size() <= render::kMaxPictureFileBytes);
  return 0;
}
