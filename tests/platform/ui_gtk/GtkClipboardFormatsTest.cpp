// Rich text and HTML through the system clipboard, with xclip as the other
// program: what the program holds is read as "text/rtf", "text/html" (the
// document between the block's offsets) and text; another program's
// "text/rtf" and "text/richtext" come in as "Rich Text Format". The test is
// skipped when xclip is not installed.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XclipPeer.h"

namespace {

class GtkClipboardFormats : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    if (IsSkipped()) return;
    if (!testsupport::HaveXclip()) GTEST_SKIP() << "xclip is not installed";
  }
  // What xclip reads under a target ("" for text), the program answering.
  std::string Read(const std::string& Target) {
    return testsupport::XclipRead(Target, folder.Path(),
                                  [&](const std::function<bool()>& f) { return pumpWithin(f, 20000); });
  }
  // A block of bytes put on the program's clipboard beside what is there.
  static void AddBlock(const String& Format, const std::string& Bytes) {
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, Bytes.size());
    std::memcpy(GlobalLock(h), Bytes.data(), Bytes.size());
    GlobalUnlock(h);
    TClipboard c;
    c.Open();
    SetClipboardData(RegisterClipboardFormat(Format), h);
    c.Close();
  }
  static std::string Block(const String& Format) {
    std::string out;
    if (!OpenClipboard(0)) return out;
    if (HGLOBAL h = GetClipboardData(RegisterClipboardFormat(Format))) {
      out.assign(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
      GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
  }
  testsupport::TempFolder folder{"ferrowick-gtk-clipboard"};
};

TEST_F(GtkClipboardFormats, AnotherProgramReadsTheProgramsRichTextHtmlAndText) {
  Clipboard()->SetAsText(u"客戶\r\n第二行");
  AddBlock(u"Rich Text Format", std::string("{\\rtf1\\ansi rich}") + '\0');
  const std::string doc = "<html><body>表格</body></html>";
  const std::string head = "Version:1.0\r\nStartHTML:0000000055\r\nEndHTML:" +
                           std::to_string(55 + doc.size()).insert(0, 10 - std::to_string(55 + doc.size()).size(), '0') +
                           "\r\n";
  ASSERT_EQ(head.size(), 55u);
  AddBlock(u"HTML Format", head + doc + '\0');
  EXPECT_EQ(Read("text/rtf"), "{\\rtf1\\ansi rich}");
  EXPECT_EQ(Read("text/html"), doc);
  EXPECT_EQ(Read(""), "客戶\n第二行");
  const std::string targets = Read("TARGETS");
  EXPECT_NE(targets.find("text/rtf"), std::string::npos) << targets;
  EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
}

TEST_F(GtkClipboardFormats, AnotherProgramsRichTextComesInAsRichTextFormat) {
  for (const char* target : {"text/rtf", "text/richtext"}) {
    SCOPED_TRACE(target);
    Clipboard()->SetAsText(u"ours");
    const std::string rtf = std::string("{\\rtf1 ") + target + "}";
    std::unique_ptr<testsupport::ChildProgram> p(
        testsupport::XclipOffer(target, folder.Write("in.rtf", rtf), folder.Path()));
    EXPECT_TRUE(
        pumpWithin([&] { return IsClipboardFormatAvailable(RegisterClipboardFormat(u"Rich Text Format")); }, 20000));
    EXPECT_EQ(Block(u"Rich Text Format"), rtf);
    // Taking the clipboard back ends xclip.
    Clipboard()->SetAsText(u"ours again");
    EXPECT_TRUE(pumpWithin([&] { return !p->Running(); }, 20000));
  }
}

}  // namespace
