// grid-print-sample: the string grid's printing and preview, written as
// files for a person to look at (see CMakeLists.txt).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "gridlib/core/VynGrid.h"
#include "gridlib/render/GridRenderUnits.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Printers.h"
#include "platform/ui/ExtCtrls.h"
#include "tools/grid-print-sample/GridPrintScene.h"
#include "tools/grids-sample/GridsSample.h"

int main(int argc, char** argv) {
  if (!getenv("FERROWICK_UI")) setenv("FERROWICK_UI", "headless", 1);
  const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
  InitGridRenderUnits();
  InitializeVynGrid();
  // Grid services are installed before the form is built and printed.
  InstallGridServices();

  TForm* f = gridprintsample::BuildPreviewForm();
  f->Show();
  // The window picture comes first, with the form shown.
  bool ok = gridssample::WritePicture(f, (folder / "grid-print-window.png").string());
  TVynStringGrid* g = nullptr;
  TImage* image = nullptr;
  // Looks through the form's components for the grid and the image, and keeps the last one of each
  // kind.
  for (Integer i = 0; i < f->ComponentCount(); ++i) {
    if (auto* x = DynCast<TVynStringGrid>(f->Components(i))) g = x;
    if (auto* x = DynCast<TImage>(f->Components(i))) image = x;
  }
  // Testing image first keeps a null image from being used, and && ok carries the earlier failure
  // along.
  ok = image &&
       SaveBitmapToPng(image->Picture()->Bitmap()->Handle(),
                       Utf8ToString((folder / "grid-print-preview.png").string())) &&
       ok;

  Printer()->SetResolution(150, 150);
  // The prefix picks the output: the first Print writes a PDF, the second PNG files under
  // grid-print-pages.
  SetPrinterOutput(Utf8ToString("pdf:" + (folder / "grid-print.pdf").string()));
  // g is used without a check, relying on BuildPreviewForm having added a grid to the form.
  g->Print();
  SetPrinterOutput(Utf8ToString("png:" + (folder / "grid-print-pages").string()));
  g->Print();
  std::cout << "printed " << g->PrintNrOfPages() << " pages into " << folder.string() << "\n";
  f->Free();
  return ok ? 0 : 1;
}
