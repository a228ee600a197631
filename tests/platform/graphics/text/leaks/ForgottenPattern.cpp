// The leak checker's suppressions (cmake/LsanSuppressions.cpp) cover the
// process-lifetime state of fontconfig and of the font map, and nothing of
// ours. The program draws text, so that the text engine sets up its font
// configuration and font map and keeps them for the process, and, given
// "forget", makes a pattern the way the engine does (the family of a face
// name, substituted) and never destroys it. Under the sanitizers the run
// without "forget" reports no leak, the run with it reports the pattern.
#include <fontconfig/fontconfig.h>

#include <cstring>

#include "platform/graphics/Graphics.h"

namespace {

__attribute__((noinline)) void ForgetAPattern() {
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>("Tahoma"));
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  // No FcPatternDestroy(p).
}

}  // namespace

int main(int argc, char** argv) {
  TBitmap* bitmap = new TBitmap;
  bitmap->SetSize(240, 40);
  for (const char16_t* face : {u"Tahoma", u"細明體", u"Courier New"}) {
    bitmap->Canvas()->Font()->SetName(face);
    bitmap->Canvas()->TextOut(2, 2, u"客戶資料 Customers 123");
  }
  bitmap->Free();
  if (argc > 1 && std::strcmp(argv[1], "forget") == 0) ForgetAPattern();
  return 0;
}
