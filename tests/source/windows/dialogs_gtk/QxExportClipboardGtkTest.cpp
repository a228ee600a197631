// The grid export on the X clipboard, with xclip as the other program: the
// HTML export's "HTML Format" is offered as text/html (the document between
// StartHTML and EndHTML, in UTF-8) and its text as text. Skipped without a
// display or without xclip.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/qxexport.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/source/windows/grid_gtk/QxGridGtkFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/XclipPeer.h"

namespace {

using O = TqxExportSaveOption;

// SetUp fills two records whose texts need HTML escaping ("&", "<", ">") and go beyond ASCII, so
// the test can check both the escaping and the UTF-8 encoding of what another program reads.
class QxExportClipboardGtk : public QxGridGtkFixture {
 protected:
  void SetUp() override {
    QxGridGtkFixture::SetUp();
    // The base fixture has already marked the test skipped when no display is available, so
    // nothing is built.
    if (IsSkipped()) return;
    if (!testsupport::HaveXclip()) GTEST_SKIP() << "xclip is not installed";
    RegisterDBClasses();
    form = showPlainForm(500, 300, u"匯出");
    auto* cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
    cds->FieldDefs()->Add(u"CITY", TFieldType::ftString, 20);
    cds->CreateDataSet();
    cds->AppendRecord({Variant(u"林小姐"), Variant(u"臺北 & <新北>")});
    cds->AppendRecord({Variant(u"Ünal"), Variant(u"€")});
    cds->First();
    auto* source = new TDataSource(form);
    source->SetDataSet(cds);
    grid = new TqxDBGrid(form);
    grid->SetParent(form);
    grid->SetBounds(10, 10, 460, 240);
    grid->SetDataSource(source);
    Application->ProcessMessages();
  }
  // Runs xclip on the target ("" asks for plain text), pumping this program's events through
  // pumpWithin with a limit of 20000, so this process, as the selection's owner, can answer while
  // xclip waits.
  std::string Read(const std::string& Target) {
    return testsupport::XclipRead(Target, folder.Path(),
                                  [&](const std::function<bool()>& f) { return pumpWithin(f, 20000); });
  }
  testsupport::TempFolder folder{"qx-export-clipboard"};
  TForm* form = nullptr;
  TqxDBGrid* grid = nullptr;
};

TEST_F(QxExportClipboardGtk, AnotherProgramReadsTheHtmlExportAsTextHtml) {
  auto* o = DynCast<TqxExportOptions>(grid->ExportOptions());
  o->SetExportType(TqxGridExportType::qxgetHTML);
  o->SetOptions(DefaultQxExportSaveOptions + O::esoClipboard);
  o->Save();
  const std::string block = StringToUtf8(Clipboard()->AsText());
  // find gives where the key starts; adding the key's length (10 for "StartHTML:", 8 for
  // "EndHTML:") lands on its number, and stoul reads digits from the next 10 characters, e.g.
  // "0000000157" gives 157.
  const std::size_t start = std::stoul(block.substr(block.find("StartHTML:") + 10, 10));
  const std::size_t end = std::stoul(block.substr(block.find("EndHTML:") + 8, 10));
  // The header before the document takes 157 bytes, and EndHTML must reach the very end of the
  // block for the substring below to be the whole document.
  ASSERT_EQ(start, 157u);
  ASSERT_EQ(end, block.size());
  const std::string html = Read("text/html");
  EXPECT_EQ(html, block.substr(start, end - start));
  EXPECT_NE(html.find("<TD NOWRAP ALIGN=\"left\" WIDTH="), std::string::npos);
  EXPECT_NE(html.find(">臺北 &amp; &lt;新北&gt;</TD>"), std::string::npos);
  EXPECT_NE(html.find(">€</TD>"), std::string::npos) << "UTF-8 keeps what the ANSI code page lacks";
  // Text goes to other programs with LF line ends.
  std::string lf;
  // The clipboard block ends lines with CR LF; dropping each '\r' gives the text other programs
  // are expected to read.
  for (const char c : block)
    if (c != '\r') lf += c;
  EXPECT_EQ(Read(""), lf);
}

}  // namespace
