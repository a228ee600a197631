// The rich edit on the system clipboard, with xclip as the other program:
// a copy is read as "text/rtf" with its formatting and as UTF-8 text, and
// another program's "text/rtf" pastes with its formatting. Skipped when
// xclip is not installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/Clipbrd.h"
#include "platform/ui/ComCtrls.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XclipPeer.h"

namespace {

class GtkRichEditClipboard : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    if (IsSkipped()) return;
    if (!testsupport::HaveXclip()) GTEST_SKIP() << "xclip is not installed";
    form = showPlainForm(400, 200, u"Rich edit");
    edit = new TRichEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 380, 180);
    pumpUntil([] { return true; });
  }
  // Pumps our loop for up to 20 seconds while xclip reads, so the program, as the clipboard's
  // owner, can answer xclip's request.
  std::string Read(const std::string& Target) {
    return testsupport::XclipRead(Target, folder.Path(),
                                  [&](const std::function<bool()>& f) { return pumpWithin(f, 20000); });
  }
  // A range ending at -1 runs to the end of the text, so select(0, -1) selects it all.
  void select(Integer from, Integer to) {
    CHARRANGE cr{from, to};
    edit->Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  }
  // Leaves the one character at pos selected, so it replaces whatever selection came before.
  bool boldAt(Integer pos) {
    select(pos, pos + 1);
    return edit->SelAttributes()->Style().Contains(TFontStyle::fsBold);
  }

  testsupport::TempFolder folder{"ferrowick-gtk-richedit"};
  TForm* form = nullptr;
  TRichEdit* edit = nullptr;
};

// Makes the middle two characters bold: in "前 粗體 後" the positions run 前 0, space 1, 粗 2, 體 3,
// space 4, 後 5, so the range 2 to 4 covers 粗體.
TEST_F(GtkRichEditClipboard, AnotherProgramReadsACopyAsRtfAndAsText) {
  edit->SetText(u"前 粗體 後");
  select(2, 4);
  edit->SelAttributes()->SetStyle({TFontStyle::fsBold});
  select(0, -1);
  edit->Perform(WM_COPY, 0, 0);
  const std::string rtf = Read("text/rtf");
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf;
  EXPECT_NE(rtf.find("\\b"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\u31895?"), std::string::npos) << "粗 as \\uN: " << rtf;
  EXPECT_EQ(Read(""), "前 粗體 後");
}

TEST_F(GtkRichEditClipboard, AnotherProgramsRtfPastesWithItsFormatting) {
  const std::string rtf = "{\\rtf1\\ansi plain {\\b \\u22806?\\u37096?} {\\i it}}";  // 外部
  std::unique_ptr<testsupport::ChildProgram> p(
      testsupport::XclipOffer("text/rtf", folder.Write("in.rtf", rtf), folder.Path()));
  ASSERT_TRUE(
      pumpWithin([&] { return IsClipboardFormatAvailable(RegisterClipboardFormat(u"Rich Text Format")); }, 20000));
  edit->SetText(u"");
  edit->Perform(WM_PASTE, 0, 0);
  // In "plain 外部 it", 外 is at 6, the first space at 5 and "i" at 9, which are the positions the
  // checks below read.
  EXPECT_EQ(edit->Text(), u"plain 外部 it");
  EXPECT_TRUE(boldAt(6));
  EXPECT_FALSE(boldAt(0));
  select(9, 10);
  EXPECT_TRUE(edit->SelAttributes()->Style().Contains(TFontStyle::fsItalic));
  // Taking the clipboard back ends xclip's ownership, and the wait below expects xclip to exit
  // then.
  Clipboard()->SetAsText(u"ours again");
  EXPECT_TRUE(pumpWithin([&] { return !p->Running(); }, 20000));
}

}  // namespace
