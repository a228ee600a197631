// Program entry of the customer data exchange tool.
//
// Starts the application, makes the data module and runs the message loop
// while there is a window to run it for. Until the main window exists the
// program does what that window does first: it lists the customers (here:
// counts them), which connects to the database and brings it up to date,
// and reports a one-line status: on standard output, and with a display
// also in a message box whose modal loop runs until the operator closes it.
// Errors go to the framework's error box (without a display its text goes
// to the standard error stream too). At the end the application frees the
// data module (which closes the connection), the libraries' units finalise
// and the window layer closes last (DoneApplication).
#include <cstdio>

#include "app/FrmSimpleDataMod.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"

namespace {

// The first query, as the main window makes it when it is first shown.
bool ShowCustomerCount() {
  TSQLQuery* q = Create<TSQLQuery>(nullptr);
  bool ok = false;
  try {
    q->SetSQLConnection(SimpleDataMod->SQLConnection1);
    q->SQL()->Add(u"select count(*) from CUSTOMER");
    q->Open();
    const String database = SimpleDataMod->SQLConnection1->Params()->Values(u"Database");
    const String status = u"Connected to " + database + u"; " + q->Fields()->Fields(0)->AsString() + u" customers";
    std::printf("Ferrowick: %s\n", StringToUtf8(status).c_str());
    std::fflush(stdout);
    if (Screen->HasDisplay()) Application->MessageBox(status.c_str(), u"Ferrowick", MB_OK | MB_ICONINFORMATION);
    ok = true;
  } catch (...) {
    Application->HandleException(Application);
  }
  q->Free();
  return ok;
}

}  // namespace

int main() {
  InitGridRenderUnits();
  InitializeVynGrid();
  Application->Initialize();
  // The data-aware library: its global settings (owned by the application)
  // and its classes, before the first form or data module.
  InitializeQxIntl();
  RegisterQxGridClasses();
  RegisterSimpleDataModUnit();
  Application->SetMainFormOnTaskBar(true);
  Application->SetTitle(u"Ferrowick");
  int rc = 0;
  try {
    Application->CreateForm(SimpleDataMod);
    if (Application->MainForm()) Application->Run();
    else if (!ShowCustomerCount()) rc = 1;
  } catch (...) {
    Application->HandleException(Application);
    rc = 1;
  }
  // The application frees the data module, which closes the connection,
  // and the library's global settings; the units finalise; the window
  // layer closes last (its back end, the display).
  Application->DestroyComponents();
  FinalizeQxIntl();
  FinalizeVynGrid();
  FinalizeGridRenderUnits();
  DoneApplication();
  return rc;
}
