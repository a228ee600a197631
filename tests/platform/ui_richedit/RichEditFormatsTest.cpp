// The rich edit's formats: EM_GET/SETCHARFORMAT over both record sizes and
// the default, selection, word and whole-text targets, the masks of mixed
// selections, protection, character set and background; EM_GET/
// SETPARAFORMAT over PARAFORMAT and PARAFORMAT2 (indents, alignment, tabs,
// numbering, spacing, line rules); the attribute classes over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "tests/platform/ui_richedit/RichEditFormFixture.h"

namespace {

class RichEditFormatsTest : public RichEditFormFixture {
 protected:
  // Builds the fixture's control at 300 by 200 pixels, with a window unless the caller asks for
  // none, so most tests here run against a windowed control.
  TRichEdit* make(bool windowed = true) { return RichEditFormFixture::make(300, 200, windowed); }

  // Reads the character format of the chosen target, the selection by default, into the large
  // record. The returned dwMask tells which fields are the same over every character of that
  // target.
  static CHARFORMAT2W charFormat(TRichEdit* r, WPARAM which = SCF_SELECTION) {
    CHARFORMAT2W cf;
    r->Perform(EM_GETCHARFORMAT, which, reinterpret_cast<LPARAM>(&cf));
    return cf;
  }

  // Selects the one character at Pos and tells whether it is bold. This moves the selection, so a
  // caller that needs its own selection afterwards must select it again.
  static bool boldAt(TRichEdit* r, Integer pos) {
    select(r, pos, pos + 1);
    return (charFormat(r).dwEffects & CFE_BOLD) != 0;
  }

  // Reads the paragraph format of the current selection into the large record.
  static PARAFORMAT2 paraFormat(TRichEdit* r) {
    PARAFORMAT2 pf;
    r->Perform(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
    return pf;
  }

  // Returns the control's answer to EM_SETPARAFORMAT, which is nonzero when the record is taken.
  static LRESULT setPara(TRichEdit* r, PARAFORMAT2& pf) {
    return r->Perform(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  }
};

// A record of the given size inside a larger buffer whose bytes past it are
// a pattern, so a write beyond the declared size shows.
template <class Record>
struct TGuarded {
  // Fills the whole buffer with the 0x5A pattern, then copies a default record whose cbSize is
  // Size. It copies min(Size, sizeof r) bytes but never fewer than sizeof(UINT), so cbSize is
  // always in place. With Size 0, only the four bytes of cbSize are written and everything after
  // them stays pattern.
  explicit TGuarded(UINT Size) {
    std::memset(bytes, 0x5A, sizeof bytes);
    Record r;
    r.cbSize = Size;
    std::memcpy(bytes, &r, std::max<std::size_t>(sizeof(UINT), std::min<std::size_t>(Size, sizeof r)));
  }
  // The control is handed bytes, and tests fill the record's fields through this view of the same
  // storage.
  Record& get() { return *reinterpret_cast<Record*>(bytes); }
  // Checks every byte from From up to the end of the buffer, including the 64 spare bytes, so a
  // write past the declared size shows up, and so does one past the full record.
  bool tailIntact(std::size_t from) const {
    for (std::size_t i = from; i < sizeof bytes; ++i)
      if (static_cast<unsigned char>(bytes[i]) != 0x5A) return false;
    return true;
  }
  // The 64 spare bytes past the largest record catch writes beyond it. alignas(8) lets the bytes
  // be read as a Record.
  alignas(8) char bytes[sizeof(Record) + 64];
};

TEST_F(RichEditFormatsTest, CharFormatsTakeEitherRecordSizeAndRefuseOthers) {
  struct Case {
    UINT size;
    bool accepted;
  };
  // The two sizes the control knows are taken. 100, which is neither size, and 0 are refused, both
  // when setting and when getting.
  const Case cases[] = {{sizeof(CHARFORMATW), true}, {sizeof(CHARFORMAT2W), true}, {100, false}, {0, false}};
  for (bool windowed : kWindowed)
    for (const Case& c : cases) {
      TRichEdit* r = make(windowed);
      r->SetText(u"abc");
      select(r, 0, 2);
      // A refused set must leave the text plain, which boldAt checks on the first character.
      TGuarded<CHARFORMAT2W> set(c.size);
      set.get().dwMask = CFM_BOLD;
      set.get().dwEffects = CFE_BOLD;
      EXPECT_EQ(r->Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(set.bytes)) != 0, c.accepted)
          << c.size;
      EXPECT_EQ(boldAt(r, 0), c.accepted) << c.size;
      TGuarded<CHARFORMAT2W> get(c.size);
      // Selects "ab" again, because boldAt moved the selection to one character.
      select(r, 0, 2);
      const LRESULT mask = r->Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(get.bytes));
      EXPECT_EQ(mask != 0, c.accepted) << c.size;
      // Nothing is written past the size the record declares.
      EXPECT_TRUE(get.tailIntact(std::max<std::size_t>(c.size, sizeof(UINT)))) << c.size;
      if (c.size == sizeof(CHARFORMATW)) {
        // A mask from the short record must not claim a field that only the long record has.
        EXPECT_FALSE(mask & CFM_BACKCOLOR) << "the short record has no background";
      }
    }
}

TEST_F(RichEditFormatsTest, TheTargetIsTheDefaultTheSelectionTheWordOrAllTheText) {
  struct Case {
    const char* name;
    WPARAM which;
    std::vector<bool> bold;  // of "one two three" at 0, 4, 5, 8
    bool defaultBold;
  };
  // The caret sits inside "two", at position 5 of "one two three". The probed positions are 0 in
  // "one", 4 and 5 in "two", and 8 in "three", so the word target makes only the middle two bold.
  const Case cases[] = {
      {"selection, empty: only what is typed there", SCF_SELECTION, {false, false, false, false}, false},
      {"the word at the caret", SCF_SELECTION | SCF_WORD, {false, true, true, false}, false},
      {"all the text", SCF_ALL, {true, true, true, true}, false},
      {"the default: no text changes", SCF_DEFAULT, {false, false, false, false}, true},
  };
  for (const Case& c : cases) {
    TRichEdit* r = make();
    r->SetText(u"one two three");
    // A collapsed selection inside the middle word, so SCF_SELECTION changes no existing
    // character, and SCF_WORD widens to "two".
    select(r, 5, 5);
    CHARFORMAT2W cf;
    cf.dwMask = CFM_BOLD;
    cf.dwEffects = CFE_BOLD;
    // Every target is accepted, even the ones that change no text.
    EXPECT_TRUE(r->Perform(EM_SETCHARFORMAT, c.which, reinterpret_cast<LPARAM>(&cf))) << c.name;
    const Integer at[] = {0, 4, 5, 8};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(boldAt(r, at[i]), c.bold[i]) << c.name << " at " << at[i];
    }
    // Only the SCF_DEFAULT target changes the default format that SCF_DEFAULT reads back.
    EXPECT_EQ((charFormat(r, SCF_DEFAULT).dwEffects & CFE_BOLD) != 0, c.defaultBold) << c.name;
  }
}

TEST_F(RichEditFormatsTest, AMixedSelectionReportsOnlyWhatAllItsCharactersShare) {
  // "ab" bold, protected, charset 136 on yellow; "cd" plain, same face and size.
  const char* rtf = R"({\rtf1{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset136 Arial;}})"
                    R"({\colortbl;\red255\green255\blue0;}\f1\fs20\b\protect\highlight1 ab\plain\f0\fs20 cd})";
  struct Case {
    const char* name;
    DWORD mask;
    bool sharedOverAll;  // over "abcd"
  };
  // Italic counts as shared because neither run is italic. Face and size match because both runs
  // are Arial at \fs20. Bold, protection, charset 136 against 0, and the highlight differ between
  // the runs.
  const Case cases[] = {{"face", CFM_FACE, true},
                        {"size", CFM_SIZE, true},
                        {"italic", CFM_ITALIC, true},
                        {"bold", CFM_BOLD, false},
                        {"protected", CFM_PROTECTED, false},
                        {"charset", CFM_CHARSET, false},
                        {"background", CFM_BACKCOLOR, false}};
  TRichEdit* r = make();
  load(r, rtf);
  select(r, 0, 4);
  // The read over all four characters clears the mask bit of each field on which "ab" and "cd"
  // differ. The read over "ab" covers a single run.
  const CHARFORMAT2W all = charFormat(r);
  select(r, 0, 2);
  const CHARFORMAT2W first = charFormat(r);
  for (const Case& c : cases) {
    EXPECT_EQ((all.dwMask & c.mask) != 0, c.sharedOverAll) << c.name;
    EXPECT_TRUE(first.dwMask & c.mask) << c.name << ": one run shares everything";
  }
  EXPECT_TRUE(first.dwEffects & CFE_PROTECTED);
  EXPECT_FALSE(first.dwEffects & CFE_AUTOBACKCOLOR);
  // \highlight1 names entry 1 of the colour table, which is 255, 255, 0.
  EXPECT_EQ(first.crBackColor, RGB(255, 255, 0));
  EXPECT_EQ(first.bCharSet, 136);
  // The attribute class's consistent set mirrors the same mask over the selection.
  TConsistentAttributes consistent = r->SelAttributes()->ConsistentAttributes();
  EXPECT_TRUE(consistent.Contains(TConsistentAttribute::caProtected));
  select(r, 0, 4);
  consistent = r->SelAttributes()->ConsistentAttributes();
  EXPECT_FALSE(consistent.Contains(TConsistentAttribute::caBold));
  EXPECT_FALSE(consistent.Contains(TConsistentAttribute::caProtected));
  EXPECT_TRUE(consistent.Contains(TConsistentAttribute::caFace));
}

TEST_F(RichEditFormatsTest, BackgroundSetAndClearedGoesToRtfAsHighlight) {
  TRichEdit* r = make();
  r->SetText(u"marked plain");
  // Colours the background of "marked", which is positions 0 to 5.
  select(r, 0, 6);
  CHARFORMAT2W cf;
  cf.dwMask = CFM_BACKCOLOR;
  cf.crBackColor = RGB(0, 255, 0);
  ASSERT_TRUE(r->Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
  EXPECT_NE(rtfOf(r).find("\\highlight"), std::string::npos);
  select(r, 2, 3);
  EXPECT_EQ(charFormat(r).crBackColor, RGB(0, 255, 0));
  // The unformatted "plain" keeps the automatic background.
  select(r, 7, 8);
  EXPECT_TRUE(charFormat(r).dwEffects & CFE_AUTOBACKCOLOR);
  select(r, 0, 6);
  // dwMask is still CFM_BACKCOLOR, so setting CFE_AUTOBACKCOLOR returns "marked" to the automatic
  // background, and the RTF then carries no \highlight.
  cf.dwEffects = CFE_AUTOBACKCOLOR;
  ASSERT_TRUE(r->Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
  EXPECT_EQ(rtfOf(r).find("\\highlight"), std::string::npos) << rtfOf(r);
  // The short record has no background: its mask bit changes nothing.
  CHARFORMATW shortRecord;
  shortRecord.dwMask = CFM_BACKCOLOR | CFM_BOLD;
  shortRecord.dwEffects = CFE_BOLD;
  ASSERT_TRUE(r->Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&shortRecord)));
  // The selection is still 0 to 6. Bold took effect there, but the background stays automatic.
  EXPECT_TRUE(charFormat(r).dwEffects & CFE_AUTOBACKCOLOR);
  EXPECT_TRUE(charFormat(r).dwEffects & CFE_BOLD);
}

TEST_F(RichEditFormatsTest, TextAttributesReadAndSetTheNewProperties) {
  for (bool windowed : kWindowed) {
    TRichEdit* r = make(windowed);
    r->SetText(u"abc def");
    select(r, 0, 3);
    TTextAttributes* a = r->SelAttributes();
    // The attribute setters work on the selection "abc", and each getter reads it back.
    a->SetCharset(136);
    a->SetPitch(TFontPitch::fpFixed);
    a->SetSize(12);
    a->SetProtected(true);
    EXPECT_EQ(a->Charset(), 136);
    EXPECT_TRUE(a->Protected());
    EXPECT_EQ(a->Pitch(), TFontPitch::fpFixed);
    // Height is Size times pixels per inch over 72: 12 * 96 / 72 = 16.
    EXPECT_EQ(a->Height(), 16) << "12 points at 96 pixels per inch";
    // The word "def" was never touched, so it reports plain defaults.
    select(r, 4, 7);
    EXPECT_FALSE(a->Protected());
    EXPECT_EQ(a->Pitch(), TFontPitch::fpDefault);
    // With a window (whose event mask asks for EN_PROTECTED) protected
    // text keeps its format without a handler to agree; the protection
    // itself comes off without asking.
    select(r, 0, 3);
    a->SetSize(20);
    if (windowed) {
      // With a window, the size change on protected text is refused and 12 stays. Without a window
      // the size is not checked here.
      EXPECT_EQ(a->Size(), 12);
    }
    a->SetProtected(false);
    EXPECT_FALSE(a->Protected());
    // Once the protection is gone, the same size change applies.
    a->SetSize(20);
    EXPECT_EQ(a->Size(), 20);
  }
}

TEST_F(RichEditFormatsTest, HeightFollowsTheScreensPixelsPerInch) {
  // The screen's pixels per inch is saved here and restored at the end, so later tests see the old
  // value.
  const Integer saved = Screen->PixelsPerInch();
  Screen->SetPixelsPerInch(120);
  TRichEdit* r = make();
  r->SetText(u"x");
  select(r, 0, 1);
  r->SelAttributes()->SetSize(12);
  // At 120 pixels per inch, 12 points is 12 * 120 / 72 = 20 pixels. Going back, 40 pixels is 40 *
  // 72 / 120 = 24 points.
  EXPECT_EQ(r->SelAttributes()->Height(), 20);
  r->SelAttributes()->SetHeight(40);
  EXPECT_EQ(r->SelAttributes()->Size(), 24);
  // The screen DC reports the new value on both axes.
  HDC screen = GetDC(0);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 120);
  ReleaseDC(0, screen);
  HDC memory = CreateCompatibleDC(0);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 96) << "a memory DC keeps its own";
  DeleteDC(memory);
  Screen->SetPixelsPerInch(saved);
  screen = GetDC(0);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), saved);
  ReleaseDC(0, screen);
}

// The default attributes start from the control's Font. Setting them gives text that is set
// afterwards their style and colour.
TEST_F(RichEditFormatsTest, DefaultAttributesFollowTheFontAndGiveNewTextItsFormat) {
  for (bool windowed : kWindowed) {
    TRichEdit* r = make(windowed);
    r->Font()->SetName(u"Courier New");
    r->Font()->SetSize(14);
    EXPECT_EQ(r->DefAttributes()->Name(), u"Courier New");
    EXPECT_EQ(r->DefAttributes()->Size(), 14);
    r->DefAttributes()->SetStyle(TFontStyles{TFontStyle::fsItalic});
    r->DefAttributes()->SetColor(clRed);
    r->SetText(u"new");
    select(r, 0, 3);
    EXPECT_EQ(r->SelAttributes()->Name(), u"Courier New");
    EXPECT_TRUE(r->SelAttributes()->Style().Contains(TFontStyle::fsItalic));
    EXPECT_EQ(r->SelAttributes()->Color(), clRed);
    // Assigning a font takes all of it.
    TFont font;
    font.SetName(u"Arial");
    font.SetSize(9);
    font.SetStyle(TFontStyles{TFontStyle::fsBold});
    // Assign copies the font's name, size and style onto the selection only.
    r->SelAttributes()->Assign(&font);
    EXPECT_EQ(r->SelAttributes()->Name(), u"Arial");
    EXPECT_EQ(r->SelAttributes()->Size(), 9);
    EXPECT_EQ(r->SelAttributes()->Style(), TFontStyles{TFontStyle::fsBold});
    EXPECT_EQ(r->DefAttributes()->Name(), u"Courier New") << "the default stays";
  }
}

TEST_F(RichEditFormatsTest, ParaFormatsTakeBothRecordSizesAndRefuseOthers) {
  struct Case {
    UINT size;
    bool accepted;
  };
  // 160 is neither record size, and 0 is none, so both are refused when setting and when getting.
  const Case cases[] = {{sizeof(PARAFORMAT), true}, {sizeof(PARAFORMAT2), true}, {160, false}, {0, false}};
  for (const Case& c : cases) {
    TRichEdit* r = make();
    r->SetText(u"para");
    TGuarded<PARAFORMAT2> set(c.size);
    set.get().dwMask = PFM_ALIGNMENT | PFM_SPACEBEFORE;
    set.get().wAlignment = PFA_CENTER;
    set.get().dySpaceBefore = 240;
    EXPECT_EQ(r->Perform(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(set.bytes)) != 0, c.accepted) << c.size;
    const PARAFORMAT2 now = paraFormat(r);
    // A refused record leaves the paragraph left aligned.
    EXPECT_EQ(now.wAlignment, c.accepted ? PFA_CENTER : PFA_LEFT) << c.size;
    // Only the long record carries dySpaceBefore. An accepted short record sets the alignment but
    // leaves the spacing at 0.
    EXPECT_EQ(now.dySpaceBefore, c.size == sizeof(PARAFORMAT2) ? 240 : 0) << c.size << ": the short record has none";
    TGuarded<PARAFORMAT2> get(c.size);
    const LRESULT mask = r->Perform(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(get.bytes));
    EXPECT_EQ(mask != 0, c.accepted) << c.size;
    // As with the character records, nothing is written past the declared size, with the cbSize
    // word excluded for size 0.
    EXPECT_TRUE(get.tailIntact(std::max<std::size_t>(c.size, sizeof(UINT)))) << c.size;
    if (c.size == sizeof(PARAFORMAT)) {
      EXPECT_FALSE(mask & PFM_SPACEBEFORE);
    }
  }
}

TEST_F(RichEditFormatsTest, ParaFormatFieldsGoInAndComeBack) {
  struct Case {
    const char* name;
    DWORD mask;
    void (*set)(PARAFORMAT2&);
    void (*check)(const PARAFORMAT2&);
  };
  // Each case pairs a mask and the setter of its fields with the checks that must hold after
  // reading back. Values are in twips, so 720 is half an inch.
  const Case cases[] = {
      {"right alignment", PFM_ALIGNMENT, [](PARAFORMAT2& p) { p.wAlignment = PFA_RIGHT; },
       [](const PARAFORMAT2& p) { EXPECT_EQ(p.wAlignment, PFA_RIGHT); }},
      {"justified", PFM_ALIGNMENT, [](PARAFORMAT2& p) { p.wAlignment = PFA_JUSTIFY; },
       [](const PARAFORMAT2& p) { EXPECT_EQ(p.wAlignment, PFA_JUSTIFY); }},
      {"start, offset and right indents", PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT,
       [](PARAFORMAT2& p) {
         p.dxStartIndent = 720;
         p.dxOffset = 360;
         p.dxRightIndent = 144;
       },
       [](const PARAFORMAT2& p) {
         EXPECT_EQ(p.dxStartIndent, 720);
         EXPECT_EQ(p.dxOffset, 360);
         EXPECT_EQ(p.dxRightIndent, 144);
       }},
      {"a hanging first line", PFM_STARTINDENT | PFM_OFFSET,
       [](PARAFORMAT2& p) {
         p.dxStartIndent = 0;
         // A negative offset puts the first line left of the start indent.
         p.dxOffset = -360;
       },
       [](const PARAFORMAT2& p) { EXPECT_EQ(p.dxOffset, -360); }},
      {"tabs", PFM_TABSTOPS,
       [](PARAFORMAT2& p) {
         p.cTabCount = 3;
         p.rgxTabs[0] = 360;
         p.rgxTabs[1] = 1440;
         p.rgxTabs[2] = 2880;
       },
       [](const PARAFORMAT2& p) {
         ASSERT_EQ(p.cTabCount, 3);
         EXPECT_EQ(p.rgxTabs[1], 1440);
       }},
      {"40 tabs are cut to 32", PFM_TABSTOPS,
       [](PARAFORMAT2& p) {
         // cTabCount asks for 40 while only MAX_TAB_STOPS slots are filled. The count comes back
         // cut to 32, and the last stop is 100 * 32 = 3200.
         p.cTabCount = 40;
         for (int i = 0; i < MAX_TAB_STOPS; ++i) p.rgxTabs[i] = 100 * (i + 1);
       },
       [](const PARAFORMAT2& p) {
         ASSERT_EQ(p.cTabCount, MAX_TAB_STOPS);
         EXPECT_EQ(p.rgxTabs[31], 3200);
       }},
      {"a negative tab count is none", PFM_TABSTOPS,
       [](PARAFORMAT2& p) {
         // A negative count is read back as no tabs at all.
         p.cTabCount = -5;
         p.rgxTabs[0] = 720;
       },
       [](const PARAFORMAT2& p) { EXPECT_EQ(p.cTabCount, 0); }},
      {"space before and after", PFM_SPACEBEFORE | PFM_SPACEAFTER,
       [](PARAFORMAT2& p) {
         p.dySpaceBefore = 120;
         p.dySpaceAfter = 240;
       },
       [](const PARAFORMAT2& p) {
         EXPECT_EQ(p.dySpaceBefore, 120);
         EXPECT_EQ(p.dySpaceAfter, 240);
       }},
      {"numbered from 3 as (c)", PFM_NUMBERING | PFM_NUMBERINGSTART | PFM_NUMBERINGSTYLE | PFM_NUMBERINGTAB,
       [](PARAFORMAT2& p) {
         // Lower-case letters starting from 3 in parentheses give "(c)".
         p.wNumbering = PFN_LCLETTER;
         p.wNumberingStart = 3;
         p.wNumberingStyle = PFNS_PARENS;
         p.wNumberingTab = 360;
       },
       [](const PARAFORMAT2& p) {
         EXPECT_EQ(p.wNumbering, PFN_LCLETTER);
         EXPECT_EQ(p.wNumberingStart, 3);
         EXPECT_EQ(p.wNumberingStyle, PFNS_PARENS);
         EXPECT_EQ(p.wNumberingTab, 360);
       }},
  };
  for (const Case& c : cases) {
    TRichEdit* r = make();
    // "first" is positions 0 to 4 and its break is 5, so the second paragraph spans 6 to 11.
    r->SetText(u"first\r\nsecond");
    r->SelectAll();
    PARAFORMAT2 pf;
    pf.dwMask = c.mask;
    c.set(pf);
    // The trace is opened after the ASSERT, so a refused set reports the case name through the
    // stream instead.
    ASSERT_TRUE(setPara(r, pf)) << c.name;
    SCOPED_TRACE(c.name);
    select(r, 8, 8);  // the second paragraph
    const PARAFORMAT2 back = paraFormat(r);
    // Every field the case set must come back flagged as shared.
    EXPECT_EQ(back.dwMask & c.mask, c.mask);
    c.check(back);
    // Written to RTF and read again into another control.
    TRichEdit* copy = make();
    // A round trip through RTF into a new control must keep the field.
    load(copy, rtfOf(r));
    c.check(paraFormat(copy));
  }
}

TEST_F(RichEditFormatsTest, EveryNumberingKindAndLineRuleIsKept) {
  TRichEdit* r = make();
  r->SetText(u"x");
  // Each numbering kind from 1 up to PFN_CHARSEQUENCE is taken and read back unchanged.
  for (WORD kind = 1; kind <= PFN_CHARSEQUENCE; ++kind) {
    PARAFORMAT2 pf;
    pf.dwMask = PFM_NUMBERING;
    pf.wNumbering = kind;
    ASSERT_TRUE(setPara(r, pf));
    EXPECT_EQ(paraFormat(r).wNumbering, kind);
  }
  struct Rule {
    BYTE rule;
    LONG spacing;
  };
  const Rule rules[] = {{0, 0}, {1, 0}, {2, 0}, {3, 300}, {4, 400}, {5, 50}};
  for (const Rule& rule : rules) {
    PARAFORMAT2 pf;
    pf.dwMask = PFM_LINESPACING;
    pf.bLineSpacingRule = rule.rule;
    pf.dyLineSpacing = rule.spacing;
    ASSERT_TRUE(setPara(r, pf));
    const PARAFORMAT2 back = paraFormat(r);
    EXPECT_EQ(back.bLineSpacingRule, rule.rule) << int(rule.rule);
    // Only the rules from 3 up are checked for the spacing value, so for rules 0 to 2 the value is
    // not compared.
    if (rule.rule >= 3) {
      EXPECT_EQ(back.dyLineSpacing, rule.spacing) << int(rule.rule);
    }
  }
}

TEST_F(RichEditFormatsTest, IndentsGivenAloneKeepEachParagraphsOtherIndent) {
  TRichEdit* r = make();
  // "one" is positions 0 to 2 and its break is 3, so position 4 is in "two".
  r->SetText(u"one\r\ntwo");
  select(r, 0, 0);
  PARAFORMAT2 pf;
  pf.dwMask = PFM_STARTINDENT | PFM_OFFSET;
  pf.dxStartIndent = 100;
  pf.dxOffset = 200;
  setPara(r, pf);
  select(r, 4, 4);
  pf.dxStartIndent = 300;
  pf.dxOffset = 400;
  setPara(r, pf);
  // A start indent alone over both: each keeps its own offset.
  r->SelectAll();
  PARAFORMAT2 start;
  start.dwMask = PFM_STARTINDENT;
  start.dxStartIndent = 1000;
  setPara(r, start);
  // Over both paragraphs, the offsets of 200 and 400 differ, so the mask clears PFM_OFFSET.
  EXPECT_FALSE(paraFormat(r).dwMask & PFM_OFFSET) << "the offsets differ";
  select(r, 0, 0);
  EXPECT_EQ(paraFormat(r).dxStartIndent, 1000);
  EXPECT_EQ(paraFormat(r).dxOffset, 200);
  // Moving the start indent by a value.
  PARAFORMAT2 move;
  // PFM_OFFSETINDENT moves the start indent by dxStartIndent, here 1000 - 250 = 750. The selection
  // is back at 0, so only the first paragraph moves.
  move.dwMask = PFM_OFFSETINDENT;
  move.dxStartIndent = -250;
  setPara(r, move);
  EXPECT_EQ(paraFormat(r).dxStartIndent, 750);
  EXPECT_EQ(paraFormat(r).dxOffset, 200);
  // One undo step takes the change back.
  r->Perform(EM_UNDO, 0, 0);
  // A single EM_UNDO restores the start indent of 1000.
  EXPECT_EQ(paraFormat(r).dxStartIndent, 1000);
}

TEST_F(RichEditFormatsTest, ParagraphAttributesWorkInPoints) {
  for (bool windowed : kWindowed) {
    TRichEdit* r = make(windowed);
    r->SetText(u"one\r\ntwo");
    r->SelectAll();
    TParaAttributes* p = r->Paragraph();
    p->SetAlignment(TAlignment::taCenter);
    // Indents and tabs are given in points and kept in twips, so the first indent of 36 points
    // becomes 36 * 20 = 720.
    p->SetFirstIndent(36);
    p->SetLeftIndent(18);
    p->SetRightIndent(9);
    p->SetNumbering(TNumberingStyle::nsBullet);
    p->SetTabCount(2);
    p->SetTab(0, 72);
    p->SetTab(1, 144);
    // Position 5 is inside "two", so the reads come from the second paragraph.
    select(r, 5, 5);
    EXPECT_EQ(p->Alignment(), TAlignment::taCenter);
    EXPECT_EQ(p->FirstIndent(), 36);
    EXPECT_EQ(p->LeftIndent(), 18);
    EXPECT_EQ(p->RightIndent(), 9);
    EXPECT_EQ(p->Numbering(), TNumberingStyle::nsBullet);
    EXPECT_EQ(p->TabCount(), 2);
    EXPECT_EQ(p->Tab(1), 144);
    EXPECT_EQ(paraFormat(r).dxStartIndent, 720) << "FirstIndent is the start indent, twips in the record";
  }
}

TEST_F(RichEditFormatsTest, TypographyOptionsAreKeptAndAnswered) {
  TRichEdit* r = make();
  // Only TO_SIMPLELINEBREAK is set at first.
  EXPECT_EQ(r->Perform(EM_GETTYPOGRAPHYOPTIONS, 0, 0), static_cast<LRESULT>(TO_SIMPLELINEBREAK));
  // WPARAM carries the new bits and LPARAM the mask of bits to change, so bits outside the mask
  // are kept.
  r->Perform(EM_SETTYPOGRAPHYOPTIONS, TO_ADVANCEDTYPOGRAPHY, TO_ADVANCEDTYPOGRAPHY);
  EXPECT_EQ(r->Perform(EM_GETTYPOGRAPHYOPTIONS, 0, 0),
            static_cast<LRESULT>(TO_ADVANCEDTYPOGRAPHY | TO_SIMPLELINEBREAK));
  // Clearing TO_SIMPLELINEBREAK under its own mask leaves TO_ADVANCEDTYPOGRAPHY set.
  r->Perform(EM_SETTYPOGRAPHYOPTIONS, 0, TO_SIMPLELINEBREAK);
  EXPECT_EQ(r->Perform(EM_GETTYPOGRAPHYOPTIONS, 0, 0), static_cast<LRESULT>(TO_ADVANCEDTYPOGRAPHY));
}

}  // namespace
