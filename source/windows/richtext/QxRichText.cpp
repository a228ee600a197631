// The library's start-up and close-down.
#include "source/windows/richtext/QxRichText.h"

#include "Resources_richtext.h"
#include "ferrowick_qx_richtextLayouts.h"
#include "platform/core/DynLib.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/OleDrag.h"
#include "platform/ui/RichEdit.h"
#include "source/windows/grid/QxGridFactory.h"
#include "source/windows/richtext/qxrich.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedMonitor.h"
#include "source/windows/richtext/qxrtfprintpreview.h"

namespace qxrichtext {
namespace {

// Makes both start-up and close-down run at most once per pairing; a repeated call returns at
// once.
bool started = false;
// The unit's own hold on the rich edit library, for the life of the program.
HMODULE libraryHandle = 0;

}  // namespace
}  // namespace qxrichtext

// OLE is initialised first, then the rich edit library is loaded, then classes are registered; the
// grid hook is installed last.
void InitializeQxRichText() {
  using namespace qxrichtext;
  if (started) return;
  started = true;
  OleInitialize(nullptr);
  libraryHandle = LoadLibrary(u"RICHED20.DLL");
  // The returned format ids are discarded; the call only makes sure the formats are registered.
  for (const Char* format : {u"RTF in UTF8", u"RTF with NCRs for nonASCII", u"Rich Text Format"})
    RegisterClipboardFormat(format);
  RegisterQxRichEditClasses();
  RegisterResources_richtext();
  RegisterLayouts_ferrowick_qx_richtext();
  qxrichtext::RegisterPreviewClasses();
  qxrichtext::RegisterEditorFormClasses();
  SetQxGridRichEditCreator(&MakeGridRichEdit);
}

// Tears down in roughly reverse order: the grid hook goes first so no new rich edits are made, and
// OLE is uninitialised last.
void FinalizeQxRichText() {
  using namespace qxrichtext;
  if (!started) return;
  started = false;
  SetQxGridRichEditCreator(nullptr);
  // A zero handle means LoadLibrary failed, so there is nothing to free.
  if (libraryHandle) FreeLibrary(libraryHandle);
  libraryHandle = 0;
  StopMonitorThreads();
  OleUninitialize();
}
