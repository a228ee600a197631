// Printing through the real "Word.Basic" server: the rich edit's text
// saved to its temporary file, opened (or inserted into a template) by the
// server and printed to a PDF file, read back with pdftotext.
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "platform/core/OleErrors.h"
#include "platform/graphics/Printers.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support_automation/DocumentFiles.h"
#include "tests/support_automation/RichDocuments.h"

namespace fs = std::filesystem;

namespace {

class WordBasicPrint : public QxRichTextFixture {
 protected:
  void SetUp() override {
    QxRichTextFixture::SetUp();
    const char* old = ::getenv("TMPDIR");
    savedTmp_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("TMPDIR", tmp_.Path().c_str(), 1);
    pdf_ = out_.File("printed.pdf");
    SetPrinterOutput(Utf8ToString("pdf:" + pdf_));
    printer_ = new TPrinter;
    saved_ = SetPrinter(printer_);
    edit = new TqxDBRichEdit(form);
    static_cast<TControl*>(edit)->SetParent(form);  // the class keeps SetParent protected
  }
  void TearDown() override {
    delete SetPrinter(saved_);
    SetPrinterOutput(String());
    if (savedTmp_) ::setenv("TMPDIR", savedTmp_->c_str(), 1);
    else ::unsetenv("TMPDIR");
    QxRichTextFixture::TearDown();
  }
  std::string PdfText() const { return richtest::PdfText(pdf_); }
  bool TemporaryFolderEmpty() const { return fs::is_empty(tmp_.Path()); }

  TqxDBRichEdit* edit = nullptr;
  testsupport::TempFolder tmp_{"ferrowick-wordbasic-tmp"};
  testsupport::TempFolder out_{"ferrowick-wordbasic-out"};
  std::string pdf_;

 private:
  std::optional<std::string> savedTmp_;
  TPrinter* printer_ = nullptr;
  TPrinter* saved_ = nullptr;
};

TEST_F(WordBasicPrint, TheRichEditsTextPrintsThroughTheServerToPdf) {
  edit->Lines()->SetText(u"列印測試 Printed through the word processor\r\nSecond paragraph");
  edit->SetSelStart(0);
  edit->SetSelLength(4);
  edit->SelAttributes()->SetStyle(TFontStyles{TFontStyle::fsBold});
  EXPECT_TRUE(edit->MSWordPrintDocument(String()));
  const std::string text = PdfText();
  EXPECT_NE(text.find("列印測試 Printed through the word processor"), std::string::npos) << text;
  EXPECT_NE(text.find("Second paragraph"), std::string::npos) << text;
  EXPECT_TRUE(TemporaryFolderEmpty());
}

// A .dotx template with the text inserted at its start: the inserted
// Chinese text, then the template's own paragraphs.
TEST_F(WordBasicPrint, ATemplateGetsTheTextInsertedAtItsStart) {
  const std::string body =
      "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/><w:sz w:val=\"36\"/></w:rPr>"
      "<w:t>Company Letterhead</w:t></w:r></w:p><w:p><w:r><w:t>Regards, the office</w:t></w:r></w:p>";
  const String letter = out_.File(u"letter.dotx");
  WriteBytes(letter, ZipParts(DocumentParts(body)));
  edit->Lines()->SetText(u"插入的中文 inserted text");
  EXPECT_TRUE(edit->MSWordPrintDocument(letter));
  const std::string text = PdfText();
  const std::size_t inserted = text.find("插入的中文 inserted text");
  const std::size_t letterhead = text.find("Company Letterhead");
  ASSERT_NE(inserted, std::string::npos) << text;
  ASSERT_NE(letterhead, std::string::npos) << text;
  EXPECT_LT(inserted, letterhead);
  EXPECT_NE(text.find("Regards, the office"), std::string::npos) << text;
  EXPECT_TRUE(TemporaryFolderEmpty());
}

// A template the server cannot read: the failure passes on, nothing is
// printed and the temporary file is gone.
TEST_F(WordBasicPrint, ATemplateTheServerCannotReadPassesTheFailureOnAndCleansUp) {
  const String legacy = out_.File(u"legacy.dot");
  WriteBytes(legacy, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(1024, '\0'));
  edit->Lines()->SetText(u"never printed");
  String raised;
  try {
    edit->MSWordPrintDocument(legacy);
  } catch (const EOleException& e) {
    raised = e.Message;
  }
  EXPECT_NE(raised.find(u"is not a document this server can read"), String::npos) << StringToUtf8(raised);
  EXPECT_FALSE(fs::exists(pdf_));
  EXPECT_TRUE(TemporaryFolderEmpty());
}

}  // namespace
