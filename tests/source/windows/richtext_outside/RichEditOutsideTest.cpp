// What the data-aware rich edit saves (Lines.SaveToFile writes RTF), read
// by LibreOffice Writer: converted to text, its paragraphs, Chinese
// included, bullets and numbers as LibreOffice shows them; converted to
// .docx, which the word-processor server's reader reads back with the same
// text, formats and picture; and RTF that LibreOffice writes of it loads
// back into the rich edit with its text and formats.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/automation/word/DocxRich.h"
#include "platform/graphics/RichText.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/TempFolder.h"
#include "tests/support_automation/RichDocuments.h"

namespace {

class RichEditOutside : public QxRichTextFixture {
 protected:
  void SetUp() override {
    lotest::SkipOrFailWithoutSoffice();
    QxRichTextFixture::SetUp();
    edit = new TqxDBRichEdit(form);
    static_cast<TControl*>(edit)->SetParent(form);  // the class keeps SetParent protected
  }
  // Selects paragraph Line (from 0) of Text whole.
  void SelectLine(Integer line) {
    Integer start = 0;
    for (Integer i = 0; i < line; ++i) start += static_cast<Integer>(lines_[static_cast<std::size_t>(i)].size()) + 1;
    edit->SetSelStart(start);
    edit->SetSelLength(static_cast<Integer>(lines_[static_cast<std::size_t>(line)].size()));
  }
  void SetLines(std::vector<String> lines) {
    lines_ = std::move(lines);
    String text;
    for (const String& l : lines_) text += (text.empty() ? u"" : u"\r\n") + l;
    edit->Lines()->SetText(text);
  }
  // The file converted by LibreOffice to Target, as bytes.
  std::string Converted(const std::string& file, const std::string& target, const std::string& extension) {
    const std::string out = dir.Path() + "/" + extension;
    EXPECT_TRUE(lotest::Convert(dir.Path(), {file}, target, out)) << "LibreOffice converted nothing";
    const std::filesystem::path p =
        std::filesystem::path(out) / (std::filesystem::path(file).stem().string() + "." + extension);
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  TqxDBRichEdit* edit = nullptr;
  testsupport::TempFolder dir{"ferrowick-richedit-outside"};

 private:
  std::vector<String> lines_;
};

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string s = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
  std::stringstream ss(s);
  for (std::string l; std::getline(ss, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}
// Without the blanks LibreOffice puts before a list's marker.
std::vector<std::string> Trimmed(std::vector<std::string> lines) {
  for (std::string& l : lines) l.erase(0, l.find_first_not_of(' '));
  return lines;
}

TEST_F(RichEditOutside, LibreOfficeReadsTheRtfTheRichEditSavesWithItsText) {
  SetLines({u"客戶名單 Customer list", u"粗體 bold and red", u"Indented paragraph", u"置中 centred", u"First bullet",
            u"Second bullet", u"第一 numbered", u"第二 numbered", u"Name\tQuantity\tPrice"});
  SelectLine(0);
  edit->SelAttributes()->SetSize(16);
  SelectLine(1);
  edit->SelAttributes()->SetStyle(TFontStyles{TFontStyle::fsBold});
  edit->SelAttributes()->SetColor(clRed);
  SelectLine(2);
  edit->Paragraph()->SetLeftIndent(36);
  SelectLine(3);
  edit->Paragraph()->SetAlignment(TAlignment::taCenter);
  for (Integer l : {4, 5}) {
    SelectLine(l);
    edit->Paragraph()->SetNumbering(TNumberingStyle::nsBullet);
  }
  for (Integer l : {6, 7}) {
    SelectLine(l);
    edit->SetNumbering(TqxRichEditNumberingLetter::renArabic);
  }
  const std::string rtf = dir.File("saved.rtf");
  edit->Lines()->SaveToFile(Utf8ToString(rtf));
  const std::vector<std::string> text = Trimmed(TextLines(Converted(rtf, "txt:Text (encoded):UTF8", "txt")));
  const std::vector<std::string> expected = {"客戶名單 Customer list", "粗體 bold and red", "Indented paragraph",
                                             "置中 centred",           "• First bullet",    "• Second bullet",
                                             "1. 第一 numbered",       "2. 第二 numbered",  "Name\tQuantity\tPrice"};
  EXPECT_EQ(text, expected);
}

// LibreOffice's own RTF of what the rich edit saved: the rich edit reads
// back the same text, the bold still bold.
TEST_F(RichEditOutside, RtfLibreOfficeWritesLoadsBackWithItsTextAndFormats) {
  SetLines({u"粗體中文 bold", u"plain 普通"});
  SelectLine(0);
  edit->SelAttributes()->SetStyle(TFontStyles{TFontStyle::fsBold});
  const std::string rtf = dir.File("ours.rtf");
  edit->Lines()->SaveToFile(Utf8ToString(rtf));
  const std::string theirs = Converted(rtf, "rtf:Rich Text Format", "rtf");
  ASSERT_TRUE(theirs.starts_with("{\\rtf")) << theirs.substr(0, 200);
  TqxDBRichEdit* back = new TqxDBRichEdit(form);
  static_cast<TControl*>(back)->SetParent(form);
  const std::string file = dir.File("theirs.rtf");
  std::ofstream(file, std::ios::binary) << theirs;
  back->Lines()->LoadFromFile(Utf8ToString(file));
  EXPECT_EQ(back->Lines()->Count(), 2);
  EXPECT_EQ(back->Lines()->Strings(0), u"粗體中文 bold");
  EXPECT_EQ(back->Lines()->Strings(1), u"plain 普通");
  // LibreOffice writes the bold of CJK characters as an associated
  // format (\dbch\ab), the Latin word's as \b.
  back->SetSelStart(0);
  back->SetSelLength(4);
  EXPECT_TRUE(back->SelAttributes()->Style().Contains(TFontStyle::fsBold)) << "粗體中文";
  back->SetSelStart(5);
  back->SetSelLength(4);
  EXPECT_TRUE(back->SelAttributes()->Style().Contains(TFontStyle::fsBold));
  back->SetSelStart(static_cast<Integer>(String(u"粗體中文 bold").size()) + 2);
  back->SetSelLength(1);
  EXPECT_FALSE(back->SelAttributes()->Style().Contains(TFontStyle::fsBold));
}

namespace rich = gdi::rich;

using richtest::FormatOf;
using richtest::ParagraphWith;

// The rich edit saves a document of every kind of format (loaded from an
// RTF file); LibreOffice makes a .docx of that; the server's reader gets
// from the .docx what the platform's reader gets from the saved RTF.
TEST_F(RichEditOutside, TheDocxLibreOfficeMakesOfTheSavedRtfReadsBackTheSame) {
  edit->Lines()->LoadFromFile(Utf8ToString(FERROWICK_WORD_DATA "/formats.rtf"));
  const std::string saved = dir.File("saved.rtf");
  edit->Lines()->SaveToFile(Utf8ToString(saved));
  std::ifstream in(saved, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  rich::TDocument ours;
  rich::ReadRtf(ours, std::string_view(ss.str()));

  const std::string docx = Converted(saved, "docx:MS Word 2007 XML", "docx");
  ASSERT_FALSE(docx.empty());
  rich::TDocument theirs;
  fw::word::TRichSection section;
  fw::word::ReadDocxRich(std::make_shared<std::string>(docx), theirs, section);

  EXPECT_EQ(richtest::Lines(theirs), richtest::Lines(ours));
  // Faces aside: LibreOffice stores an RTF face of CJK text as the Latin
  // face, which CJK characters do not take.
  const rich::TFormatFields compared =
      rich::kAllFormatFields -
      rich::TFormatFields{rich::TFormatField::Face, rich::TFormatField::CharSet, rich::TFormatField::Pitch};
  for (const char16_t* text :
       {u"Word server", u"bold", u"italic", u"underlined", u"struck", u"red", u"marked", u"2O", u"中文", u"Cell B2"}) {
    const rich::TCharFormat a = FormatOf(theirs, text), b = FormatOf(ours, text);
    EXPECT_EQ(rich::MergeFormat(b, a, compared), b) << StringToUtf8(text);
  }
  for (const char16_t* text : {u"Word server", u"Indented", u"Right aligned", u"Justified", u"Exactly", u"Name",
                               u"First bullet", u"First number"}) {
    const rich::TParaFormat& a = theirs.ParagraphFormat(ParagraphWith(theirs, text));
    const rich::TParaFormat& b = ours.ParagraphFormat(ParagraphWith(ours, text));
    EXPECT_EQ(
        std::tuple(a.Align, a.LeftIndent, a.RightIndent, a.FirstIndent, a.LineRule, a.LineSpacing, a.Numbering, a.Tabs),
        std::tuple(b.Align, b.LeftIndent, b.RightIndent, b.FirstIndent, b.LineRule, b.LineSpacing, b.Numbering, b.Tabs))
        << StringToUtf8(text);
  }
  const rich::TParagraph& pa = theirs.Paragraph(ParagraphWith(theirs, u"Picture"));
  const rich::TParagraph& pb = ours.Paragraph(ParagraphWith(ours, u"Picture"));
  ASSERT_EQ(pa.Anchors.size(), 1u);
  ASSERT_EQ(pb.Anchors.size(), 1u);
  EXPECT_EQ(pa.Anchors[0].Info.Picture, rich::TPictureKind::Png);
  EXPECT_EQ(pa.Anchors[0].Extent(), pb.Anchors[0].Extent());
  EXPECT_EQ(pa.Anchors[0].PictureData(), pb.Anchors[0].PictureData());
}

}  // namespace
