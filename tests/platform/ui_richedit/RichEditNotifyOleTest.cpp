// What the rich edit asks and tells: EN_PROTECTED before every kind of
// change to protected text (OnProtectChange, refused without a handler),
// detected links with EN_LINK, and OLE: EM_GETOLEINTERFACE's IRichEditOle
// over the control's pictures and objects, and the calls a recording
// callback receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/RichOle.h"
#include "tests/platform/ui_richedit/RecordingOleCallback.h"
#include "tests/platform/ui_richedit/RichEditFixture.h"

namespace {

using richedittest::TRecordingCallback;

// Records the protection and link notifications the control gets.
class TRecordingEdit : public TRichEdit {
 public:
  using TRichEdit::TRichEdit;
  // Every EN_PROTECTED notification, copied in the order it arrives; the tests clear it before
  // each action they check.
  std::vector<ENPROTECTED> Protected;
  // Every EN_LINK notification, copied in order, so back() is the most recent one.
  std::vector<ENLINK> Links;
  // The result WndProc gives for EN_LINK; the test below expects a click with 1 to leave the
  // selection unmoved, and with 0 to move the caret.
  LRESULT LinkAnswer = 0;
  // Counts WM_CONTEXTMENU messages, so a test can tell whether the control fell back to the
  // ordinary context menu.
  Integer ContextMenus = 0;
  // Notifications from the control come back as CN_NOTIFY, with LParam pointing at the NMHDR.
  // EN_LINK is answered here with LinkAnswer and does not reach the base class; EN_PROTECTED is
  // only copied and still goes on to TRichEdit::WndProc, which gives the control its answer.
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_CONTEXTMENU) ++ContextMenus;
    if (M.Msg == CN_NOTIFY) {
      // Both casts from the header work because NMHDR is the first member of ENPROTECTED and of
      // ENLINK.
      const auto* h = reinterpret_cast<const NMHDR*>(M.LParam);
      if (h->code == EN_PROTECTED) Protected.push_back(*reinterpret_cast<const ENPROTECTED*>(h));
      if (h->code == EN_LINK) {
        Links.push_back(*reinterpret_cast<const ENLINK*>(h));
        M.Result = LinkAnswer;
        return;
      }
    }
    TRichEdit::WndProc(M);
  }
};

// The OnProtectChange target: it records each (Start, End) it is asked about and answers with
// Allow.
struct TProtectHook : TObject {
  bool Allow = false;
  std::vector<std::pair<Integer, Integer>> Asked;
  // The sender argument is not used; only the range and the answer matter to the tests.
  void Ask(TObject*, Integer Start, Integer End, bool& AllowChange) {
    Asked.emplace_back(Start, End);
    AllowChange = Allow;
  }
};

// A 1 x 1 PNG.
constexpr const char* kPng =
    "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d49444154789c63f8cfc0f01f0005"
    "0001ff89993d1d0000000049454e44ae426082";

class RichEditNotifyOleTest : public RichEditFixtureOf<TRecordingEdit> {
 protected:
  // The client point in the middle of a character's line, just right of
  // its left edge.
  TPoint pointOf(Integer pos) {
    POINTL p;
    edit->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), pos);
    // The (2, 4) offset moves the point off the character's top-left corner and into the glyph, so
    // a mouse move there lands on that character and not on its neighbour.
    return {p.x + 2, p.y + 4};
  }
  TComPtr<IRichEditOle> ole() {
    IRichEditOle* o = nullptr;
    // A null out-pointer or a failed message leaves o null, and the returned pointer is then
    // empty.
    EXPECT_TRUE(edit->Perform(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&o)));
    return TComPtr<IRichEditOle>::Adopt(o);
  }
};

TEST_F(RichEditNotifyOleTest, EveryKindOfChangeToProtectedTextAsksFirst) {
  // "abCDef": C and D (positions 2 and 3) are protected.
  const std::string rtf = "{\\rtf1\\ansi ab{\\protect CD}ef}";
  // msg is the message the control must name in ENPROTECTED.msg, and range the chrg it must
  // report. Backspace at 4 removes D, so it reports {3, 4}; Delete at 2 removes C, so {2, 3};
  // typing with the caret at 3, between C and D, reports the empty range {3, 3}.
  struct Case {
    const char* what;
    UINT msg;
    std::function<void()> act;
    CHARRANGE range;
  };
  const std::vector<Case> cases = {
      {"typing", WM_CHAR, [&] { select(3, 3); type(u"x"); }, {3, 3}},
      {"Backspace", WM_CHAR, [&] { select(4, 4); key(VK_BACK); }, {3, 4}},
      {"Delete", WM_KEYDOWN, [&] { select(2, 2); key(VK_DELETE); }, {2, 3}},
      {"a paste", WM_PASTE, [&] { Clipboard()->SetAsText(u"p"); select(1, 3); key('V', {ssCtrl}); }, {1, 3}},
      {"a cut", WM_CUT, [&] { select(2, 4); key('X', {ssCtrl}); }, {2, 4}},
      {"EM_REPLACESEL", EM_REPLACESEL,
       [&] { select(0, 3); edit->Perform(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"r")); }, {0, 3}},
      {"WM_SETTEXT", WM_SETTEXT, [&] { edit->SetText(u"new"); }, {0, 6}},
      {"a stream", EM_STREAMIN, [&] { streamIn("streamed", SF_TEXT); }, {0, 6}},
      {"a format", EM_SETCHARFORMAT, [&] { select(3, 5); edit->SelAttributes()->SetStyle({TFontStyle::fsBold}); }, {3, 5}},
  };
  TProtectHook hook;
  // There are three runs of all nine cases: no handler, a handler that refuses, and a handler that
  // allows. The pairing of no handler with allow is skipped, because without a handler a change is
  // always refused.
  for (const bool handler : {false, true}) {
    edit->OnProtectChange = handler ? TRichEditProtectChange(&hook, &TProtectHook::Ask) : TRichEditProtectChange();
    for (const bool allow : {false, true}) {
      if (allow && !handler) continue;
      hook.Allow = allow;
      for (const Case& c : cases) {
        // Each case starts again from the same "abCDef", so one case's change cannot affect the
        // next.
        load(rtf);
        edit->Protected.clear();
        hook.Asked.clear();
        const String text = edit->Text();
        c.act();
        // Each action must ask exactly once, whether or not the change then happens.
        ASSERT_EQ(edit->Protected.size(), 1u) << c.what;
        EXPECT_EQ(edit->Protected[0].msg, c.msg) << c.what;
        EXPECT_EQ(edit->Protected[0].chrg.cpMin, c.range.cpMin) << c.what;
        EXPECT_EQ(edit->Protected[0].chrg.cpMax, c.range.cpMax) << c.what;
        if (handler) {
          EXPECT_EQ(hook.Asked, (std::vector<std::pair<Integer, Integer>>{{c.range.cpMin, c.range.cpMax}})) << c.what;
        }
        // Text alone would miss the bold case, which changes no character, so a change that left
        // something to undo also counts as a change.
        const bool changed = edit->Text() != text || edit->Perform(EM_CANUNDO, 0, 0);
        EXPECT_EQ(changed, allow) << c.what << (handler ? " with a handler" : " without a handler");
      }
    }
  }
  // Changes beside protected text ask nothing; undoing one that touches it asks.
  load(rtf);
  edit->Protected.clear();
  // Position 6 is past "ef", so the new "z" does not touch C or D.
  select(6, 6);
  type(u"z");
  EXPECT_EQ(edit->Text(), u"abCDefz");
  EXPECT_TRUE(edit->Protected.empty());
  hook.Allow = true;
  edit->OnProtectChange = TRichEditProtectChange(&hook, &TProtectHook::Ask);
  select(1, 3);
  // Replacing "bC" (1..3) with "-" is allowed by the hook, which leaves "a-Defz".
  edit->Perform(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"-"));
  EXPECT_EQ(edit->Text(), u"a-Defz");
  hook.Allow = false;
  edit->Protected.clear();
  // Undoing would put the protected C back, so it asks through EN_PROTECTED. The hook now refuses,
  // so EM_UNDO reports failure and the text stays as it was.
  EXPECT_FALSE(edit->Perform(EM_UNDO, 0, 0)) << "the undo would bring protected text back";
  EXPECT_EQ(edit->Text(), u"a-Defz");
  ASSERT_EQ(edit->Protected.size(), 1u);
  EXPECT_EQ(edit->Protected[0].msg, static_cast<UINT>(EM_UNDO));
}

TEST_F(RichEditNotifyOleTest, LinksAreFoundInChineseAndLatinTextAndTellTheParent) {
  struct Case {
    const char16_t* text;
    std::vector<std::pair<Integer, Integer>> links;
  };
  const Case cases[] = {
      {u"see http://example.com/a?b=1. next", {{4, 28}}},
      {u"網址：https://例子.tw/頁面。謝謝", {{3, 19}}},
      {u"(www.Example.com) and \"ftp://f.org/x\"", {{1, 16}, {23, 36}}},
      {u"mailto:a@b.c, file:///tmp/x!", {{0, 12}, {14, 27}}},
      {u"xhttp://no http: 中文", {}},
  };
  edit->Perform(EM_AUTOURLDETECT, TRUE, 0);
  EXPECT_TRUE(edit->Perform(EM_GETAUTOURLDETECT, 0, 0));
  // Without ENM_LINK in the event mask, no EN_LINK is sent, even with detection on.
  edit->Perform(EM_SETEVENTMASK, 0, edit->Perform(EM_GETEVENTMASK, 0, 0) | ENM_LINK);
  for (const Case& c : cases) {
    edit->SetText(c.text);
    const String text = c.text;
    // Over every character: a link's range, or nothing.
    for (Integer pos = 0; pos < static_cast<Integer>(text.size()); ++pos) {
      edit->Links.clear();
      mouseMove(edit, pointOf(pos));
      // want is the link that covers pos, or {-1, -1} when pos is outside every link.
      std::pair<Integer, Integer> want{-1, -1};
      for (const auto& l : c.links)
        if (l.first <= pos && pos < l.second) want = l;
      std::pair<Integer, Integer> got{-1, -1};
      if (!edit->Links.empty()) got = {edit->Links.back().chrg.cpMin, edit->Links.back().chrg.cpMax};
      EXPECT_EQ(got, want) << "at " << pos << " of case " << (&c - cases);
      if (!edit->Links.empty()) {
        // Hovering reports the mouse message that caused the notification.
        EXPECT_EQ(edit->Links.back().msg, static_cast<UINT>(WM_MOUSEMOVE));
      }
    }
  }
  // A press the parent takes goes no further; links are no formatting.
  edit->SetText(u"go www.a.tw now");
  select(0, 0);
  edit->LinkAnswer = 1;
  clickAt(edit, pointOf(5));
  EXPECT_EQ(edit->SelStart(), 0) << "the parent took the press";
  edit->LinkAnswer = 0;
  // Time moves on between the two clicks, so the second one is not taken together with the first.
  advance(1000);
  clickAt(edit, pointOf(5));
  EXPECT_EQ(edit->SelStart(), 5);
  TMemoryStream s;
  edit->Lines()->SaveToStream(&s);
  std::string rtf(static_cast<std::size_t>(s.Size()), '\0');
  s.SetPosition(0);
  s.ReadBuffer(rtf.data(), static_cast<Integer>(rtf.size()));
  // A detected link must not be written out as underlined text in the saved RTF.
  EXPECT_EQ(rtf.find("\\ul"), std::string::npos) << rtf;
  // Off: nothing is a link.
  edit->Perform(EM_AUTOURLDETECT, FALSE, 0);
  edit->Links.clear();
  mouseMove(edit, pointOf(5));
  EXPECT_TRUE(edit->Links.empty());
}

TEST_F(RichEditNotifyOleTest, InALongDocumentTheLinksFollowWhatKeysAndPastesChange) {
  // 400 paragraphs, each with a link of its own; what they hold is kept
  // here too, to tell where each link must be.
  std::vector<String> paras;
  for (int i = 0; i < 400; ++i) paras.push_back(u"第" + IntToStr(i) + u"段 見 www.site" + IntToStr(i) + u".tw 謝謝");
  String text;
  for (const String& p : paras) text += p + u"\r\n";
  // Dropping the last CRLF leaves the text ending in paragraph 399, with no empty paragraph after
  // it.
  edit->SetText(text.substr(0, text.size() - 2));
  edit->Perform(EM_AUTOURLDETECT, TRUE, 0);
  edit->Perform(EM_SETEVENTMASK, 0, edit->Perform(EM_GETEVENTMASK, 0, 0) | ENM_LINK);
  const auto start = [&](std::size_t Para) {
    Integer at = 0;
    // The control counts each paragraph break as one character, even though SetText was given
    // CRLF. So start(2) is len(p0) + 1 + len(p1) + 1.
    for (std::size_t i = 0; i < Para; ++i) at += static_cast<Integer>(paras[i].size()) + 1;
    return at;
  };
  // Where Needle stands in a paragraph, as the control counts.
  const auto range = [&](std::size_t Para, const String& Needle) {
    // Needle must be in the paragraph; find's npos would give a meaningless position.
    const Integer at = start(Para) + static_cast<Integer>(paras[Para].find(Needle));
    return std::make_pair(at, at + static_cast<Integer>(Needle.size()));
  };
  // The link the mouse finds over a position, scrolled into view first.
  const auto linkAt = [&](Integer Pos) {
    // The caret is moved there and scrolled into view first, so pointOf gives a point inside the
    // visible client area. pump lets the scroll take effect before the mouse moves.
    select(Pos, Pos);
    edit->Perform(EM_SCROLLCARET, 0, 0);
    pump();
    edit->Links.clear();
    mouseMove(edit, pointOf(Pos));
    return edit->Links.empty() ? std::make_pair(-1, -1)
                               : std::make_pair(edit->Links.back().chrg.cpMin, edit->Links.back().chrg.cpMax);
  };
  const auto site = [](int I) { return u"www.site" + IntToStr(I) + u".tw"; };
  const auto expectUnchangedAround = [&](const char* When) {
    // The sample lies on either side of the paragraphs edited below (150, 200, 210, 300) and at
    // both ends, so a change that spreads shows up here.
    for (int i : {0, 150, 199, 201, 209, 211, 300, 399}) {
      const auto want = range(static_cast<std::size_t>(i), site(i));
      EXPECT_EQ(linkAt(want.first + 3), want) << When << ": paragraph " << i;
    }
  };
  expectUnchangedAround("loaded");

  // A link typed in the middle of paragraph 200.
  select(range(200, u"見").first, range(200, u"見").first);
  type(u"http://new.tw ");
  // Each edit is copied into paras, so start and range go on matching the control's positions.
  paras[200].insert(paras[200].find(u"見"), u"http://new.tw ");
  EXPECT_EQ(linkAt(range(200, u"http://new.tw").first + 2), range(200, u"http://new.tw"));
  EXPECT_EQ(linkAt(range(200, site(200)).first + 2), range(200, site(200)));
  // A letter before a link in paragraph 210 breaks it.
  select(range(210, site(210)).first, range(210, site(210)).first);
  type(u"x");
  paras[210].insert(paras[210].find(site(210)), u"x");
  EXPECT_EQ(linkAt(range(210, site(210)).first + 2), std::make_pair(-1, -1));
  // Backspace mends it.
  select(range(210, site(210)).first, range(210, site(210)).first);
  key(VK_BACK);
  // find(u"x" + site) lands on the x itself, which is the one character erased.
  paras[210].erase(paras[210].find(u"x" + site(210)), 1);
  EXPECT_EQ(linkAt(range(210, site(210)).first + 2), range(210, site(210)));
  expectUnchangedAround("typed");

  // Enter splits paragraph 150 in the middle of its link; a paste brings
  // two paragraphs with links into paragraph 300.
  const Integer split = range(150, site(150)).first + 4;
  select(split, split);
  key(VK_RETURN);
  const std::size_t cut = paras[150].find(site(150)) + 4;
  // After the split every later paragraph index goes up by one, so the old paragraph 300 is now
  // 301.
  paras.insert(paras.begin() + 151, paras[150].substr(cut));
  paras[150].resize(cut);
  EXPECT_EQ(linkAt(range(150, u"www.").first + 1), std::make_pair(-1, -1)) << "a link's start alone";
  EXPECT_EQ(linkAt(start(151) + 1), std::make_pair(-1, -1)) << "the rest of the link, alone";
  // The paste starts at the old paragraph 300. Its first line becomes a paragraph of its own, and
  // its second line, with no break after it, goes in front of the old paragraph's text.
  Clipboard()->SetAsText(u"貼上 ftp://paste.tw/x\r\n第二段 www.two.tw ");
  select(start(301), start(301));
  key('V', {ssCtrl});
  // The old paragraph gets its prefix first, and the new paragraph then goes before it, which
  // pushes it to 302.
  paras[301] = u"第二段 www.two.tw " + paras[301];
  paras.insert(paras.begin() + 301, u"貼上 ftp://paste.tw/x");
  EXPECT_EQ(linkAt(range(301, u"ftp://paste.tw/x").first + 1), range(301, u"ftp://paste.tw/x"));
  EXPECT_EQ(linkAt(range(302, u"www.two.tw").first + 1), range(302, u"www.two.tw"));
  for (int i : {0, 149, 200, 301, 399}) {
    // Original indexes move by one if past 150 (the split) and by another if at 301 or later (the
    // paste). So 200 becomes 201, 301 becomes 303, and 399 becomes 401.
    const std::size_t para = static_cast<std::size_t>(i) + (i > 150) + (i >= 301);
    const auto want = range(para, site(i));
    EXPECT_EQ(linkAt(want.first + 3), want) << "after the Enter and the paste: paragraph " << i;
  }
}

TEST_F(RichEditNotifyOleTest, TheOleInterfaceAnswersForTheControlsPicturesAndObjects) {
  // The text is "a", a picture at cp 1, "b", an object at cp 3, and "c". A picwgoal of 720 twips
  // is half an inch, or 1270 hundredths of a millimetre; an objw of 1440 is one inch, or 2540.
  load(std::string("{\\rtf1 a{\\pict\\pngblip\\picw1\\pich1\\picwgoal720\\pichgoal360 ") + kPng +
       "}b{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw1440\\objh720{\\*\\objdata 0102}}c}");
  TComPtr<IRichEditOle> o = ole();
  ASSERT_TRUE(o);
  EXPECT_EQ(o->GetObjectCount(), 2);
  EXPECT_EQ(o->GetLinkCount(), 0);
  struct Case {
    LONG index;
    Integer selMin, selMax, cp;  // cp -1: no object
    const char16_t* type;
    LONG width;  // 0.01 mm
  };
  // REO_IOB_SELECTION answers the object when the selection is exactly that object (3..4), and
  // E_INVALIDARG when the selection is text (0..1). Index 2 is past the two objects.
  const Case cases[] = {
      {0, 0, 0, 1, u"Picture (PNG)", 1270},
      {1, 0, 0, 3, u"Paint.Picture", 2540},
      {REO_IOB_SELECTION, 3, 4, 3, u"Paint.Picture", 2540},
      {REO_IOB_SELECTION, 0, 1, -1, nullptr, 0},
      {2, 0, 0, -1, nullptr, 0},
  };
  for (const Case& c : cases) {
    select(c.selMin, c.selMax);
    REOBJECT reo;
    // With REO_GETOBJ_POLEOBJ the object's IOleObject is returned with a reference, which the loop
    // releases at its end.
    const HRESULT hr = o->GetObject(c.index, &reo, REO_GETOBJ_POLEOBJ);
    if (c.cp < 0) {
      EXPECT_EQ(hr, E_INVALIDARG) << c.index;
      continue;
    }
    ASSERT_EQ(hr, S_OK) << c.index;
    EXPECT_EQ(reo.cp, c.cp);
    EXPECT_EQ(reo.sizel.cx, c.width);
    EXPECT_EQ(reo.dvaspect, DVASPECT_CONTENT);
    ASSERT_NE(reo.poleobj, nullptr);
    LPOLESTR type = nullptr;
    ASSERT_EQ(reo.poleobj->GetUserType(USERCLASSTYPE_FULL, &type), S_OK);
    EXPECT_EQ(String(type), String(c.type));
    // GetUserType gives back a string from the COM task allocator, so it is freed with
    // CoTaskMemFree.
    CoTaskMemFree(type);
    reo.poleobj->Release();
  }
  REOBJECT at;
  at.cp = 1;
  // REO_IOB_USE_CP finds the object by at.cp; cp 1 is the picture.
  EXPECT_EQ(o->GetObject(REO_IOB_USE_CP, &at, REO_GETOBJ_NO_INTERFACES), S_OK);
  EXPECT_EQ(o->SetDvaspect(0, DVASPECT_ICON), S_OK);
  EXPECT_EQ(o->GetObject(0, &at, REO_GETOBJ_NO_INTERFACES), S_OK);
  EXPECT_EQ(at.dvaspect, DVASPECT_ICON);
  REOBJECT wrongSize;
  wrongSize.cbStruct = 4;
  // A cbStruct too small for REOBJECT is rejected before anything is written.
  EXPECT_EQ(o->GetObject(0, &wrongSize, 0), E_INVALIDARG);
  EXPECT_EQ(o->InPlaceDeactivate(), S_OK);
  EXPECT_EQ(o->ConvertObject(0, CLSID_NULL, nullptr), E_NOTIMPL);
  // With no place to write the interface, the message returns 0.
  EXPECT_FALSE(edit->Perform(EM_GETOLEINTERFACE, 0, 0)) << "nowhere to put it";
  // The object character is selected as an object.
  select(1, 2);
  EXPECT_EQ(edit->Perform(EM_SELECTIONTYPE, 0, 0), SEL_OBJECT);
}

TEST_F(RichEditNotifyOleTest, TheCallbackIsAskedAroundObjectsPastesAndMenus) {
  // The interface pointer is passed as IRichEditOleCallback* in LPARAM, so the control sees that
  // interface and not the recorder's own class.
  TComPtr<TRecordingCallback> cb(new TRecordingCallback);
  EXPECT_TRUE(edit->Perform(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(static_cast<IRichEditOleCallback*>(cb.get()))));
  const std::string twoPictures = std::string("{\\rtf1 a{\\pict\\pngblip ") + kPng + "}b{\\pict\\pngblip " + kPng + "1}c}";
  streamIn(twoPictures, SF_RTF);
  // One storage is asked for per picture read, in the order they are read.
  EXPECT_EQ(cb->Calls, (std::vector<std::string>{"GetNewStorage", "GetNewStorage"})) << "a storage for each object read";
  cb->Calls.clear();
  select(0, 2);
  // Deleting 0..2 removes "a" and the first picture, and the callback hears about that one object.
  key(VK_DELETE);
  EXPECT_EQ(edit->Text(), u"bc");
  EXPECT_EQ(cb->Calls, (std::vector<std::string>{"DeleteObject"}));
  // Inserting a static object asks first.
  cb->Calls.clear();
  TStaticObjectData data;
  data.Kind = TStaticObjectKind::Png;
  TComPtr<IOleObject> object = TComPtr<IOleObject>::Adopt(CreateStaticOleObject(data));
  REOBJECT reo;
  // REO_CP_SELECTION puts the object at the selection, here the caret at 1. Its size is 2540
  // hundredths of a millimetre, one inch, each way.
  reo.cp = REO_CP_SELECTION;
  reo.poleobj = object.get();
  reo.sizel = SIZEL{2540, 2540};
  select(1, 1);
  EXPECT_EQ(ole()->InsertObject(&reo), S_OK);
  EXPECT_EQ(cb->Calls, (std::vector<std::string>{"QueryInsertObject 1"}));
  // Two objects: the remaining picture and the new one.
  EXPECT_EQ(ole()->GetObjectCount(), 2);
  select(1, 2);
  EXPECT_EQ(edit->Perform(EM_SELECTIONTYPE, 0, 0), SEL_OBJECT);
  // A paste asks QueryAcceptData; refusing RTF pastes the text.
  cb->Calls.clear();
  select(0, 1);
  Clipboard()->SetAsText(u"t");  // the copy below puts RTF beside it
  // Copying the "b" at 0..1 puts the control's own formats on the clipboard.
  edit->Perform(WM_COPY, 0, 0);
  select(0, 0);
  cb->AcceptData = E_FAIL;
  key('V', {ssCtrl});
  // With the RTF refused, the paste falls back to text and puts a second "b" in front.
  EXPECT_EQ(cb->Calls, (std::vector<std::string>{"QueryAcceptData 1 0 1"}));
  EXPECT_EQ(edit->Text().substr(0, 2), u"bb");
  cb->AcceptData = S_OK;
  cb->Calls.clear();
  edit->Perform(EM_CANPASTE, 0, 0);
  // EM_CANPASTE only asks whether a paste would be accepted; the last field in the record tells it
  // apart from a real paste.
  EXPECT_EQ(cb->Calls, (std::vector<std::string>{"QueryAcceptData 1 0 0"})) << "asked without really";
  // A right-button release asks for a menu and sends no WM_CONTEXTMENU;
  // the menu it returns is shown.
  cb->Calls.clear();
  edit->ContextMenus = 0;
  select(0, 0);
  clickAt(edit, {5, 5}, {}, TMouseButton::mbRight);
  EXPECT_EQ(cb->Calls, (std::vector<std::string>{"GetContextMenu 0"}));
  // With a callback set, the right-button release goes to GetContextMenu, and no WM_CONTEXTMENU
  // reaches WndProc.
  EXPECT_EQ(edit->ContextMenus, 0);
  cb->Menu = CreatePopupMenu();
  AppendMenuW(cb->Menu, MF_STRING, 1, u"Item");
  bool shown = false;
  // The menu runs its own message loop. The idle step records that the menu is up and presses
  // Escape to close it, which lets clickAt return.
  whenIdle({[&] {
    shown = true;
    key(VK_ESCAPE);
  }});
  clickAt(edit, {5, 5}, {}, TMouseButton::mbRight);
  EXPECT_TRUE(shown) << "the callback's menu is tracked";
  cb->Menu = 0;
  // Without a callback, WM_CONTEXTMENU as usual.
  edit->Perform(EM_SETOLECALLBACK, 0, 0);
  cb->Calls.clear();
  clickAt(edit, {5, 5}, {}, TMouseButton::mbRight);
  EXPECT_TRUE(cb->Calls.empty());
  EXPECT_EQ(edit->ContextMenus, 1);
}

}  // namespace
