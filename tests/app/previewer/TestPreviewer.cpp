// Stand-ins for the report previewer library, built as libRptPreview.so in
// a folder of their own per kind; a test copies one into its program folder,
// where the window's LoadLibrary("RptPreview.DLL") finds it first.
//
//   PREVIEWER_RECORDING  ShowPreview copies what it would read (rpttemp.ini,
//                        temp.cds, temp2.cds of the program folder, which
//                        FERROWICK_PROGRAM_DIR names) into seen/ there, and
//                        adds a line to seen/calls.txt.
//   PREVIEWER_THROWING   ShowPreview raises "the preview failed".
//   PREVIEWER_NOEXPORT   no ShowPreview at all.
//   PREVIEWER_FAILING    records as the recording one, then reports a
//                        failure through RptPreviewLastError.
//   PREVIEWER_UNOPENED   records as the recording one, then names the PDF it
//                        "wrote" (MutiCustPrint1.pdf of the program folder)
//                        through RptPreviewUnopened.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

#if defined(PREVIEWER_RECORDING) || defined(PREVIEWER_FAILING) || defined(PREVIEWER_UNOPENED)
extern "C" __attribute__((visibility("default"))) void ShowPreview() {
  const char* dir = std::getenv("FERROWICK_PROGRAM_DIR");
  if (!dir) return;
  const fs::path folder(dir), seen = folder / "seen";
  fs::create_directories(seen);
  for (const char* name : {"rpttemp.ini", "temp.cds", "temp2.cds"})
    if (fs::exists(folder / name)) fs::copy_file(folder / name, seen / name, fs::copy_options::overwrite_existing);
  std::ofstream(seen / "calls.txt", std::ios::app) << "ShowPreview\n";
}
#endif
#if defined(PREVIEWER_FAILING)
extern "C" __attribute__((visibility("default"))) const char* RptPreviewLastError() {
  return "there is no layout for the template rtm\\Other.rtm";
}
extern "C" __attribute__((visibility("default"))) const char* RptPreviewUnopened() { return ""; }
#elif defined(PREVIEWER_UNOPENED)
extern "C" __attribute__((visibility("default"))) const char* RptPreviewLastError() { return ""; }
extern "C" __attribute__((visibility("default"))) const char* RptPreviewUnopened() {
  static std::string pdf = std::string(std::getenv("FERROWICK_PROGRAM_DIR")) + "/MutiCustPrint1.pdf";
  return pdf.c_str();
}
#elif defined(PREVIEWER_THROWING)
extern "C" __attribute__((visibility("default"))) void ShowPreview() {
  throw std::runtime_error("the preview failed");
}
#elif defined(PREVIEWER_NOEXPORT)
extern "C" __attribute__((visibility("default"))) int PreviewVersion() { return 1; }
#endif
