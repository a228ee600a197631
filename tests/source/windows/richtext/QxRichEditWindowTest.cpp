// The rich edit's window: which library and class it is made as, what it
// keeps when it is made again, the two ways creation fails, the selection's
// kinds and text, and RTF text and bitmaps put into it.
#include <gtest/gtest.h>

#include "platform/core/DynLib.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/RichOle.h"
#include "source/windows/richtext/qxrichole.h"
#include "tests/source/windows/richtext/FakeOleObject.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"
#include "tests/source/windows/richtext/RichEditTestControl.h"

namespace {

using richtest::TTestRichEdit;

class QxRichEditWindowTest : public QxRichTextFixture {
 protected:
  TTestRichEdit* make(std::function<void(TTestRichEdit*)> before = {}) {
    auto* e = new TTestRichEdit(form);
    e->SetBounds(10, 10, 300, 120);
    if (before) before(e);
    e->PlaceOn(form);
    e->HandleNeeded();
    return e;
  }
  // The rich edit class the window would be made from (its window is
  // registered under the control's own class name); the library loaded for
  // the answer is let go again.
  static std::string chosenClass(TTestRichEdit* e) {
    TCreateParams params;
    e->CreateParams(params);
    const Char* name = params.WindowClass.lpszClassName;
    if (e->FLibHandle) FreeLibrary(e->FLibHandle);
    e->FLibHandle = 0;
    return name ? StringToUtf8(name) : std::string();
  }
  static void loadRtf(TqxCustomRichEdit* e, const std::string& rtf) {
    TStringStream s(String(rtf.begin(), rtf.end()));
    e->Lines()->LoadFromStream(&s);
  }
  static bool boldAt(TqxCustomRichEdit* e, Integer pos) {
    e->SetSelStart(pos);
    e->SetSelLength(1);
    return e->SelAttributes()->Style().Contains(TFontStyle::fsBold);
  }
};

// The newer library is taken only from MSVersion 4 on, and its class only
// while neither switch forbids it; Patch[11] says whether it was loaded.
TEST_F(QxRichEditWindowTest, TheWindowClassFollowsTheVersionTheSwitchesAndTheLibrariesThere) {
  struct TCase {
    const char* Name;
    Integer MSVersion;
    bool Patch1, Patch10, NewerLibrary;
    const char16_t* Class;
    bool Patch11;
  } const cases[] = {
      {"version 3", 3, false, false, true, u"RICHEDIT20A", false},
      {"version 3, Patch[1]", 3, true, false, true, u"RICHEDIT", false},
      {"version 4", 4, false, false, true, u"RICHEDIT50W", true},
      {"version 4, Patch[10]", 4, false, true, true, u"RICHEDIT20A", true},
      {"version 4, Patch[1]", 4, true, false, true, u"RICHEDIT", true},
      {"version 4 without MSFTEDIT.DLL", 4, false, false, false, u"RICHEDIT20A", false},
  };
  for (const TCase& c : cases) {
    if (!c.NewerLibrary) UnregisterBuiltinModule(u"MSFTEDIT.DLL");
    auto* e = new TTestRichEdit(form);
    e->SetMSVersion(c.MSVersion);
    e->Patch.PutElement(1, c.Patch1);
    e->Patch.PutElement(10, c.Patch10);
    e->PlaceOn(form);
    EXPECT_EQ(chosenClass(e), StringToUtf8(c.Class)) << c.Name;
    EXPECT_EQ(e->Patch.GetElement(11).AsBoolean(), c.Patch11) << c.Name;
    e->HandleNeeded();
    EXPECT_NE(e->FLibHandle, HMODULE(0)) << c.Name;
    // The library goes with the window.
    e->DestroyHandle();
    EXPECT_EQ(e->FLibHandle, HMODULE(0)) << c.Name;
    e->Free();
    if (!c.NewerLibrary) RegisterBuiltinModule(u"MSFTEDIT.DLL", {});
  }
}

TEST_F(QxRichEditWindowTest, AFormWrittenBeforeTheVersionExistedUsesThePlatformsOwnWindow) {
  auto* e = new TTestRichEdit(form);
  e->SetRichEditVersion(1);
  e->SetMSVersion(4);
  e->PlaceOn(form);
  EXPECT_EQ(chosenClass(e), "RICHEDIT20W");
  e->HandleNeeded();
  EXPECT_EQ(e->FLibHandle, HMODULE(0));
  EXPECT_EQ(e->Patch.GetElement(11).AsInteger(), 3);
}

// Options that change the window make it again; the text and its formats
// come back from the reload stream.
TEST_F(QxRichEditWindowTest, MakingTheWindowAgainKeepsTheTextAndItsFormats) {
  TTestRichEdit* e = make();
  loadRtf(e, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain {\\b \\u23458?\\u25142?} end\\par}");
  const String text = e->Text();
  ASSERT_TRUE(boldAt(e, 6));
  ASSERT_NE(e->RichEditOle(), nullptr);
  HWND before = e->Handle();
  e->SetOleOptions(TqxRichEditOleOptions{TqxRichEditOleOption::reoDisableOLE});
  e->HandleNeeded();
  EXPECT_NE(e->Handle(), before);
  EXPECT_EQ(e->Text(), text);
  EXPECT_TRUE(boldAt(e, 6));
  EXPECT_FALSE(boldAt(e, 1));
  EXPECT_EQ(e->RichEditOle(), nullptr);
  // The frame going transparent makes the window again, transparent.
  e->Frame()->SetEnabled(true);
  before = e->Handle();
  e->Frame()->SetTransparent(true);
  e->HandleNeeded();
  EXPECT_NE(e->Handle(), before);
  EXPECT_NE(GetWindowLong(e->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
  EXPECT_EQ(e->Text(), text);
  EXPECT_TRUE(boldAt(e, 6));
}

TEST_F(QxRichEditWindowTest, AControlThatRefusesItsOleInterfaceOrTheCallbackGetsNoWindow) {
  struct TCase {
    UINT Refused;
    const char* Message;
  } const cases[] = {
      {EM_GETOLEINTERFACE, "Unable to get interface"},
      {EM_SETOLECALLBACK, "Unable to set callback"},
  };
  for (const TCase& c : cases) {
    auto* e = new TTestRichEdit(form);
    e->Refused = c.Refused;
    e->PlaceOn(form);
    try {
      e->HandleNeeded();
      ADD_FAILURE() << c.Message << ": the window was made";
    } catch (const EOleError& error) {
      EXPECT_EQ(StringToUtf8(error.Message), c.Message);
    }
    // Without OLE the same control is made.
    e->Refused = 0;
    e->SetOleOptions(TqxRichEditOleOptions{TqxRichEditOleOption::reoDisableOLE});
    e->Free();
  }
}

TEST_F(QxRichEditWindowTest, TheSelectionsKindAndTextFollowWhatIsSelected) {
  TTestRichEdit* e = make();
  loadRtf(e, "{\\rtf1\\ansi ab{\\pict\\pngblip\\picw1\\pich1 89504e47}cd\\par}");
  using S = TqxRichSelection;
  struct TCase {
    Integer Start, Length;
    TqxRichSelectionType Kind;
    const char* Text;
  } const cases[] = {
      {0, 0, {}, ""},
      {0, 1, {S::qxstText}, "a"},
      {0, 2, {S::qxstText, S::qxstMultiChar}, "ab"},
      {2, 1, {S::qxstObject}, ""},  // an object has no text of its own here
  };
  for (const TCase& c : cases) {
    e->SetSelStart(c.Start);
    e->SetSelLength(c.Length);
    EXPECT_TRUE(e->SelectionType() == c.Kind) << c.Start << "+" << c.Length;
    for (bool patch11 : {false, true}) {
      e->Patch.PutElement(11, patch11);
      EXPECT_EQ(StringToUtf8(e->GetSelText()), c.Text) << c.Start << "+" << c.Length << " Patch[11] " << patch11;
    }
  }
  e->DestroyHandle();
  EXPECT_TRUE(e->SelectionType() == TqxRichSelectionType{});
}

// RTF text goes in a byte per character; characters beyond Latin-1 travel
// as Unicode escapes instead of losing their high byte.
TEST_F(QxRichEditWindowTest, RtfTextPutIntoTheSelectionKeepsChineseText) {
  TTestRichEdit* e = make();
  e->SetText(u"[]");
  e->SetSelStart(1);
  e->SetSelLength(0);
  e->SetRtfText(u"{\\rtf1\\ansi 客戶 cafe {\\b 粗體}}");
  EXPECT_EQ(StringToUtf8(e->Text()), "[客戶 cafe 粗體]");
  EXPECT_TRUE(boldAt(e, 9));
  // The whole text as RTF, one character per byte.
  const String rtf = e->GetRTFText();
  ASSERT_FALSE(rtf.empty());
  EXPECT_EQ(rtf.substr(0, 5), u"{\\rtf");
  for (Char c : rtf) ASSERT_LE(c, 0xFF);
}

TEST_F(QxRichEditWindowTest, ABitmapInsertedBecomesAPictureWhoseHexIsTwiceItsHeaderAndBits) {
  TTestRichEdit* e = make();
  TBitmap bitmap;
  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  bitmap.SetSize(1, 1);
  bitmap.Canvas()->SetPixels(0, 0, clRed);
  e->InsertBitmap(&bitmap);
  e->SelectAll();
  EXPECT_TRUE(e->SelectionType() == TqxRichSelectionType{TqxRichSelection::qxstObject}) << "one object";
  const std::string rtf = StringToUtf8(e->GetRTFText());
  const std::size_t at = rtf.find("\\dibitmap");
  ASSERT_NE(at, std::string::npos) << rtf;
  std::size_t digits = 0;
  for (std::size_t i = rtf.find(' ', at); i < rtf.size() && rtf[i] != '}'; ++i)
    if (std::isxdigit(static_cast<unsigned char>(rtf[i]))) ++digits;
  // A 40-byte header and one 24-bit row padded to 4 bytes.
  EXPECT_EQ(digits, 2u * (40 + 4));
}

}  // namespace
