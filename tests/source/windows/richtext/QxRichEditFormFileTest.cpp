// The rich edit in form files: "RichEditVersion" always written as 2,
// "Data" only without a field, both through WriteComponent/ReadComponent
// and a layout; a layout without the version reads as version 1 and has
// its plain lines parsed as RTF; a "Data" count beyond its bytes is
// refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Layout.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"

namespace {

// {\rtf1 {\b 粗體}普通} as the platform writes it.
constexpr const char* kRtf = "{\\rtf1\\ansi {\\b \\u31895?\\u39636?}\\u26222?\\u36890?}";
const auto kRtfSize = static_cast<std::uint32_t>(std::char_traits<char>::length(kRtf));

// Opens whether the form file held "Data"; its class is still
// TqxDBRichEdit in the files it writes and reads.
class TFormFileRichEdit : public TqxDBRichEdit {
 public:
  using TqxCustomRichEdit::NewDataFormat;
  using TqxDBRichEdit::TqxDBRichEdit;
};

class QxRichEditFormFileTest : public QxRichTextFixture {
 protected:
  TFormFileRichEdit* edit(TComponent* Owner) {
    auto* e = new TFormFileRichEdit(Owner);
    e->SetBounds(10, 10, 300, 80);
    return e;
  }
  static std::string written(TComponent* C) {
    TMemoryStream ms;
    WriteComponent(ms, C);
    return std::string(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size()));
  }
  static bool boldAt(TqxCustomRichEdit* e, Integer Start, Integer Length) {
    e->SetSelStart(Start);
    e->SetSelLength(Length);
    return e->SelAttributes()->Style().Contains(TFontStyle::fsBold);
  }
  // A layout of one rich edit named Edit1 with the given property lines.
  void readLayout(const std::string& Props) {
    if (form->Name().empty()) form->SetName(u"RichFormFileTest");
    const std::string text = "object " + StringToUtf8(form->Name()) + ": " + StringToUtf8(form->ClassName()) +
                             "\n  object Edit1: TqxDBRichEdit\n" + Props + "  end\nend\n";
    ReadLayout(form, text, u"test.layout");
  }
  static std::string hex(const std::string& Bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string h;
    for (unsigned char b : Bytes) {
      h += digits[b >> 4];
      h += digits[b & 15];
    }
    return h;
  }
  static std::string counted(const std::string& Bytes, std::uint32_t Count) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>(Count >> (8 * i));
    return s + Bytes;
  }
};

TEST_F(QxRichEditFormFileTest, AnUnboundEditWritesVersionTwoAndItsRtfDataAndReadsThemBack) {
  auto* from = edit(form);
  from->Lines()->SetText(Utf8ToString(kRtf));
  from->SetRichEditVersion(1);
  const std::string bytes = written(from);
  EXPECT_NE(bytes.find("RichEditVersion"), std::string::npos);
  EXPECT_NE(bytes.find("Data"), std::string::npos);
  EXPECT_NE(bytes.find("{\\rtf"), std::string::npos);
  EXPECT_EQ(from->RichEditVersion(), 2);

  auto* to = edit(nullptr);
  TMemoryStream ms;
  ms.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  ms.SetPosition(0);
  ReadComponent(ms, to);
  EXPECT_EQ(to->RichEditVersion(), 2);
  EXPECT_TRUE(to->NewDataFormat);
  EXPECT_EQ(to->TCustomRichEdit::Text(), u"粗體普通");
  EXPECT_TRUE(boldAt(to, 0, 2));
  EXPECT_FALSE(boldAt(to, 2, 2));
  EXPECT_FALSE(to->PlainText());
  to->Free();
}

TEST_F(QxRichEditFormFileTest, AFieldBoundEditWritesNoData) {
  customers(1);
  auto* e = edit(form);
  e->SetParent(form);
  e->SetDataSource(source);
  e->SetDataField(u"CORP_NAME");
  ASSERT_NE(e->Field(), nullptr);
  const std::string bytes = written(e);
  EXPECT_NE(bytes.find("RichEditVersion"), std::string::npos);
  EXPECT_EQ(bytes.find("Data"), bytes.find("DataField"));
  EXPECT_EQ(bytes.find("{\\rtf"), std::string::npos);
}

TEST_F(QxRichEditFormFileTest, LayoutsCarryTheVersionAndTheData) {
  struct Case {
    const char* name;
    std::string props;
    Integer version;
    String text;
    bool bold;
  };
  const Case cases[] = {
      {"version 2 with Data", "    RichEditVersion = 2\n    Data = {" + hex(counted(kRtf, kRtfSize)) + "}\n", 2,
       u"粗體普通", true},
      {"a version-1 layout: plain lines parsed as RTF", "    Lines.Strings = ('" + std::string(kRtf) + "')\n", 1,
       u"粗體普通", true},
      // Saved as plain lines (a break after each) and read back.
      {"a version-1 layout of plain text", "    Lines.Strings = ('第一行' '第二行')\n", 1,
       u"第一行\r\n第二行\r\n", false},
      {"a zero count", "    RichEditVersion = 2\n    Data = {00000000}\n", 2, u"", false},
  };
  for (const Case& c : cases) {
    readLayout(c.props);
    auto* e = DynCast<TqxDBRichEdit>(form->FindComponent(u"Edit1"));
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->RichEditVersion(), c.version) << c.name;
    EXPECT_EQ(e->TCustomRichEdit::Text(), c.text) << c.name;
    if (c.bold) {
      EXPECT_TRUE(boldAt(e, 0, 2)) << c.name;
    }
    EXPECT_FALSE(e->PlainText()) << c.name;
    e->Free();
  }
}

TEST_F(QxRichEditFormFileTest, ADataCountBeyondItsBytesIsAReadErrorAndChangesNothing) {
  auto* e = edit(nullptr);
  e->Lines()->SetText(u"原來的內容");
  // Through the binary reader: the count says 4,000 bytes, fewer follow.
  auto* other = edit(form);
  other->Lines()->SetText(Utf8ToString(kRtf));
  std::string record = written(other);

  const std::size_t at = record.find("{\\rtf");
  ASSERT_NE(at, std::string::npos);
  const std::uint32_t huge = 4000;
  for (int i = 0; i < 4; ++i) record[at - 4 + static_cast<std::size_t>(i)] = static_cast<char>(huge >> (8 * i));
  TMemoryStream ms;
  ms.WriteBuffer(record.data(), static_cast<Integer>(record.size()));
  ms.SetPosition(0);
  EXPECT_THROW(ReadComponent(ms, e), EReadError);
  EXPECT_EQ(e->TCustomRichEdit::Text(), u"原來的內容");
  EXPECT_FALSE(e->PlainText());
  e->Free();

  // Through a layout: the error names the file, the line and the property.
  try {
    readLayout("    RichEditVersion = 2\n    Data = {" + hex(counted(kRtf, 4000)) + "}\n");
    ADD_FAILURE() << "no error";
  } catch (EReadError& x) {
    const std::string m = StringToUtf8(x.Message);
    EXPECT_NE(m.find("test.layout"), std::string::npos) << m;
    EXPECT_NE(m.find("4"), std::string::npos) << m;
    EXPECT_NE(m.find("Data"), std::string::npos) << m;
  }
  EXPECT_EQ(form->FindComponent(u"Edit1"), nullptr);
}

}  // namespace
