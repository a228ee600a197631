// Program entry of the customer data exchange tool.
//
// Starts the application and the libraries' units, makes the data module and
// then the main window (which becomes the main form) and runs the message
// loop until the window is closed. Showing the window lists the customers,
// the first query, which connects and brings the database up to date.
//
// With a display the GTK loop runs until the operator closes the window.
// Without one (the headless back end, as tests and CI run the program) the
// program shows the window, handles what is waiting (painting included),
// writes the window as a PNG file when FERROWICK_SCREENSHOT names one,
// closes it as an operator would and ends.
//
// The platform's texts and the GTK dialogs are in Traditional Chinese.
// Errors go to the framework's error box (headless, its text is echoed to
// standard error). The exit status is 0, or 1 once an error box was shown;
// also 1, with one line on standard error, when a display is asked for
// (DISPLAY set, FERROWICK_UI not "headless") and cannot be opened.
// At the end the application frees the window and the data module (which
// closes the connection); nothing is written at exit.
#include <cstdlib>

#include "app/FrmFerrowick.h"
#include "app/FrmSearch.h"
#include "app/FrmSimpleDataMod.h"
#include "dbbuttons/DBSBtn.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/render/GridRenderUnits.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/richtext/QxRichText.h"

namespace {

// Every error the loop or a handler lets out reaches the error box through
// here, so that the exit status can tell.
class TErrorWatch : public TObject {
 public:
  bool Shown = false;
  void ShowException(TObject* Sender, Exception* E) {
    (void)Sender;
    Shown = true;
    Application->ShowException(E);
  }
};

// Without a display nobody closes the window: the program shows it, lets it
// list and paint, keeps its picture when asked to, and closes it the way
// the window's close button does.
void ShowOnceHeadless(TForm* Main) {
  Main->Show();
  Application->ProcessMessages();
  if (const char* png = std::getenv("FERROWICK_SCREENSHOT"); png && *png)
    if (!SaveWindowToPng(Main->Handle(), Utf8ToString(png)))
      throw Exception(u"Cannot write the window's picture to " + Utf8ToString(png));
  PostMessageW(Main->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace

int main() {
  // The platform's own texts (box captions and buttons) and the toolkit's
  // dialogs in the tool's language, before the first window.
  SelectPlatformLanguage(TPlatformLanguage::TraditionalChinese);
  InitGridRenderUnits();
  InitializeVynGrid();
  InstallGridServices();
  // The grid's editors: their classes and the factory every grid asks for
  // its drop-down settings.
  InitGridEditorUnits();
  Application->Initialize();
  TErrorWatch errors;
  Application->OnException = TExceptionEvent(&errors, &TErrorWatch::ShowException);
  // The data-aware dialogs: what the data-aware grids' constructors make.
  InitializeQxDialogs();
  // The data-aware rich edit: its classes (the record view finds them by
  // name), OLE and the grid's rich-text cells. It reads no settings, so it
  // may start before them.
  InitializeQxRichText();
  // The data-aware library: its global settings (owned by the application)
  // and its classes, before the first form or data module.
  InitializeQxIntl();
  RegisterQxGridClasses();
  // The data-aware edits: the date/time picker the grids edit dates with.
  InitializeQxEdits();
  // The units of what the program links, in start order.
  RegisterSimpleDataModUnit();
  RegisterFormFerrowickUnit();
  RegisterDBButtonClasses();
  RegisterFormSearchDataUnit();
  Application->SetMainFormOnTaskBar(true);
  Application->SetTitle(u"Ferrowick");
  try {
    Application->CreateForm(SimpleDataMod);
    Application->CreateForm(FormFerrowick);
    // The search dialog of the start, never shown; the filter makes its own.
    Application->CreateForm(FormSearchData);
    if (!Screen->HasDisplay()) ShowOnceHeadless(FormFerrowick);
    Application->Run();
  } catch (...) {
    Application->HandleException(Application);
  }
  // The application frees the window and the data module, which closes the
  // connection, and the library's global settings; the units finalise; the
  // window layer closes last (its back end, the display).
  Application->DestroyComponents();
  FinalizeFormSearchDataUnit();
  FinalizeQxEdits();
  FinalizeQxIntl();
  FinalizeQxRichText();
  FinalizeQxDialogs();
  FinalizeGridEditorUnits();
  FinalizeVynGrid();
  FinalizeGridRenderUnits();
  DoneApplication();
  return errors.Shown ? 1 : 0;
}
