// The grid's file operations under test: a grid that records the
// notifications it sends, a temporary folder, the locale and workbook limits
// restored and running spreadsheet servers dropped after each test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "platform/automation/Automation.h"
#include "platform/automation/WorkbookLimits.h"
#include "platform/core/Locale.h"
#include "tests/support/TempFolder.h"
#include "tests/support_automation/FakeAutomation.h"
#include "tests/support_automation/WorkbookFiles.h"
#include "tests/support_ui/UiFixture.h"

// Logs the import and export notifications and the bulk change, in order.
class TFileProbeGrid : public TVynStringGrid {
  DECLARE_CLASS(TFileProbeGrid, TVynStringGrid)
 public:
  explicit TFileProbeGrid(TComponent* AOwner) : TVynStringGrid(AOwner) {}
  std::vector<std::string> Log;
  using TVynStringGrid::MaxColumnTextLength;
  using TVynStringGrid::ReadCSV;
  using TVynStringGrid::WriteCSV;

 protected:
  void ImportNotification(TGridImportState AState, Integer ARow) override;
  void ExportNotification(TGridExportState AState, Integer ARow) override;
  void BulkChangeDone() override;
};

class ServicesFixture : public UiFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A grid of that size on a form, not shown.
  TFileProbeGrid* makeGrid(Integer cols = 5, Integer rows = 5);
  // The cells of rows x cols from the top left, row by row.
  static std::vector<std::vector<String>> CellsOf(TVynStringGrid* g, Integer cols, Integer rows);
  static void Fill(TVynStringGrid* g, const std::vector<std::vector<String>>& rows);
  String Data(const String& name) const;  // a file of tests/gridlib/services/data
  testsupport::TempFolder dir{"ferrowick-services"};
  TLocaleGuard locale;
  TWorkbookLimitsGuard limits;
  TForm* form = nullptr;
};

// For the exchanges through the office servers: the screen's cursor is a
// cross while the test runs, so an operation that leaves it changed (the
// hourglass, or the default) shows.
class OfficeFileFixture : public ServicesFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
};

struct TRaisedError {
  std::string ClassName, Message;
  friend bool operator==(const TRaisedError&, const TRaisedError&) = default;
};
// What f raised ({"", ""} when nothing).
TRaisedError RaisedBy(const std::function<void()>& f);
// Whether a spreadsheet server is still running.
bool SpreadsheetServerRunning();
std::string Text(const String& s);
