// The previewer's exports. Everything runs on the caller's thread and
// nothing outlives the call but the reason of the last failure.
#include "platform/rptpreview/RptPreview.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/AtomicFile.h"
#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Shell.h"
#include "platform/core/SysUtils.h"
#include "platform/rptpreview/HandOver.h"
#include "platform/rptpreview/Render.h"

namespace {

std::string& LastError() {
  static std::string reason;
  return reason;
}

// The PDF of the last call that no program opened.
std::string& Unopened() {
  static std::string pdf;
  return pdf;
}

void Preview() {
  String folder = ProgramFolder();
  rpt::THandOver h = rpt::ReadHandOver(folder);
  const String pdf = folder + h.LayoutName + u".pdf";
  std::remove(StringToUtf8(pdf).c_str());
  TAtomicFile file(pdf);
  rpt::RenderPdf(h, file);
  String reason;
  if (!file.TryCommit(reason)) throw Exception(u"the PDF " + pdf + u" cannot be written: " + reason);
  // The desktop's opener is waited for: a desktop's hands over and ends, a
  // bare one waits for the viewer.
  if (DesktopDisplayAvailable() && RunDesktopOpener(pdf, String(), std::nullopt) <= 32) Unopened() = StringToUtf8(pdf);
}

// On a failure no PDF of the template's layout is left, so that stale
// labels are never shown.
void RemoveStalePdf() {
  try {
    String folder = ProgramFolder();
    String ini = folder + u"rpttemp.ini";
    if (!FileExists(ini)) return;
    TIniFile file(ini);
    String name;
    rpt::TLayoutKind kind;
    if (rpt::FindLayout(file.ReadString(u"rpttemp", u"path", u""), name, kind))
      std::remove(StringToUtf8(folder + name + u".pdf").c_str());
  } catch (...) {
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void ShowPreview(void) {
  LastError().clear();
  Unopened().clear();
  std::string reason;
  try {
    Preview();
    return;
  } catch (const Exception& e) {
    reason = StringToUtf8(e.Message);
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = "unknown failure";
  }
  RemoveStalePdf();
  LastError() = reason;
  std::fprintf(stderr, "RptPreview: %s\n", reason.c_str());
}

extern "C" __attribute__((visibility("default"))) const char* RptPreviewLastError(void) {
  return LastError().c_str();
}

extern "C" __attribute__((visibility("default"))) const char* RptPreviewUnopened(void) { return Unopened().c_str(); }
