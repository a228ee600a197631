// The grid's drag-and-drop base: the data object's answers, its format
// enumerator, what a drop target accepts and delivers under its switches,
// the drop source, reading foreign data (damaged file lists included), and
// drags of text and columns between two windows, also from other programs.
#include <gtest/gtest.h>

#include <cstring>

#include "gridlib/render/qyrdd.h"
#include "platform/core/CodePages.h"
#include "platform/core/SysUtils.h"
#include "tests/support_ui/ForeignData.h"
#include "tests/support_ui/UiFixture.h"

namespace {

// ---- Foreign data objects ----

using Offer = testsupport::TOffer;
using testsupport::Offering;
using testsupport::Utf16Bytes;

// Builds a CF_HDROP block: the DROPFILES header, zero padding up to the offset with bit 0 cleared,
// each name with its terminator, then an empty name that ends the list.
std::string DropFilesBlock(const std::vector<String>& names, bool wide, DWORD offset = sizeof(DROPFILES)) {
  DROPFILES h;
  h.pFiles = offset;
  h.fWide = wide;
  std::string b(reinterpret_cast<const char*>(&h), sizeof h);
  // An odd offset leaves pFiles one byte past the names' start, and a large one pads with zeros;
  // both are read back by the foreign-data test.
  b.resize(offset & ~1u, '\0');
  for (const String& n : names) {
    // (size + 1) * 2 bytes take in the name's UTF-16 terminator from c_str.
    if (wide) b += std::string(reinterpret_cast<const char*>(n.c_str()), (n.size() + 1) * 2);
    else b += EncodeCodePage(n, CP_ACP) + '\0';
  }
  // The list terminator is one wide or one 8-bit zero, matching how the names were written.
  b += wide ? std::string(2, '\0') : std::string(1, '\0');
  return b;
}

// ---- A target that records its hooks ----

class RecordingTarget : public TQYRDropTarget {
 public:
  // Each delivery hook appends "kind:value" in call order, so one drop's full output can be
  // compared as a single string.
  std::vector<String> Got;
  // When set, the mouse-move hook vetoes the drag.
  bool Refuse = false;

 protected:
  void DropText(TPoint, const String& T) override { Got.push_back(u"text:" + T); }
  void DropCol(TPoint, Integer C) override { Got.push_back(u"col:" + IntToStr(C)); }
  void DropRTF(TPoint, const String& R) override { Got.push_back(u"rtf:" + R); }
  void DropFiles(TPoint, TStrings* F) override {
    String s = u"files:";
    for (Integer i = 0; i < F->Count(); ++i) s += (i ? u"|" : u"") + F->Strings(i);
    Got.push_back(s);
  }
  void DropURL(TPoint, const String& U) override { Got.push_back(u"url:" + U); }
  void DragMouseMove(TPoint, bool& Allow, TDropFormats) override {
    if (Refuse) Allow = false;
  }
};

// Each entry ends with ";", so no delivery joins to "" and a single text to "text:t;".
String Join(const std::vector<String>& v) {
  String s;
  for (const String& x : v) s += x + u";";
  return s;
}

// ---- The data object and its enumerator ----

class DragDropUnit : public ::testing::Test {
 protected:
  // The rich-text switch is global, so it is turned off before and after every test.
  void SetUp() override { SetAcceptRTFDrop(false); }
  void TearDown() override { SetAcceptRTFDrop(false); }
};

TEST_F(DragDropUnit, FormatIdentifiersAreRegisteredOnFirstUseAndNeverZero) {
  // Clears the remembered identifiers so the calls below register the formats.
  ResetDragDropUnit();
  const UINT rtf = RTFDropFormat(), col = ColumnDropFormat(), url = URLDropFormat();
  EXPECT_EQ(rtf, RegisterClipboardFormat(String(u"Rich Text Format")));
  EXPECT_EQ(col, RegisterClipboardFormat(String(u"Grid Column")));
  EXPECT_EQ(url, RegisterClipboardFormat(String(u"UniformResourceLocator")));
  EXPECT_TRUE(rtf && col && url);
  // Format 0 matches nothing, even in a data object that lists it.
  auto zero = Offering({{0, "x"}});
  auto* inspect = Create<TEnumFormats>(zero.get());
  EXPECT_FALSE(inspect->HasFormat(0));
  inspect->Free();
}

TEST_F(DragDropUnit, TheDataObjectAnswersEachFormatEtc) {
  struct Case {
    const char* name;
    String text;
    Integer col;
    bool rtfSwitch;
    UINT format;
    DWORD aspect, tymed;
    HRESULT query;
    std::string bytes;  // GetData's block
  };
  const UINT rtf = RTFDropFormat(), col = ColumnDropFormat();
  const std::string big5 = EncodeCodePage(u"中文", CP_ACP);
  // The expected CF_TEXT block is these 4 bytes plus one zero terminator.
  ASSERT_EQ(big5.size(), 4u);  // two bytes a character in code page 950
  // The object offers only DVASPECT_CONTENT on TYMED_HGLOBAL; any other aspect or medium, even one
  // combined with HGLOBAL, is refused, and so is empty text; a column is read back as a 4-byte
  // little-endian integer.
  const Case cases[] = {
      {"ANSI text in Big5", u"中文", -1, false, CF_TEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK, big5 + '\0'},
      {"Unicode text", u"中文", -1, false, CF_UNICODETEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK, Utf16Bytes(u"中文")},
      {"rich text, switch off", u"中文", -1, false, rtf, DVASPECT_CONTENT, TYMED_HGLOBAL, DV_E_FORMATETC, ""},
      {"rich text, switch on", u"中文", -1, true, rtf, DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK,
       EncodeCodePage(u"{\\rtf1 中}", CP_ACP) + '\0'},
      {"empty text", u"", -1, true, CF_UNICODETEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, DV_E_FORMATETC, ""},
      {"a column", u"", 7, false, col, DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK, std::string("\x07\x00\x00\x00", 4)},
      {"no column", u"x", -1, false, col, DVASPECT_CONTENT, TYMED_HGLOBAL, DV_E_FORMATETC, ""},
      {"another aspect", u"x", -1, false, CF_UNICODETEXT, DVASPECT_ICON, TYMED_HGLOBAL, DV_E_FORMATETC, ""},
      {"another medium", u"x", -1, false, CF_UNICODETEXT, DVASPECT_CONTENT, TYMED_ISTREAM, DV_E_FORMATETC, ""},
      {"mixed media", u"x", -1, false, CF_UNICODETEXT, DVASPECT_CONTENT, TYMED_HGLOBAL | TYMED_ISTREAM,
       DV_E_FORMATETC, ""},
      {"a format never offered", u"x", -1, false, CF_HDROP, DVASPECT_CONTENT, TYMED_HGLOBAL, DV_E_FORMATETC, ""},
  };
  for (const Case& c : cases) {
    SetAcceptRTFDrop(c.rtfSwitch);
    TComPtr<TSourceDataObject> d(new TSourceDataObject(c.text, u"{\\rtf1 中}", c.col));
    FORMATETC f{static_cast<CLIPFORMAT>(c.format), nullptr, c.aspect, -1, c.tymed};
    EXPECT_EQ(d->QueryGetData(&f), c.query) << c.name;
    STGMEDIUM m;
    // Preset to a bad medium so a failing GetData is seen to clear it to TYMED_NULL.
    m.tymed = 99;
    const HRESULT hr = d->GetData(&f, &m);
    if (c.query != S_OK) {
      EXPECT_EQ(hr, DV_E_FORMATETC) << c.name;
      EXPECT_EQ(m.tymed, TYMED_NULL) << c.name;  // cleared
      continue;
    }
    ASSERT_EQ(hr, S_OK) << c.name;
    EXPECT_EQ(m.tymed, TYMED_HGLOBAL);
    EXPECT_EQ(m.pUnkForRelease, nullptr);
    std::string got(static_cast<const char*>(GlobalLock(m.hGlobal)), GlobalSize(m.hGlobal));
    GlobalUnlock(m.hGlobal);
    EXPECT_EQ(got, c.bytes) << c.name;
    // With pUnkForRelease null, ReleaseStgMedium frees the global block.
    ReleaseStgMedium(&m);
  }
  TComPtr<TSourceDataObject> d(new TSourceDataObject(u"x", u"", -1));
  FORMATETC f{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM m;
  EXPECT_EQ(d->GetDataHere(&f, &m), DV_E_FORMATETC);
  EXPECT_EQ(d->SetData(&f, &m, TRUE), DV_E_FORMATETC);
  DVTARGETDEVICE device;
  // ptd starts non-null so the call is seen to reset it while still answering E_NOTIMPL.
  FORMATETC out{CF_TEXT, &device, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(d->GetCanonicalFormatEtc(&f, &out), E_NOTIMPL);
  EXPECT_EQ(out.ptd, nullptr);
  DWORD connection = 0;
  // Each of the three advise methods is expected to return one and the same error code.
  EXPECT_EQ(d->DAdvise(&f, 0, nullptr, &connection), static_cast<HRESULT>(0x80040003));
  EXPECT_EQ(d->DUnadvise(1), static_cast<HRESULT>(0x80040003));
  // Preset to a non-null dummy so EnumDAdvise is seen to null it.
  IEnumSTATDATA* advise = reinterpret_cast<IEnumSTATDATA*>(1);
  EXPECT_EQ(d->EnumDAdvise(&advise), static_cast<HRESULT>(0x80040003));
  EXPECT_EQ(advise, nullptr);
  IEnumFORMATETC* setting = nullptr;
  // Only DATADIR_GET enumerates formats.
  EXPECT_EQ(d->EnumFormatEtc(DATADIR_SET, &setting), E_NOTIMPL);
  EXPECT_EQ(setting, nullptr);
}

TEST_F(DragDropUnit, TheEnumeratorListsThreeOrFourFormats) {
  for (bool column : {false, true}) {
    // Order: CF_TEXT, CF_UNICODETEXT, rich text, then the column format only when a column is set;
    // the rich-text format is listed although the switch is off.
    TComPtr<TSourceDataObject> d(new TSourceDataObject(u"x", u"", column ? 2 : -1));
    IEnumFORMATETC* raw = nullptr;
    ASSERT_EQ(d->EnumFormatEtc(DATADIR_GET, &raw), S_OK);
    auto e = TComPtr<IEnumFORMATETC>::Adopt(raw);
    FORMATETC got[6];
    ULONG n = 0;
    EXPECT_EQ(e->Next(2, got, &n), S_OK);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(got[0].cfFormat, CF_TEXT);
    EXPECT_EQ(got[1].cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(got[1].tymed, TYMED_HGLOBAL);
    EXPECT_EQ(got[1].lindex, -1);
    IEnumFORMATETC* rawClone = nullptr;
    // The clone is taken at position 2, after two formats have been read.
    ASSERT_EQ(e->Clone(&rawClone), S_OK);
    auto clone = TComPtr<IEnumFORMATETC>::Adopt(rawClone);
    // Asking for 5 with 1 or 2 left returns S_FALSE and the count actually fetched.
    EXPECT_EQ(e->Next(5, got, &n), S_FALSE);
    EXPECT_EQ(n, column ? 2u : 1u);
    EXPECT_EQ(got[0].cfFormat, RTFDropFormat());
    if (column) {
      EXPECT_EQ(got[1].cfFormat, ColumnDropFormat());
    }
    // The clone still sits at position 2, so advancing e did not move it.
    EXPECT_EQ(clone->Next(1, got, &n), S_OK);  // the clone kept its place
    EXPECT_EQ(got[0].cfFormat, RTFDropFormat());
    // At the end, Skip(1) fails; after Reset, skipping exactly the count succeeds, and the next
    // Next fetches nothing.
    EXPECT_EQ(e->Skip(1), S_FALSE);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(column ? 4 : 3), S_OK);
    EXPECT_EQ(e->Next(1, got, &n), S_FALSE);
    EXPECT_EQ(n, 0u);
  }
}

// ---- Accepting and delivering ----

TEST_F(DragDropUnit, AcceptingFollowsTheSwitchesAndTheEffectRule) {
  const UINT rtf = RTFDropFormat(), col = ColumnDropFormat(), url = URLDropFormat();
  struct Case {
    const char* name;
    std::vector<UINT> offered;
    bool acceptText, acceptFiles, acceptCols, acceptURLs, rtfSwitch;
    DWORD keys, allowed;
    DWORD effect;
  };
  // With no keys and move allowed, move wins; Ctrl picks copy; files and rich text drop as copies,
  // and an address even when only a link is allowed; a column moves; anything refused, or nothing
  // offered, gives no effect.
  const Case cases[] = {
      {"text", {CF_UNICODETEXT}, true, true, false, true, false, 0, DROPEFFECT_MOVE | DROPEFFECT_COPY, DROPEFFECT_MOVE},
      {"text with Ctrl", {CF_UNICODETEXT}, true, true, false, true, false, MK_CONTROL,
       DROPEFFECT_MOVE | DROPEFFECT_COPY, DROPEFFECT_COPY},
      {"copy only", {CF_UNICODETEXT}, true, true, false, true, false, 0, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {"text refused", {CF_UNICODETEXT}, false, true, false, true, false, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {"files", {CF_HDROP}, false, true, false, false, false, 0, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {"files refused", {CF_HDROP}, true, false, true, true, true, 0, DROPEFFECT_COPY, DROPEFFECT_NONE},
      {"rich text, switch off", {rtf}, true, true, true, true, false, 0, DROPEFFECT_COPY, DROPEFFECT_NONE},
      {"rich text, switch on", {rtf}, true, false, false, false, true, 0, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {"a column", {col}, false, false, true, false, false, 0, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {"a column refused", {col}, true, true, false, true, true, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {"an address", {url}, false, false, false, true, false, 0, DROPEFFECT_LINK, DROPEFFECT_COPY},
      {"nothing", {}, true, true, true, true, true, 0, DROPEFFECT_COPY, DROPEFFECT_NONE},
  };
  for (const Case& c : cases) {
    SetAcceptRTFDrop(c.rtfSwitch);
    std::vector<Offer> offers;
    for (UINT f : c.offered) offers.push_back({f, "x"});
    auto data = Offering(offers);
    TComPtr<RecordingTarget> t(new RecordingTarget);
    t->SetAcceptText(c.acceptText);
    t->SetAcceptFiles(c.acceptFiles);
    t->SetAcceptCols(c.acceptCols);
    t->SetAcceptURLs(c.acceptURLs);
    DWORD e = c.allowed;
    // DragEnter answers S_OK even when refusing; the effect alone carries the decision.
    EXPECT_EQ(t->DragEnter(data.get(), c.keys, POINTL{}, &e), S_OK);
    EXPECT_EQ(e, c.effect) << c.name;
    e = c.allowed;
    // DragOver keeps the decision made from the data object passed to DragEnter.
    t->DragOver(c.keys, POINTL{}, &e);
    EXPECT_EQ(e, c.effect) << c.name;
    // The hook can refuse.
    t->Refuse = true;
    // With the hook refusing, every case drops to no effect.
    e = c.allowed;
    t->DragOver(c.keys, POINTL{}, &e);
    EXPECT_EQ(e, DROPEFFECT_NONE) << c.name;
  }
  // The offered formats are listed whatever is accepted.
  auto data = Offering({{CF_UNICODETEXT, "x"}, {CF_HDROP, "x"}, {url, "x"}});
  TComPtr<RecordingTarget> t(new RecordingTarget);
  DWORD e = DROPEFFECT_COPY;
  t->DragEnter(data.get(), 0, POINTL{}, &e);
  EXPECT_EQ(t->DropFormats(), (TDropFormats{TDropFormat::dfText, TDropFormat::dfFile, TDropFormat::dfURL}));
}

TEST_F(DragDropUnit, EachFormatIsDeliveredOnlyUnderItsOwnSwitch) {
  const UINT rtf = RTFDropFormat(), col = ColumnDropFormat(), url = URLDropFormat();
  // Two wide names, one of them Chinese, for the file cases.
  const std::string files = DropFilesBlock({u"/tmp/a.csv", u"/tmp/中文.txt"}, true);
  struct Case {
    const char* name;
    std::vector<Offer> offered;
    bool acceptText, acceptFiles, acceptCols, rtfSwitch;
    String delivered;
    DWORD effect;
  };
  // With the switch on, rich text replaces the text; an accepted column is delivered alone; a link
  // brings both its text and its address, text first.
  const Case cases[] = {
      // Files and text with text off: the files alone (they used to bring the text along).
      {"files without text", {{CF_UNICODETEXT, Utf16Bytes(u"t")}, {CF_HDROP, files}}, false, true, false, false,
       u"files:/tmp/a.csv|/tmp/中文.txt;", DROPEFFECT_COPY},
      {"text without files", {{CF_UNICODETEXT, Utf16Bytes(u"t")}, {CF_HDROP, files}}, true, false, false, false,
       u"text:t;", DROPEFFECT_COPY},
      {"rich text preferred", {{CF_UNICODETEXT, Utf16Bytes(u"t")}, {rtf, "{\\rtf1 r}"}}, true, true, false, true,
       u"rtf:{\\rtf1 r};", DROPEFFECT_COPY},
      {"rich text off: the text", {{CF_UNICODETEXT, Utf16Bytes(u"t")}, {rtf, "{\\rtf1 r}"}}, true, true, false,
       false, u"text:t;", DROPEFFECT_COPY},
      {"a column alone", {{CF_UNICODETEXT, Utf16Bytes(u"t")}, {col, std::string("\x03\x00\x00\x00", 4)}}, true,
       true, true, false, u"col:3;", DROPEFFECT_COPY},
      // Accepted for its text, the column is not delivered, and nothing else with it.
      {"a column refused", {{CF_UNICODETEXT, Utf16Bytes(u"t")}, {col, std::string("\x03\x00\x00\x00", 4)}}, true,
       true, false, false, u"", DROPEFFECT_NONE},
      {"a link", {{url, "http://x/\0"}, {CF_UNICODETEXT, Utf16Bytes(u"http://x/")}}, true, true, false, false,
       u"text:http://x/;url:http://x/;", DROPEFFECT_COPY},
  };
  for (const Case& c : cases) {
    SetAcceptRTFDrop(c.rtfSwitch);
    auto data = Offering(c.offered);
    TComPtr<RecordingTarget> t(new RecordingTarget);
    t->SetAcceptText(c.acceptText);
    t->SetAcceptFiles(c.acceptFiles);
    t->SetAcceptCols(c.acceptCols);
    DWORD e = DROPEFFECT_COPY;
    // DragEnter runs first so the target has read the offered formats before Drop.
    t->DragEnter(data.get(), 0, POINTL{}, &e);
    e = DROPEFFECT_COPY;
    // Drop answers S_OK even when nothing is delivered; the effect carries the result.
    EXPECT_EQ(t->Drop(data.get(), 0, POINTL{}, &e), S_OK);
    EXPECT_EQ(Join(t->Got), c.delivered) << c.name;
    EXPECT_EQ(e, c.effect) << c.name;
  }
}

TEST_F(DragDropUnit, ForeignDataIsReadWithinItsBlocks) {
  struct Case {
    const char* name;
    std::string block;
    String files;
  };
  std::string noEnd = DropFilesBlock({u"/a"}, true);
  // Removing 4 bytes drops the name's 2-byte terminator and the list's 2-byte one, so reading must
  // stop at the block's end.
  noEnd.resize(noEnd.size() - 4);  // the name's and the list's terminators gone
  std::string odd = DropFilesBlock({u"/a", u"/b"}, true);
  // "/b", its terminator and the list's take 8 bytes; cutting 5 leaves 3, one and a half
  // characters, so only "/a" survives.
  odd.resize(odd.size() - 5);  // "/b" cut to an odd length
  // The offset case keeps 40 bytes of a block whose names start at 4000, so pFiles points outside;
  // 6 bytes cannot hold a header.
  const Case cases[] = {
      {"wide", DropFilesBlock({u"/x/一", u"/y"}, true), u"/x/一|/y"},
      {"8-bit (Big5)", DropFilesBlock({u"/x/中文.txt"}, false), u"/x/中文.txt"},
      {"bit 0 of the offset ignored", DropFilesBlock({u"/a"}, true, sizeof(DROPFILES) + 1), u"/a"},
      {"no terminators", noEnd, u""},
      {"an odd wide length", odd, u"/a"},
      {"offset outside", DropFilesBlock({u"/a"}, true, 4000).substr(0, 40), u""},
      {"too short for a header", std::string(6, '\x01'), u""},
  };
  for (const Case& c : cases) {
    auto data = Offering({{CF_HDROP, c.block}});
    auto* inspect = Create<TEnumFormats>(data.get());
    // ReadFiles returns true exactly when at least one name was read.
    EXPECT_EQ(inspect->ReadFiles(), !c.files.empty()) << c.name;
    String got;
    for (Integer i = 0; i < inspect->Files()->Count(); ++i) got += (i ? u"|" : u"") + inspect->Files()->Strings(i);
    EXPECT_EQ(got, c.files) << c.name;
    inspect->Free();
  }
  // Texts end at their block; failures and other media read as empty.
  auto unterminated = Offering({{CF_UNICODETEXT, std::string("a\0b\0", 4)}, {RTFDropFormat(), "{\\rtf"}});
  auto* inspect = Create<TEnumFormats>(unterminated.get());
  EXPECT_EQ(inspect->Text(), u"ab");
  EXPECT_EQ(inspect->RTF(), u"{\\rtf");
  // With no column format offered, Col reports -1.
  EXPECT_EQ(inspect->Col(), -1);
  inspect->Free();
  auto failing = Offering({{CF_UNICODETEXT, Utf16Bytes(u"x")}});
  // The format is still listed, so HasText holds, but the failing GetData leaves the text empty.
  failing->FailGetData = true;
  inspect = Create<TEnumFormats>(failing.get());
  EXPECT_TRUE(inspect->HasText());
  EXPECT_EQ(inspect->Text(), u"");
  inspect->Free();
  // A text offered on a stream medium is not read.
  auto stream = Offering({{CF_UNICODETEXT, "", TYMED_ISTREAM}});
  inspect = Create<TEnumFormats>(stream.get());
  EXPECT_EQ(inspect->Text(), u"");
  inspect->Free();
  // Without an enumerator nothing is offered, and the drag is refused.
  auto blind = Offering({{CF_UNICODETEXT, Utf16Bytes(u"x")}});
  // With no format enumerator the target sees no formats; DragEnter still answers S_OK but
  // refuses.
  blind->NoEnumerator = true;
  TComPtr<RecordingTarget> t(new RecordingTarget);
  DWORD e = DROPEFFECT_COPY;
  EXPECT_EQ(t->DragEnter(blind.get(), 0, POINTL{}, &e), S_OK);
  EXPECT_EQ(e, DROPEFFECT_NONE);
}

// ---- The drop source ----

class RecordingSource : public TQYRDropSource {
 public:
  // Records hook calls in order, so a case can check both which hooks ran and their order.
  std::vector<std::string> Hooks;

 protected:
  void DragReleased() override { Hooks.push_back("released"); }
  void CurrentEffect(DWORD e) override { Hooks.push_back("effect " + std::to_string(e)); }
  void QueryDrag() override { Hooks.push_back("query"); }
};

TEST_F(DragDropUnit, TheSourceFollowsEscapeAndTheButton) {
  struct Case {
    BOOL escape;
    DWORD keys;
    HRESULT result;
    std::vector<std::string> hooks;
  };
  // Escape cancels even with the button up; a held button continues; a release drops after
  // DragReleased; QueryDrag runs on every call, last.
  const Case cases[] = {{TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL, {"query"}},
                        {FALSE, MK_LBUTTON | MK_SHIFT, S_OK, {"query"}},
                        {FALSE, MK_SHIFT, DRAGDROP_S_DROP, {"released", "query"}},
                        {TRUE, 0, DRAGDROP_S_CANCEL, {"query"}}};
  for (const Case& c : cases) {
    TComPtr<RecordingSource> s(new RecordingSource);
    EXPECT_EQ(s->QueryContinueDrag(c.escape, c.keys), c.result);
    EXPECT_EQ(s->Hooks, c.hooks);
  }
  TComPtr<RecordingSource> s(new RecordingSource);
  // Feedback always leaves the cursors to the system; NoAccept tracks whether the last effect was
  // none, and CurrentEffect sees each effect (0, then copy's 1).
  EXPECT_EQ(s->GiveFeedback(DROPEFFECT_NONE), DRAGDROP_S_USEDEFAULTCURSORS);
  EXPECT_TRUE(s->NoAccept());
  EXPECT_EQ(s->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
  EXPECT_FALSE(s->NoAccept());
  EXPECT_EQ(s->Hooks, (std::vector<std::string>{"effect 0", "effect 1"}));
}

// ---- Drags between windows ----

class DragBetweenWindows : public UiFixture {
 protected:
  // Two forms side by side, at x 0 and x 400; only the right one has a target, with columns
  // accepted.
  void SetUp() override {
    UiFixture::SetUp();
    SetAcceptRTFDrop(false);
    from = newForm(200, 150);
    from->SetBounds(0, 0, 220, 180);
    to = newForm(200, 150);
    to->SetBounds(400, 0, 220, 180);
    show(from);
    show(to);
    target = TComPtr<RecordingTarget>(new RecordingTarget);
    target->SetAcceptCols(true);
    RegisterDragDrop(to->Handle(), target.get());
  }
  // Client point (60,60) of a form, converted to screen coordinates.
  TPoint Over(TForm* f) { return f->ClientToScreen({60, 60}); }
  TForm* from = nullptr;
  TForm* to = nullptr;
  TComPtr<RecordingTarget> target;
};

TEST_F(DragBetweenWindows, TextAndAColumnArriveAndEscapeCancels) {
  struct Case {
    const char* name;
    bool column;
    bool escape;
    HRESULT result;
    DWORD effect;
    String delivered;
  };
  const Case cases[] = {{"text", false, false, DRAGDROP_S_DROP, DROPEFFECT_MOVE, u"text:儲存格文字;"},
                        {"column", true, false, DRAGDROP_S_DROP, DROPEFFECT_MOVE, u"col:4;"},
                        {"escape", false, true, DRAGDROP_S_CANCEL, DROPEFFECT_NONE, u""}};
  for (const Case& c : cases) {
    // The target is shared by all cases, so its record is cleared each time.
    target->Got.clear();
    screenMove(Over(from));
    screenDown(Over(from));
    // The last step either presses Escape or releases over the target, while StartTextDrag or
    // StartColumnDrag is still running.
    whenIdle({[&] { screenMove(Over(to)); }, [&] { screenMove(Over(to)); },
              [&] { c.escape ? key(VK_ESCAPE) : screenUp(Over(to)); }});
    TComPtr<RecordingSource> source(new RecordingSource);
    // Preset to 0xFF so the drag is seen to write the final effect.
    DWORD effect = 0xFF;
    const HRESULT hr = c.column ? StartColumnDrag(source.get(), 4, DROPEFFECT_MOVE | DROPEFFECT_COPY, effect)
                                : StartTextDrag(source.get(), u"儲存格文字", u"", DROPEFFECT_MOVE | DROPEFFECT_COPY, effect);
    EXPECT_EQ(hr, c.result) << c.name;
    EXPECT_EQ(effect, c.effect) << c.name;
    EXPECT_EQ(Join(target->Got), c.delivered) << c.name;
    // After Escape the button is still down, so it is released before the next case starts.
    if (c.escape) screenUp(Over(to));
  }
}

TEST_F(DragBetweenWindows, ADropNowhereReportsCancel) {
  screenMove(Over(from));
  screenDown(Over(from));
  // This point is outside both forms, so no target answers and the drag reports a cancel with no
  // effect.
  const TPoint outside{1000, 600};
  whenIdle({[&] { screenMove(outside); }, [&] { screenUp(outside); }});
  TComPtr<RecordingSource> source(new RecordingSource);
  DWORD effect = 0xFF;
  EXPECT_EQ(StartTextDrag(source.get(), u"x", u"", DROPEFFECT_COPY, effect), DRAGDROP_S_CANCEL);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
}

TEST_F(DragBetweenWindows, OtherProgramsFilesTextLinksAndRichText) {
  // On for this test, so the rich-text case delivers rich text instead of the plain text offered
  // with it.
  SetAcceptRTFDrop(true);
  using K = ui::TExternalDragStep::Kind;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> offered;
    String delivered;
  };
  // A file URI is percent-decoded from UTF-8 into a path and delivered as files; any other URI
  // arrives as text and as an address.
  const Case cases[] = {
      {"a file with a Chinese name", {{"text/uri-list", "file:///home/u/%E5%AE%A2%E6%88%B6.xls\r\n"}},
       u"files:/home/u/客戶.xls;"},
      {"a link", {{"text/uri-list", "https://example.com/\r\n"}},
       u"text:https://example.com/;url:https://example.com/;"},
      {"Chinese text", {{"text/plain;charset=utf-8", "中文文字"}}, u"text:中文文字;"},
      {"rich text", {{"text/rtf", "{\\rtf1 x}"}, {"text/plain", "x"}}, u"rtf:{\\rtf1 x};"},
  };
  for (const Case& c : cases) {
    target->Got.clear();
    const ui::TExternalClipboard data = ui::ExternalDropFormats(c.offered);
    // Enter must accept with some effect, and Drop must then report copy, the only effect offered.
    EXPECT_NE(externalDrag(K::Enter, Over(to), data, DROPEFFECT_COPY), DROPEFFECT_NONE) << c.name;
    EXPECT_EQ(externalDrag(K::Drop, Over(to), data, DROPEFFECT_COPY), DROPEFFECT_COPY) << c.name;
    EXPECT_EQ(Join(target->Got), c.delivered) << c.name;
  }
}

}  // namespace
