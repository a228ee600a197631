/*
 * Shared helpers for the grid services tests. A probe grid appends one line to its Log for each
 * import or export notification and for the end of a bulk change. Each fixture's SetUp runs its
 * base's SetUp first and its TearDown runs its base's TearDown last: the services are installed
 * and the form is made before a test, and afterwards running OLE servers are dropped and the
 * services are reset to an empty set. Free functions read grid cells into vectors, fill a grid
 * from rows, and turn a raised Exception into its class name and message.
 */
#include "ServicesFixture.h"

#include "gridlib/core/VynGridServices.h"
#include "gridlib/services/GridServicesInstall.h"

#include "platform/core/SysUtils.h"

IMPLEMENT_CLASS(TFileProbeGrid, TVynStringGrid)

void TFileProbeGrid::ImportNotification(TGridImportState AState, Integer ARow) {
  // Indexed by the state's value, so this order must follow TGridImportState's, state 0 first; the
  // export list does the same with five states.
  static const char* names[] = {"import start", "import row", "import done", "import selrow"};
  Log.push_back(std::string(names[static_cast<int>(AState)]) + " " + std::to_string(ARow));
}

void TFileProbeGrid::ExportNotification(TGridExportState AState, Integer ARow) {
  static const char* names[] = {"export start", "export row", "export done", "export selrow", "export fail"};
  Log.push_back(std::string(names[static_cast<int>(AState)]) + " " + std::to_string(ARow));
}

void TFileProbeGrid::BulkChangeDone() {
  Log.push_back("bulk done");
  // Logged first, then the base runs, so the grid's own handling still takes place.
  TVynStringGrid::BulkChangeDone();
}

void ServicesFixture::SetUp() {
  UiFixture::SetUp();
  InstallGridServices();
  form = newForm(500, 300);
}

void ServicesFixture::TearDown() {
  DropRunningOleServers();
  SetGridServices(TGridServices{});
  UiFixture::TearDown();
}

void OfficeFileFixture::SetUp() {
  ServicesFixture::SetUp();
  // The cross is put back to the default in TearDown before the services fixture tears down.
  Screen->SetCursor(crCross);
}

void OfficeFileFixture::TearDown() {
  Screen->SetCursor(crDefault);
  ServicesFixture::TearDown();
}

TFileProbeGrid* ServicesFixture::makeGrid(Integer cols, Integer rows) {
  auto* g = new TFileProbeGrid(form);
  g->SetParent(form);
  g->SetColCount(cols);
  g->SetRowCount(rows);
  // No fixed cells, so every cell of a new grid is data; tests that need a header set it up
  // themselves.
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  return g;
}

std::vector<std::vector<String>> ServicesFixture::CellsOf(TVynStringGrid* g, Integer cols, Integer rows) {
  // One inner vector per row, each read left to right through Cells(c, r).
  std::vector<std::vector<String>> out(static_cast<std::size_t>(rows));
  for (Integer r = 0; r < rows; ++r)
    for (Integer c = 0; c < cols; ++c) out[static_cast<std::size_t>(r)].push_back(g->Cells(c, r));
  return out;
}

void ServicesFixture::Fill(TVynStringGrid* g, const std::vector<std::vector<String>>& rows) {
  g->SetRowCount(static_cast<Integer>(rows.size()));
  Integer cols = 1;
  // Cols starts at 1, so an empty input or empty rows still leave one column; rows shorter than
  // the widest leave their remaining cells untouched.
  for (const auto& row : rows) cols = std::max(cols, static_cast<Integer>(row.size()));
  g->SetColCount(cols);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      g->SetCells(static_cast<Integer>(c), static_cast<Integer>(r), rows[r][c]);
}

String ServicesFixture::Data(const String& name) const {
  return Utf8ToString(FERROWICK_SERVICES_DATA) + u"/" + name;
}

// Only exceptions derived from Exception are caught; when f returns normally the result is {"",
// ""}.
TRaisedError RaisedBy(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return {StringToUtf8(e.ClassName()), StringToUtf8(e.Message)};
  }
  return {};
}

bool SpreadsheetServerRunning() {
  try {
    // The lookup succeeds only while a server is registered as running; the exception it raises
    // otherwise is read as false.
    GetActiveOleObject(u"Excel.Application");
    return true;
  } catch (const Exception&) {
    return false;
  }
}

std::string Text(const String& s) { return StringToUtf8(s); }
