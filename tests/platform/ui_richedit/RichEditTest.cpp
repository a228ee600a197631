// TRichEdit: loading rich or plain text, the text and selection with and
// without a window, the selection's format, size requests, formatting
// ranges onto DCs of different resolutions, and painting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Streams.h"
#include "platform/core/System.h"
#include "platform/graphics/GdiText.h"
#include "platform/ui/ComCtrls.h"
#include "tests/support_ui/UiFixture.h"

namespace {

constexpr const char* kFormatted = R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;})"
                                   R"(\f0\fs20\b\cf1 ab\b0\cf0\f1\fs40 cd\par ef})";

const String kChinese =
    u"這是一個測試，看看文字（中文）怎麼換行。「引號」也要對。繁體中文的句子要在格子裡換行，不能切開。";

class RichEditTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    form = newForm(400, 300);
  }

  TRichEdit* make(Integer w = 200, Integer h = 100) {
    auto* r = new TRichEdit(form);
    r->SetParent(form);
    r->SetBounds(10, 10, w, h);
    return r;
  }

  static void load(TRichEdit* r, std::string_view bytes) {
    TMemoryStream s;
    if (!bytes.empty()) s.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    s.SetPosition(0);
    r->Lines()->LoadFromStream(&s);
  }

  static CHARFORMAT2W selFormat(TRichEdit* r) {
    CHARFORMAT2W cf;
    r->Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf;
  }

  static void select(TRichEdit* r, Integer start, Integer length) {
    r->SetSelStart(start);
    r->SetSelLength(length);
  }

  TForm* form = nullptr;
};

// Both ways of running every check: the control without a window, and
// with one.
const bool kWindowed[] = {false, true};

TEST_F(RichEditTest, LinesLoadRichTextWhenItStartsSoElsePlainText) {
  struct Case {
    const char* name;
    std::string bytes;
    String text;
  };
  const Case cases[] = {
      {"rich", kFormatted, u"abcd\r\nef"},
      {"rich after blanks", std::string(" \r\n") + kFormatted, u"abcd\r\nef"},
      {"Big5 rich text", "{\\rtf1{\\fonttbl{\\f0\\fcharset136 M;}}\\f0 \\'a4\\'a4\\'a4\\'e5}", u"中文"},
      {"plain UTF-8", "\xe4\xb8\xad\xe6\x96\x87\r\n{\\rtf1 not rich}", u"中文\r\n{\\rtf1 not rich}"},
      {"plain with LF", "one\ntwo", u"one\r\ntwo"},
      {"empty", "", u""},
  };
  for (bool windowed : kWindowed) {
    TRichEdit* r = make();
    if (windowed) r->HandleNeeded();
    for (const Case& c : cases) {
      load(r, c.bytes);
      EXPECT_EQ(r->Text(), c.text) << c.name << (windowed ? " with a window" : " without a window");
      EXPECT_EQ(r->HandleAllocated(), windowed);
    }
    // A text set as a whole is read the same way.
    r->SetText(u"  {\\rtf1 {\\b 中}文}");
    EXPECT_EQ(r->Text(), u"中文");
    select(r, 0, 1);
    EXPECT_TRUE(r->SelAttributes()->Style().Contains(TFontStyle::fsBold));
    r->Lines()->SetText(u"x\ry");
    EXPECT_EQ(r->Lines()->Count(), 2);
    EXPECT_EQ(r->Lines()->Strings(1), u"y");
    r->Clear();
    EXPECT_EQ(r->Text(), u"");
    EXPECT_EQ(r->Lines()->Count(), 0);
    r->Free();
  }
}

TEST_F(RichEditTest, TextSeparatesParagraphsWithCrLf) {
  for (bool windowed : kWindowed) {
    TRichEdit* r = make();
    if (windowed) r->HandleNeeded();
    load(r, R"({\rtf1 one\par two\line three\par four})");
    EXPECT_EQ(r->Text(), u"one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(r->Perform(WM_GETTEXTLENGTH, 0, 0), 21);
    Char buf[6] = {u'#', u'#', u'#', u'#', u'#', u'#'};
    EXPECT_EQ(r->Perform(WM_GETTEXT, 6, reinterpret_cast<LPARAM>(buf)), 5);
    EXPECT_EQ(String(buf), u"one\r\n");
    EXPECT_EQ(r->Lines()->Count(), 3) << "the line break stays inside its paragraph";
    EXPECT_EQ(r->Lines()->Strings(1), u"two\r\nthree");
    r->Lines()->Add(u"five");
    EXPECT_EQ(r->Text(), u"one\r\ntwo\r\nthree\r\nfour\r\nfive");
    r->Lines()->Delete(0);
    EXPECT_EQ(r->Text(), u"two\r\nthree\r\nfour\r\nfive");
    r->Free();
  }
}

TEST_F(RichEditTest, SelectionCountsAParagraphBreakAsOneCharacter) {
  struct Case {
    Integer start, length;
    Integer gotStart, gotLength;
  };
  // "ab" break "cd": five characters.
  const Case cases[] = {
      {3, 0, 3, 0}, {1, 3, 1, 3}, {3, -1, 3, 2}, {0, -1, 0, 5}, {2, 99, 2, 3}, {99, 0, 5, 0}, {-4, 2, 0, 2},
  };
  for (bool windowed : kWindowed) {
    TRichEdit* r = make();
    if (windowed) r->HandleNeeded();
    r->SetText(u"ab\r\ncd");
    for (const Case& c : cases) {
      select(r, c.start, c.length);
      EXPECT_EQ(r->SelStart(), c.gotStart) << c.start << "," << c.length << (windowed ? " windowed" : "");
      EXPECT_EQ(r->SelLength(), c.gotLength) << c.start << "," << c.length << (windowed ? " windowed" : "");
    }
    CHARRANGE all{0, -1};
    r->Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    CHARRANGE got;
    r->Perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.cpMin, 0);
    EXPECT_EQ(got.cpMax, 5);
    r->Free();
  }
}

TEST_F(RichEditTest, SelAttributesReportTheSelectionOrWhatTypingWouldGet) {
  struct Case {
    Integer start, length;
    const char16_t* name;
    Integer size;
    bool bold;
    TColor color;
  };
  // "ab" bold red Arial 10, "cd" Courier New 20, then a paragraph "ef".
  const Case cases[] = {
      {0, 0, u"Arial", 10, true, static_cast<TColor>(RGB(255, 0, 0))},  // the first character
      {0, 2, u"Arial", 10, true, static_cast<TColor>(RGB(255, 0, 0))},  // the range
      {2, 0, u"Arial", 10, true, static_cast<TColor>(RGB(255, 0, 0))},  // the character before
      {3, 0, u"Courier New", 20, false, clWindowText},                  // inside "cd"
      {5, 0, u"Courier New", 20, false, clWindowText},                  // a paragraph's start: its first
      {2, 2, u"Courier New", 20, false, clWindowText},
  };
  for (bool windowed : kWindowed) {
    TRichEdit* r = make();
    if (windowed) r->HandleNeeded();
    load(r, kFormatted);
    TTextAttributes* a = r->SelAttributes();
    for (const Case& c : cases) {
      select(r, c.start, c.length);
      EXPECT_EQ(a->Name(), c.name) << c.start << "," << c.length;
      EXPECT_EQ(a->Size(), c.size) << c.start << "," << c.length;
      EXPECT_EQ(a->Style().Contains(TFontStyle::fsBold), c.bold) << c.start << "," << c.length;
      EXPECT_EQ(a->Color(), c.color) << c.start << "," << c.length;
    }
    // A mixed range reports which properties it shares.
    select(r, 1, 2);
    const DWORD mask = selFormat(r).dwMask;
    EXPECT_FALSE(mask & (CFM_BOLD | CFM_FACE | CFM_SIZE | CFM_COLOR));
    EXPECT_TRUE(mask & CFM_ITALIC);
    // Setting changes only what the mask names, the paragraph break
    // included.
    select(r, 1, 4);
    a->SetStyle({TFontStyle::fsItalic});
    a->SetColor(clBlue);
    EXPECT_EQ(r->Text(), u"abcd\r\nef");
    for (Integer at : {1, 2, 3, 4}) {
      select(r, at, 1);
      EXPECT_EQ(a->Style(), TFontStyles{TFontStyle::fsItalic}) << at;
      EXPECT_EQ(a->Color(), clBlue) << at;
    }
    select(r, 3, 1);
    EXPECT_EQ(a->Name(), u"Courier New") << "the face was not named";
    select(r, 0, 1);
    EXPECT_TRUE(a->Style().Contains(TFontStyle::fsBold)) << "outside the range";
    select(r, 5, 1);
    EXPECT_EQ(a->Color(), clWindowText) << "outside the range";
    // An empty selection keeps a new format for typing there until it moves.
    select(r, 4, 0);
    a->SetSize(30);
    a->SetName(u"Tahoma");
    EXPECT_EQ(a->Size(), 30);
    EXPECT_EQ(a->Name(), u"Tahoma");
    select(r, 3, 1);
    EXPECT_EQ(a->Size(), 20) << "no text changed";
    select(r, 4, 0);
    EXPECT_EQ(a->Size(), 20) << "the selection moved";
    r->Free();
  }
}

// A control left in the platform's default font (a Windows face name this
// system only maps) starts its documents in the family that name is drawn
// with, so what it shows, offers and saves is a face the system has; a face
// the program chose stays as chosen.
TEST_F(RichEditTest, ANewDocumentInTheDefaultFontNamesAFaceThisSystemHas) {
  const String platformDefault = std::make_unique<TFont>()->Name();
  const String drawn = ResolveFontFamily(platformDefault);
  ASSERT_NE(drawn, platformDefault) << "the default face is one the system maps";
  ASSERT_EQ(ResolveFontFamily(drawn), drawn) << "and what it maps to is installed";
  struct Case {
    const char* name;
    const char16_t* chosen;  // nullptr: the font left as it came
    String want;
  };
  const Case cases[] = {
      {"the default font", nullptr, drawn},
      {"a face the program chose", u"Arial", u"Arial"},
      {"an installed family chosen", u"DejaVu Serif", u"DejaVu Serif"},
  };
  for (const Case& c : cases) {
    for (bool windowed : {false, true}) {
      TRichEdit* r = make();
      if (c.chosen) r->Font()->SetName(c.chosen);
      if (windowed) r->HandleNeeded();
      EXPECT_EQ(r->DefAttributes()->Name(), c.want) << c.name;
      EXPECT_EQ(r->DefAttributes()->Size(), 8) << c.name;
      r->SetSelStart(0);
      r->SetSelText(u"新文件 new text");
      r->SetSelStart(2);
      EXPECT_EQ(r->SelAttributes()->Name(), c.want) << c.name << ": typed text";
      TMemoryStream s;
      r->Lines()->SaveToStream(&s);
      const std::string rtf(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
      EXPECT_NE(rtf.find(" " + StringToUtf8(c.want) + ";"), std::string::npos) << c.name << ": " << rtf;
      r->Free();
    }
  }
}

// Loading the text the control holds again reads nothing, yet the result
// is always the text as written: formats set since, or a new font for
// plain text, do not survive a reload, and the selection goes to the start.
TEST_F(RichEditTest, LoadingTheSameTextAgainGivesItAsWritten) {
  for (bool windowed : kWindowed) {
    TRichEdit* r = make();
    if (windowed) r->HandleNeeded();
    TTextAttributes* a = r->SelAttributes();
    const String rich = u"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 ab\\cf0 cd}";
    r->SetText(rich);
    select(r, 0, 4);
    a->SetColor(clBlue);
    r->Lines()->SetText(rich);  // as a grid loads its cells
    EXPECT_EQ(r->SelStart(), 0);
    EXPECT_EQ(r->SelLength(), 0);
    select(r, 0, 1);
    EXPECT_EQ(a->Color(), static_cast<TColor>(RGB(255, 0, 0))) << windowed;
    select(r, 3, 1);
    EXPECT_EQ(a->Color(), clWindowText) << windowed;
    r->SetText(rich);
    select(r, 1, 2);
    r->SetText(rich);
    EXPECT_EQ(r->SelStart(), 0) << "the same text again still selects its start";
    // Plain text takes the control's font, also when only the font changed.
    r->SetText(u"plain");
    r->Font()->SetName(u"Courier New");
    r->Lines()->SetText(u"plain");
    select(r, 0, 1);
    EXPECT_EQ(a->Name(), u"Courier New") << windowed;
    r->Free();
  }
}

TEST_F(RichEditTest, TheDocumentOutlivesTheWindow) {
  TRichEdit* r = make();
  load(r, kFormatted);  // before any window
  select(r, 1, 2);
  r->HandleNeeded();
  auto check = [&](const char* when) {
    EXPECT_EQ(r->Text(), u"abcd\r\nef") << when;
    EXPECT_EQ(r->SelStart(), 1) << when;
    EXPECT_EQ(r->SelLength(), 2) << when;
    select(r, 0, 1);
    EXPECT_TRUE(r->SelAttributes()->Style().Contains(TFontStyle::fsBold)) << when;
    EXPECT_EQ(r->SelAttributes()->Name(), u"Arial") << when;
    select(r, 1, 2);
  };
  check("a window made");
  const HWND first = r->Handle();
  r->RecreateWnd();
  pump();
  EXPECT_NE(r->Handle(), first);
  check("the window made again");
  r->SetWordWrap(false);
  pump();
  check("word wrap switched");
  r->SetParent(nullptr);  // takes the window down
  EXPECT_FALSE(r->HandleAllocated());
  check("the window gone");
}

TEST_F(RichEditTest, SizeRequestsGoToOnResizeRequestWhenAsked) {
  struct Hook : TObject {
    std::vector<TRect> Got;
    void Resize(TObject*, TRect R) { Got.push_back(R); }
  };
  for (bool windowed : kWindowed) {
    Hook hook;
    TRichEdit* r = make(200, 100);
    r->SetBorderStyle(TBorderStyle::bsNone);  // the client area is the bounds, window or not
    r->OnResizeRequest = TRichEditResizeEvent(&hook, &Hook::Resize);
    if (windowed) show(form);
    // A window made adds size requests and protection to the mask.
    const auto mask = static_cast<DWORD>(r->Perform(EM_GETEVENTMASK, 0, 0));
    const DWORD added = ENM_REQUESTRESIZE | ENM_PROTECTED;
    EXPECT_EQ(mask & (added | ENM_CHANGE | ENM_SELCHANGE), (windowed ? added : 0) | ENM_CHANGE | ENM_SELCHANGE);
    r->Perform(EM_SETEVENTMASK, 0, mask & ~ENM_REQUESTRESIZE);
    r->SetText(u"short\r\nline");
    r->Perform(EM_REQUESTRESIZE, 0, 0);
    EXPECT_TRUE(hook.Got.empty()) << "not in the event mask";
    r->Perform(EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
    r->Perform(EM_REQUESTRESIZE, 0, 0);
    ASSERT_EQ(hook.Got.size(), 1u) << (windowed ? "windowed" : "without a window");
    const TRect wrapped = hook.Got[0];
    EXPECT_EQ(wrapped.TopLeft(), (TPoint{0, 0}));
    EXPECT_EQ(wrapped.Width(), r->ClientWidth()) << "word wrap: the wrapping width";
    EXPECT_GT(wrapped.Height(), 0);
    r->SetWordWrap(false);
    r->Perform(EM_REQUESTRESIZE, 0, 0);
    const TRect unwrapped = hook.Got.back();
    EXPECT_GT(unwrapped.Width(), 0);
    EXPECT_LT(unwrapped.Width(), r->ClientWidth()) << "without wrap: the widest line";
    EXPECT_EQ(unwrapped.Height(), wrapped.Height());
    r->Lines()->Add(u"a third, much longer line than the others are");
    r->Perform(EM_REQUESTRESIZE, 0, 0);
    EXPECT_GT(hook.Got.back().Width(), unwrapped.Width());
    EXPECT_GT(hook.Got.back().Height(), unwrapped.Height());
    r->SetWordWrap(true);
    r->SetText(kChinese);
    r->Perform(EM_REQUESTRESIZE, 0, 0);
    EXPECT_GT(hook.Got.back().Height(), wrapped.Height()) << "the Chinese text wraps onto several lines";
    r->Free();
  }
}

TEST_F(RichEditTest, ASizeRequestIsTheSameWithAndWithoutAWindow) {
  struct Hook : TObject {
    TRect Got;
    void Resize(TObject*, TRect R) { Got = R; }
  } hook;
  TRichEdit* r = make(150, 60);
  r->OnResizeRequest = TRichEditResizeEvent(&hook, &Hook::Resize);
  r->Perform(EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
  r->SetText(kChinese);
  r->Perform(EM_REQUESTRESIZE, 0, 0);
  const TRect without = hook.Got;
  show(form);
  ASSERT_TRUE(r->HandleAllocated());
  hook.Got = TRect{};
  r->Perform(EM_REQUESTRESIZE, 0, 0);
  EXPECT_EQ(hook.Got, without);
}

// A recording DC that also draws on a white page and reports a resolution.
struct TPage {
  TPage(Integer W, Integer H, Integer Dpi) : w(W), h(H) {
    dc = CreateRecordingDC(W, H, true);
    SetDCResolution(dc, Dpi, Dpi);
  }
  ~TPage() { DeleteDC(dc); }
  TPage(const TPage&) = delete;
  TPage& operator=(const TPage&) = delete;
  // The text calls: what each drew and where (its y).
  std::vector<std::pair<String, Integer>> Texts() const {
    std::vector<std::pair<String, Integer>> out;
    for (const TGdiRecord& r : GetRecordedCalls(dc))
      if (!r.Text.empty()) out.push_back({r.Text, r.Args.at(1)});
    return out;
  }
  // The bounds of the ink (empty when none).
  TRect Ink() const {
    TRect r{w, h, 0, 0};
    for (Integer y = 0; y < h; ++y)
      for (Integer x = 0; x < w; ++x)
        if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r.Left < r.Right ? r : TRect{};
  }
  HDC dc;
  Integer w, h;
};

// One EM_FORMATRANGE call from From on a page of the DC: the rectangle is
// an inch and a half wide and Height twips high.
LRESULT FormatPage(TRichEdit* R, HDC Dc, Integer From, Integer Height, bool Draw, RECT* After = nullptr) {
  FORMATRANGE fr;
  fr.hdc = fr.hdcTarget = Dc;
  fr.rc = RECT{0, 0, 2160, Height};
  fr.rcPage = fr.rc;
  fr.chrg = CHARRANGE{From, -1};
  const LRESULT got = R->Perform(EM_FORMATRANGE, Draw ? 1 : 0, reinterpret_cast<LPARAM>(&fr));
  if (After) *After = fr.rc;
  return got;
}

TEST_F(RichEditTest, FormatRangeBreaksTheSameAt96And192DotsPerInch) {
  TRichEdit* r = make();
  r->SetText(kChinese);
  const Integer length = r->GetTextLen();
  // Pages of half an inch, to the end of the text, at both resolutions:
  // the same pages, the same lines, each twice as low at 192.
  struct TPages {
    std::vector<Integer> Starts;
    std::vector<std::pair<String, Integer>> Lines;
  } at96, at192;
  for (auto [dpi, pages] : {std::pair{96, &at96}, std::pair{192, &at192}}) {
    Integer from = 0;
    while (from < length && pages->Starts.size() < 50) {
      pages->Starts.push_back(from);
      TPage page(3 * dpi / 2, dpi / 2, dpi);
      RECT after{};
      const Integer next = static_cast<Integer>(FormatPage(r, page.dc, from, 720, true, &after));
      EXPECT_EQ(after, (RECT{0, 0, 2160, 720})) << "rc is left unchanged";
      ASSERT_GT(next, from) << "each page takes at least a line";
      for (const auto& l : page.Texts()) pages->Lines.push_back(l);
      from = next;
    }
    EXPECT_EQ(from, length);
  }
  r->Perform(EM_FORMATRANGE, 0, 0);  // frees the cache
  EXPECT_EQ(at96.Starts, at192.Starts);
  ASSERT_GE(at96.Starts.size(), 2u) << "the text needs more than one page";
  ASSERT_EQ(at96.Lines.size(), at192.Lines.size());
  String joined;
  for (std::size_t i = 0; i < at96.Lines.size(); ++i) {
    EXPECT_EQ(at96.Lines[i].first, at192.Lines[i].first) << "line " << i;
    EXPECT_NEAR(at192.Lines[i].second, 2 * at96.Lines[i].second, 2) << "line " << i;
    joined += at96.Lines[i].first;
  }
  EXPECT_EQ(joined, kChinese) << "every character drawn once";
  EXPECT_GT(at96.Lines.size(), at96.Starts.size()) << "the Chinese text wraps within a page";

  // The first page: the same ink twice as large at 192; measuring gives
  // the same answer and draws nothing.
  TPage p96(144, 48, 96), p192(288, 96, 192), measured(144, 48, 96);
  const LRESULT n96 = FormatPage(r, p96.dc, 0, 720, true);
  EXPECT_EQ(FormatPage(r, p192.dc, 0, 720, true), n96);
  EXPECT_EQ(FormatPage(r, measured.dc, 0, 720, false), n96);
  EXPECT_EQ(measured.Ink(), TRect{}) << "measuring draws nothing";
  const TRect i96 = p96.Ink(), i192 = p192.Ink();
  ASSERT_GT(i96.Height(), 0);
  EXPECT_NEAR(i192.Bottom, 2 * i96.Bottom, 3);
  EXPECT_NEAR(i192.Right, 2 * i96.Right, 4);
  // Only whole lines: a page a line and a half high shows one line.
  const auto lines = p96.Texts();
  ASSERT_GE(lines.size(), 2u);
  const Integer lineTwips = (lines[1].second - lines[0].second) * 1440 / 96;
  TPage half(144, 48, 96);
  const LRESULT oneLine = FormatPage(r, half.dc, 0, lineTwips * 3 / 2, true);
  EXPECT_EQ(half.Texts().size(), 1u);
  EXPECT_EQ(oneLine, static_cast<LRESULT>(lines[0].first.size()));
  EXPECT_LE(half.Ink().Bottom, (lineTwips * 96 + 1439) / 1440 + 1);
}

TEST_F(RichEditTest, PaintDrawsTheDocumentWhenVisible) {
  TRichEdit* r = make(120, 80);
  r->SetBorderStyle(TBorderStyle::bsNone);
  r->SetColor(clWhite);
  load(r, R"({\rtf1{\colortbl;\red255\green0\blue0;}\cf1\fs28 Red words wrap in a narrow box})");
  show(form);
  auto redRows = [&] {
    std::vector<Integer> rows;
    for (Integer y = 0; y < r->Height(); ++y)
      for (Integer x = 0; x < r->Width(); ++x)
        if (pixel(r, x, y) == RGB(255, 0, 0)) {
          rows.push_back(y);
          break;
        }
    return rows;
  };
  const std::vector<Integer> rows = redRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(rows.back() - rows.front(), 20) << "the words wrap onto several lines";
  r->SetText(u"");
  pump();
  EXPECT_TRUE(redRows().empty());
}

}  // namespace
