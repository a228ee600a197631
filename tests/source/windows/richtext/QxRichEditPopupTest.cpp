// The rich edit's default pop-up menu and its rules, the selected object's
// items and verbs, the verbs run, the OLE dialogs, and detected links.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/OleErrors.h"
#include "platform/core/Shell.h"
#include "platform/core/SysRoutines.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Menus.h"
#include "platform/ui/OleDlg.h"
#include "platform/ui/RichOle.h"
#include "platform/ui/winsys/WindowCore.h"
#include "source/windows/richtext/qxrichole.h"
#include "tests/source/windows/richtext/FakeOleObject.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"
#include "tests/source/windows/richtext/RichEditTestControl.h"

namespace {

using richtest::FakeOleObject;
using richtest::FakeVerb;
using Opt = TqxRichEditPopupOption;

class QxRichEditPopupTest : public QxRichTextFixture {
 protected:
  void SetUp() override {
    QxRichTextFixture::SetUp();
    edit = new richtest::TTestRichEdit(form);
    edit->SetBounds(10, 10, 320, 140);
    edit->PlaceOn(form);
    // The default menu is the control's menu unless it was given one.
    ASSERT_NE(edit->DefaultPopupMenu, nullptr);
    ASSERT_EQ(edit->PopupMenu(), edit->DefaultPopupMenu);
    show(form);
    object = new FakeOleObject;
    object->AddRef();
    object->Verbs = {{0, u"&Edit"}, {1, u"&Open"}, {2, u"Hidden", 0}};
  }
  void TearDown() override {
    QxRichTextFixture::TearDown();
    object->Release();
  }
  // The captions of the visible items of Menu (a sub-menu's as "a > b").
  static std::vector<std::string> visible(TMenuItem* Menu) {
    std::vector<std::string> shown;
    for (Integer i = 0; i < Menu->Count(); ++i) {
      TMenuItem* item = Menu->Items(i);
      if (!item->Visible()) continue;
      shown.push_back(StringToUtf8(item->Caption()));
      for (Integer j = 0; j < item->Count(); ++j)
        shown.push_back(StringToUtf8(item->Caption() + u" > " + item->Items(j)->Caption()));
    }
    return shown;
  }
  // Inserts the test's object at Pos through the control's OLE interface.
  void insertObject(Integer Pos) {
    REOBJECT record;
    record.cp = Pos;
    record.poleobj = object;
    record.dvaspect = DVASPECT_CONTENT;
    record.sizel = SIZEL{1270, 635};  // half an inch by a quarter
    ASSERT_EQ(edit->RichEditOle()->InsertObject(&record), S_OK);
  }
  TPoint pointOf(Integer Pos) {
    POINTL p{};
    edit->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), Pos);
    return {p.x + 3, p.y + 5};
  }
  // A right click at Pos; the menu it shows is recorded and closed.
  std::vector<std::vector<std::string>> rightClick(Integer Pos) {
    std::vector<std::vector<std::string>> menus;
    whenIdle({[&] {
      menus.push_back(visible(edit->PopupMenu()->Items()));
      key(VK_ESCAPE);
    }});
    clickAt(edit, pointOf(Pos), {}, TMouseButton::mbRight);
    pump();
    return menus;
  }
  richtest::TTestRichEdit* edit = nullptr;
  FakeOleObject* object = nullptr;
};

TEST_F(QxRichEditPopupTest, TheDefaultMenuShowsWhatTheOptionsTheStateAndTheSpellCheckerAllow) {
  struct TSpeller : TObject {
    void Check(TObject*) {}
  } speller;
  const std::vector<std::string> full = {"&Edit",        "-",          "Cu&t", "&Copy", "&Paste", "-",
                                         "&Font",        "&Bullet Style", "P&aragraph", "&Tabs", "-", "Fin&d",
                                         "&Replace",     "-",          "Insert &Object..."};
  struct TCase {
    const char* Name;
    TqxRichEditPopupOptions Options;
    bool ReadOnly, NoOle, Speller;
    std::vector<std::string> Shown;
  } const cases[] = {
      {"the defaults", qxDefaultRichPopupOptions, false, false, false, full},
      {"with a spelling handler", qxDefaultRichPopupOptions, false, false, true,
       [&] {
         auto v = full;
         v.push_back("Check &Spelling");
         return v;
       }()},
      {"read-only", qxDefaultRichPopupOptions, true, false, true,
       {"&View", "-", "Cu&t", "&Copy", "&Paste", "-", "Fin&d"}},
      {"OLE off", qxDefaultRichPopupOptions, false, true, false,
       {"&Edit", "-", "Cu&t", "&Copy", "&Paste", "-", "&Font", "&Bullet Style", "P&aragraph", "&Tabs", "-", "Fin&d",
        "&Replace"}},
      // A separator stands between a group and anything set after it.
      {"styles and insert object", {Opt::rpoPopupBold, Opt::rpoPopupItalic, Opt::rpoPopupInsertObject}, false, false,
       false, {"B&old", "&Italic", "-", "Insert &Object..."}},
      {"clipboard and find", {Opt::rpoPopupCopy, Opt::rpoPopupFind}, false, false, false, {"&Copy", "-", "Fin&d"}},
      {"styles with OLE off", {Opt::rpoPopupBold, Opt::rpoPopupInsertObject}, false, true, false, {"B&old", "-"}},
      {"edit alone", {Opt::rpoPopupEdit}, false, false, false, {"&Edit"}},
      {"fonts and insert object", {Opt::rpoPopupFont, Opt::rpoPopupInsertObject}, false, false, false,
       {"&Font", "-", "Insert &Object..."}},
  };
  for (const TCase& c : cases) {
    edit->SetPopupOptions(c.Options);
    static_cast<TCustomEdit*>(edit)->SetReadOnly(c.ReadOnly);
    edit->SetOleOptions(c.NoOle ? TqxRichEditOleOptions{TqxRichEditOleOption::reoDisableOLE}
                                : TqxRichEditOleOptions{TqxRichEditOleOption::reoAdjustPopupMenu});
    edit->OnSpellCheck = c.Speller ? TNotifyEvent(&speller, &TSpeller::Check) : TNotifyEvent();
    const auto menus = rightClick(0);
    ASSERT_EQ(menus.size(), 1u) << c.Name;
    EXPECT_EQ(menus[0], c.Shown) << c.Name;
  }
}

// The run-time's recorded major version decides the right click: below 5
// the callback finds no press to answer (no menu) while OLE is on; with
// OLE off the release is handled as version 5 and the menu shows through
// WM_CONTEXTMENU; the version is what it was afterwards.
TEST_F(QxRichEditPopupTest, TheRecordedVersionDecidesWhetherARightClickShowsTheMenu) {
  struct TCase {
    DWORD Major;
    bool NoOle;
    bool Shown;
  } const cases[] = {
      {5, false, true},
      {4, false, false},
      {4, true, true},
      {5, true, true},
  };
  for (const TCase& c : cases) {
    TSystemProfileGuard profile;
    SystemProfile().MajorVersion = c.Major;
    edit->SetOleOptions(c.NoOle ? TqxRichEditOleOptions{TqxRichEditOleOption::reoDisableOLE}
                                : TqxRichEditOleOptions{TqxRichEditOleOption::reoAdjustPopupMenu});
    DWORD during = 0;
    bool shown = false;
    if (c.Shown)
      whenIdle({[&] {
        shown = true;
        during = SystemProfile().MajorVersion;
        key(VK_ESCAPE);
      }});
    clickAt(edit, pointOf(0), {}, TMouseButton::mbRight);
    pump();
    EXPECT_EQ(shown, c.Shown) << c.Major << (c.NoOle ? " OLE off" : " OLE on");
    if (c.Shown) {
      EXPECT_EQ(during, c.Major) << "the menu's event puts the version back";
    }
    EXPECT_EQ(SystemProfile().MajorVersion, c.Major);
    EXPECT_EQ(edit->OrigWin32MajorVersion, 0);
  }
}

// Cut needs what Cut needs and a writable control, Copy what Cut needs,
// Paste something to paste and a writable control; the style items are
// checked from the selection, and a click sets the opposite of the mark.
TEST_F(QxRichEditPopupTest, ClipboardItemsFollowWhatCanBeDoneAndStylesAreCheckedFromTheSelection) {
  edit->SetPopupOptions(TqxRichEditPopupOptions{Opt::rpoPopupCut, Opt::rpoPopupCopy, Opt::rpoPopupPaste,
                                                Opt::rpoPopupBold, Opt::rpoPopupItalic, Opt::rpoPopupUnderline});
  edit->SetText(u"粗體 plain");
  edit->SetSelStart(0);
  edit->SetSelLength(2);
  edit->SelAttributes()->SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline});
  Clipboard()->SetAsText(u"x");
  struct TCase {
    bool ReadOnly;
    Integer Start, Length;
    bool Bold, Underline;
  } const cases[] = {
      {false, 0, 2, true, true},
      {false, 0, 0, true, true},
      {true, 0, 2, true, true},
      {false, 4, 3, false, false},
  };
  for (const TCase& c : cases) {
    static_cast<TCustomEdit*>(edit)->SetReadOnly(c.ReadOnly);
    edit->SetSelStart(c.Start);
    edit->SetSelLength(c.Length);
    edit->DefaultPopupMenu->OnPopup(edit->DefaultPopupMenu);
    const std::string name = std::to_string(c.Start) + "+" + std::to_string(c.Length) + (c.ReadOnly ? " read-only" : "");
    EXPECT_EQ(edit->PopupCut->Enabled(), edit->CanCut() && !c.ReadOnly) << name;
    EXPECT_EQ(edit->PopupCopy->Enabled(), edit->CanCut()) << name;
    EXPECT_EQ(edit->PopupPaste->Enabled(), edit->CanPaste() && !c.ReadOnly) << name;
    EXPECT_EQ(edit->PopupBold->Checked(), c.Bold) << name;
    EXPECT_EQ(edit->PopupUnderline->Checked(), c.Underline) << name;
    EXPECT_FALSE(edit->PopupItalic->Checked()) << name;
  }
  static_cast<TCustomEdit*>(edit)->SetReadOnly(false);
  edit->PopupItalic->Click();
  EXPECT_TRUE(edit->PopupItalic->Checked());
  edit->PopupItalic->Click();
  EXPECT_FALSE(edit->PopupItalic->Checked());
}

// A right click on an object selects it and the menu offers its items and
// verbs; on text the selection stays; each click shows one menu.
TEST_F(QxRichEditPopupTest, ARightClickOnAnObjectOffersItsVerbsAndOnTextKeepsTheSelection) {
  edit->SetText(u"客戶 notes");
  insertObject(2);
  edit->SetSelStart(3);
  edit->SetSelLength(2);
  const auto onText = rightClick(6);
  ASSERT_EQ(onText.size(), 1u);
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 2);
  EXPECT_EQ(std::count(onText[0].begin(), onText[0].end(), "Object P&roperties"), 0);
  const auto onObject = rightClick(2);
  ASSERT_EQ(onObject.size(), 1u);
  EXPECT_EQ(edit->SelStart(), 2);
  EXPECT_EQ(edit->SelLength(), 1);
  const std::vector<std::string> tail(onObject[0].end() - 5, onObject[0].end());
  EXPECT_EQ(tail, (std::vector<std::string>{"-", "Object P&roperties", "Fake Drawing &Object",
                                            "Fake Drawing &Object > &Edit", "Fake Drawing &Object > &Open"}));
  EXPECT_EQ(edit->OleSelObject(), object);
  // The next query finds no object and the items go.
  edit->SetSelStart(0);
  const auto again = rightClick(0);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(std::count(again[0].begin(), again[0].end(), "Object P&roperties"), 0);
  EXPECT_EQ(edit->OleSelObject(), nullptr);
}

TEST_F(QxRichEditPopupTest, AVerbIsRunByItsIndexAndABadIndexIsRefused) {
  edit->SetText(u"ab");
  insertObject(1);
  edit->SetSelStart(1);
  edit->SetSelLength(1);
  rightClick(1);  // the object becomes the selected one
  ASSERT_EQ(edit->OleSelObject(), object);
  object->Log.clear();
  edit->DoVerb(1);        // the second verb of the list: &Open, number 1
  edit->DoVerb(0);        // 0 and below are verb numbers
  edit->DoVerb(-65536);   // the primary verb
  edit->DoVerb(OLEIVERB_SHOW);
  EXPECT_EQ(object->Log, (std::vector<std::string>{"DoVerb 1", "DoVerb 0", "DoVerb 0", "DoVerb -1"}));
  try {
    edit->DoVerb(2);
    ADD_FAILURE() << "an index beyond the list ran";
  } catch (const EOleError& e) {
    EXPECT_EQ(StringToUtf8(e.Message), "Invalid Verb");
  }
  object->DoVerbResult = OLEOBJ_E_NOVERBS;
  EXPECT_THROW(edit->DoVerb(0), EOleSysError);
}

TEST_F(QxRichEditPopupTest, InsertingAnObjectIsCancelledHereAndAnAcceptedOneIsSelectedAndShown) {
  edit->SetText(u"ab");
  edit->SetSelStart(1);
  edit->SetSelLength(0);
  // The platform's dialog knows no object types: it cancels.
  whenIdle({[&] { key(VK_ESCAPE); }});
  EXPECT_FALSE(edit->InsertObjectDialog());
  EXPECT_EQ(edit->Text(), u"ab");
  // A scripted answer creating the test's object.
  UINT flags = 0;
  SetOleUIInsertObjectHandler([&](OLEUIINSERTOBJECTW& r) -> UINT {
    flags = r.dwFlags;
    EXPECT_NE(r.lpIStorage, nullptr);
    EXPECT_NE(r.lpIOleClientSite, nullptr);
    EXPECT_TRUE(r.iid == IID_IOleObject);
    object->AddRef();
    *r.ppvObj = static_cast<IOleObject*>(object);
    r.clsid = object->Clsid;
    return OLEUI_OK;
  });
  object->Log.clear();
  const bool inserted = edit->InsertObjectDialog();
  SetOleUIInsertObjectHandler(nullptr);
  ASSERT_TRUE(inserted);
  EXPECT_NE(flags & IOF_SELECTCREATENEW, 0u);
  EXPECT_EQ(edit->SelStart(), 1);
  EXPECT_EQ(edit->SelLength(), 1);
  EXPECT_TRUE(edit->SelectionType() == TqxRichSelectionType{TqxRichSelection::qxstObject});
  EXPECT_EQ(object->Log.back(), "DoVerb -1");
  EXPECT_TRUE(edit->Modified());
}

TEST_F(QxRichEditPopupTest, ThePropertiesSheetShowsTheSelectedObjectWithTheTitleAsLocation) {
  Application->SetTitle(u"Ferrowick");
  edit->SetTitle(u"客戶備註");
  edit->SetText(u"ab");
  EXPECT_FALSE(edit->ObjectPropertiesDialog());  // no object selected
  insertObject(1);
  edit->SetSelStart(1);
  edit->SetSelLength(1);
  String caption, location;
  whenIdle({[&] {
    TCustomForm* sheet = Screen->ActiveCustomForm();
    ASSERT_NE(sheet, nullptr);
    caption = sheet->Caption();
    if (auto* l = DynCast<TLabel>(sheet->FindComponent(u"LocationValue"))) location = l->Caption();
    key(VK_ESCAPE);
  }});
  EXPECT_FALSE(edit->ObjectPropertiesDialog());
  EXPECT_EQ(StringToUtf8(caption), "Fake Drawing Properties");
  EXPECT_EQ(StringToUtf8(location), "客戶備註 - Ferrowick");
}

// A detected link opens through the desktop's shell on its release, unless
// the handler keeps it; a press that leaves the link opens nothing.
TEST_F(QxRichEditPopupTest, AClickedLinkOpensThroughTheShellUnlessTheHandlerKeepsIt) {
  std::vector<TShellExecuteRequest> opened;
  auto old = SetShellExecuteHandler([&](const TShellExecuteRequest& r) -> HINSTANCE {
    opened.push_back(r);
    return 42;
  });
  edit->SetAutoURLDetect(true);
  edit->SetText(u"見 www.example.com 網站");
  std::vector<std::string> asked;
  bool keep = false;
  struct THandler : TObject {
    std::vector<std::string>* Asked;
    bool* Keep;
    void Open(TObject*, const String& Url, bool& UseDefault) {
      Asked->push_back(StringToUtf8(Url));
      if (*Keep) UseDefault = false;
    }
  } handler;
  handler.Asked = &asked;
  handler.Keep = &keep;
  edit->OnURLOpen = TqxURLOpenEvent(&handler, &THandler::Open);
  clickAt(edit, pointOf(6));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(StringToUtf8(opened[0].File), "http://www.example.com");
  EXPECT_EQ(StringToUtf8(opened[0].Operation), "OPEN");
  keep = true;
  advance(GetDoubleClickTime() + 10);
  clickAt(edit, pointOf(6));
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(asked, (std::vector<std::string>{"www.example.com", "www.example.com"}));
  // Pressed on the link, released on the text before it.
  keep = false;
  advance(GetDoubleClickTime() + 10);
  mouseDown(edit, pointOf(6));
  mouseUp(edit, pointOf(0));
  EXPECT_EQ(opened.size(), 1u);
  SetShellExecuteHandler(old);
}

// With FERROWICK_SHOT_DIR set, pictures of a bound rich edit holding
// Chinese RTF, a picture and a link, with its pop-up open on the picture,
// for a person to look at.
TEST_F(QxRichEditPopupTest, PicturesOfTheRichEditWithItsPopupMenu) {
  const char* dir = std::getenv("FERROWICK_SHOT_DIR");
  if (!dir) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  edit->SetAutoURLDetect(true);
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs20 "
      "{\\b \\u23458?\\u25142?\\u20633?\\u35387?} {\\cf1 \\u32005?\\u33394?} www.example.com\\par "
      "{\\pict\\dibitmap\\picw2\\pich2 28000000020000000200000001001800000000001000000000000000000000000000000000000000"
      "0000ff0000ff00000000ff0000ff0000}\\par}";
  TStringStream s(Utf8ToString(rtf));
  edit->Lines()->LoadFromStream(&s);
  insertObject(edit->GetTextLen());
  const Integer at = edit->GetTextLen() - 1;
  const std::string base = std::string(dir) + "/qx-richedit-";
  pump();
  EXPECT_TRUE(screenshot(form, Utf8ToString(base + "form.png")));
  whenIdle({[&] {
    for (HWND w : std::vector<HWND>(ui::TopLevels())) {
      Char name[16] = {};
      GetClassNameW(w, name, 16);
      if (String(name) == u"#32768" && IsWindowVisible(w)) {
        EXPECT_TRUE(SaveWindowToPng(w, Utf8ToString(base + "popup.png")));
      }
    }
    EXPECT_TRUE(screenshot(form, Utf8ToString(base + "popup-form.png")));
    key(VK_ESCAPE);
  }});
  clickAt(edit, pointOf(at), {}, TMouseButton::mbRight);
  pump();
}

}  // namespace
