// The grid's clipboard on a real X server with xclip as the other program:
// a copy is read as text, and as "text/rtf" with AllowRTFClipboard; text
// xclip puts (Chinese, several lines) is pasted into the grid. Skipped
// without a display or without xclip.
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/render/GridRenderUnits.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XclipPeer.h"

namespace {

// Fixture for each test: a shown form holding an editable 3×3 string grid with no fixed rows or
// columns. The grid's render units, the grid itself and its services are all set up before the
// grid is built.
class GridClipboardGtk : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    // When the base fixture skipped the test for lack of a display, nothing of the grid is set up,
    // and started_ stays false.
    if (IsSkipped()) return;
    if (!testsupport::HaveXclip()) GTEST_SKIP() << "xclip is not installed";
    InitGridRenderUnits();
    InitializeVynGrid();
    InstallGridServices();
    // TearDown finalizes the grid only after this point has been reached, so a skipped test never
    // finalizes what it never initialized.
    started_ = true;
    form = showPlainForm(400, 300, u"Clipboard");
    grid = new TVynStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(10, 10, 360, 240);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetOptions(grid->Options() + goEditing);
  }
  void TearDown() override {
    GtkFixture::TearDown();
    if (!started_) return;
    // The services go back to an empty set before the grid is finalized.
    SetGridServices(TGridServices{});
    FinalizeVynGrid();
    FinalizeGridRenderUnits();
  }
  // Asks xclip for the clipboard in Target, where an empty Target takes its default text. The
  // callback pumps this process's events for up to 20000 while waiting, so the grid's side can
  // answer xclip's request from the same event loop.
  std::string Read(const std::string& Target) {
    return testsupport::XclipRead(Target, folder.Path(),
                                  [&](const std::function<bool()>& f) { return pumpWithin(f, 20000); });
  }
  testsupport::TempFolder folder{"ferrowick-grid-clipboard"};
  TForm* form = nullptr;
  TVynStringGrid* grid = nullptr;
  bool started_ = false;
};

// Cell (0,0) holds RTF source, so the same copy reads differently per target. As plain text the
// cell gives "bold". As "text/rtf" the cell gives its RTF unchanged.
TEST_F(GridClipboardGtk, AnotherProgramReadsTheGridsCopyAsTextAndRichText) {
  const String rtf = u"{\\rtf1\\ansi bold}";
  grid->SetCells(0, 0, rtf);
  grid->SetCells(1, 0, u"客戶");
  grid->SetCells(0, 1, u"a");
  grid->SetCells(1, 1, u"b");
  grid->Navigation()->SetAllowRTFClipboard(true);
  // Columns 0–1 of rows 0–1: a tab goes between columns, and a newline ends every row, the last
  // one included.
  grid->SetSelection({0, 0, 1, 1});
  grid->CopySelectionToClipboard();
  EXPECT_EQ(Read(""), "bold\t客戶\na\tb\n");
  EXPECT_EQ(Read("text/rtf"), "{\\rtf1\\ansi bold}");
}

// CopyToClipBoardAsHTML puts a header before the document. Another program asking for "text/html"
// must get the document alone, from "<!DOCTYPE" to the end, as UTF-8.
TEST_F(GridClipboardGtk, AnotherProgramReadsTheHtmlCopyAsTextHtml) {
  grid->SetCells(0, 0, u"客戶");
  grid->SetCells(1, 0, u"台北市");
  grid->CopyToClipBoardAsHTML();
  // The document between the header's StartHTML and EndHTML, in UTF-8.
  const std::string block = StringToUtf8(Clipboard()->AsText());
  const std::size_t start = block.find("<!DOCTYPE");
  ASSERT_NE(start, std::string::npos);
  const std::string html = Read("text/html");
  EXPECT_EQ(html, block.substr(start));
  EXPECT_NE(html.find("台北市"), std::string::npos);
}

TEST_F(GridClipboardGtk, TextAnotherProgramPutIsPastedIntoTheGrid) {
  // xclip keeps running while it owns the clipboard, offering the file's text as the default
  // target. Its lines end with LF only.
  std::unique_ptr<testsupport::ChildProgram> p(
      testsupport::XclipOffer("", folder.Write("in.txt", "名稱\t數量\n蘋果\t3\n"), folder.Path()));
  // The LF line ends come back as CR LF through this program's clipboard; the test waits for that
  // before pasting.
  EXPECT_TRUE(pumpWithin([&] { return Clipboard()->AsText() == u"名稱\t數量\r\n蘋果\t3\r\n"; }, 20000));
  // The paste starts at column 0, row 1 and spreads two columns by two rows, down to row 2; row 0
  // is left as it was.
  grid->SetSelection({0, 1, 0, 1});
  grid->PasteSelectionFromClipboard();
  EXPECT_EQ(grid->Cells(0, 1), u"名稱");
  EXPECT_EQ(grid->Cells(1, 1), u"數量");
  EXPECT_EQ(grid->Cells(0, 2), u"蘋果");
  EXPECT_EQ(grid->Cells(1, 2), u"3");
  // Taking the clipboard back makes xclip lose ownership and exit; the test waits for that, so the
  // child does not outlive it.
  Clipboard()->SetAsText(u"ours");
  EXPECT_TRUE(pumpWithin([&] { return !p->Running(); }, 20000));
}

}  // namespace
