// The rich edit's lines: counting, reading whole lines, putting and
// inserting at the edges, the silent SetText and AddStrings, the update
// state.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/source/windows/richtext/QxRichTextTestSupport.h"

namespace {

// Counts the events it is handed.
class TEventCount : public TObject {
 public:
  // Fire has the sender-taking shape that TNotifyEvent binds to, so one counter can serve as
  // OnChange or OnSelectionChange; the sender itself is ignored.
  void Fire(TObject*) { ++Count; }
  // Tests set Count to 0 just before the step they measure, so events fired while the edit was
  // being built and filled are not counted.
  Integer Count = 0;
};

class QxRichEditStringsTest : public QxRichTextFixture {
 protected:
  // An unbound rich edit on the form, lines unwrapped, holding Text.
  TqxDBRichEdit* edit(const String& Text = String()) {
    // Word wrap is turned off below so that the 70000-character line in the long-line test stays
    // one line within the 300-pixel width and Count() counts text lines.
    auto* e = new TqxDBRichEdit(form);
    e->SetBounds(10, 10, 300, 120);
    e->SetParent(form);
    e->SetWordWrap(false);
    // An empty Text skips SetText, so edit() with no argument leaves the control untouched.
    if (!Text.empty()) e->Lines()->SetText(Text);
    return e;
  }
  static std::vector<String> lines(TqxDBRichEdit* e) {
    std::vector<String> v;
    // Reads through Count() and Strings(i), the same calls under test, so the vector is exactly
    // what a caller walking the lines would see.
    for (Integer i = 0; i < e->Lines()->Count(); ++i) v.push_back(e->Lines()->Strings(i));
    return v;
  }
  TEventCount changes;
  TEventCount selectionChanges;
};

TEST_F(QxRichEditStringsTest, LinesCountLeavesOutAnEmptyLastLineAndReadsEachLineWithoutItsBreak) {
  struct Case {
    const char16_t* text;
    std::vector<String> lines;
  };
  // A trailing break adds no line ("a\r\nb\r\n" gives 2), but an empty line in the middle stays
  // ("a\r\n\r\nb" gives 3); "臺北\r\n\r\n" gives 2 because only the final empty line is left out.
  const Case cases[] = {
      {u"", {}},
      {u"一行", {u"一行"}},
      {u"a\r\nb", {u"a", u"b"}},
      {u"a\r\nb\r\n", {u"a", u"b"}},
      {u"a\r\n\r\nb", {u"a", u"", u"b"}},
      {u"臺北\r\n\r\n", {u"臺北", u""}},
  };
  // Each case gets a fresh edit, so nothing from one text carries into the next.
  for (const Case& c : cases) {
    auto* e = edit();
    e->Lines()->SetText(c.text);
    EXPECT_EQ(lines(e), c.lines) << StringToUtf8(c.text);
    e->Free();
  }
}

TEST_F(QxRichEditStringsTest, ALongLineIsReadWholeSoWritingItBackLosesNothing) {
  // 4095, 4096 and 4097 sit on either side of 4096, and 70000 goes past 65535, so a read cut at
  // either size would show up as a shorter line.
  for (Integer length : {4095, 4096, 4097, 10000, 70000}) {
    String longLine;
    // Every third character is 字, and the rest are letters from i % 26; for example, i = 0, 1, 2,
    // 3 give 字, b, c, 字.
    for (Integer i = 0; i < length; ++i) longLine.push_back(static_cast<Char>(i % 3 == 0 ? u'字' : u'a' + i % 26));
    auto* e = edit(u"first\r\n" + longLine + u"\r\nlast");
    ASSERT_EQ(e->Lines()->Count(), 3);
    EXPECT_EQ(e->Lines()->Strings(1), longLine) << length;
    // Writes the line back over itself. The size check then shows nothing was lost, and the "last"
    // check shows the next line was not merged into it.
    e->Lines()->SetStrings(1, e->Lines()->Strings(1));
    EXPECT_EQ(e->Lines()->Strings(1).size(), static_cast<std::size_t>(length));
    EXPECT_EQ(e->Lines()->Strings(2), u"last");
    e->Free();
  }
}

TEST_F(QxRichEditStringsTest, PutReplacesOneLineAndIgnoresLinesThatDoNotExist) {
  struct Case {
    Integer index;
    std::vector<String> after;
  };
  // Index -1 and index 5 (past both lines) leave the text as it was, and no exception is expected.
  const Case cases[] = {
      {-1, {u"one", u"two"}},
      {0, {u"新", u"two"}},
      {1, {u"one", u"新"}},
      {5, {u"one", u"two"}},
  };
  for (const Case& c : cases) {
    auto* e = edit(u"one\r\ntwo");
    e->Lines()->SetStrings(c.index, u"新");
    EXPECT_EQ(lines(e), c.after) << c.index;
    e->Free();
  }
}

TEST_F(QxRichEditStringsTest, InsertGoesBeforeAnExistingLineOrAfterANonEmptyLastOne) {
  struct Case {
    const char16_t* text;
    Integer index;
    std::vector<String> after;
  };
  // Index 2 equals Count, so it appends. Indexes -1 and 4 are ignored, and on empty text even
  // index 1 adds nothing.
  const Case cases[] = {
      {u"one\r\ntwo", 0, {u"新", u"one", u"two"}},
      {u"one\r\ntwo", 1, {u"one", u"新", u"two"}},
      {u"one\r\ntwo", 2, {u"one", u"two", u"新"}},
      {u"one\r\ntwo", -1, {u"one", u"two"}},
      {u"one\r\ntwo", 4, {u"one", u"two"}},
      // One past an empty last line: nothing.
      {u"one\r\ntwo\r\n", 3, {u"one", u"two"}},
      {u"", 1, {}},
  };
  for (const Case& c : cases) {
    auto* e = edit(c.text);
    e->Lines()->Insert(c.index, u"新");
    EXPECT_EQ(lines(e), c.after) << StringToUtf8(c.text) << " at " << c.index;
    e->Free();
  }
}

TEST_F(QxRichEditStringsTest, SettingTheWholeTextFiresNoChangeButLaterEditsDo) {
  // The same checks run before any window exists and again after the form is shown and the handle
  // is made.
  for (bool windowed : {false, true}) {
    auto* e = edit();
    if (windowed) {
      show(form);
      e->HandleNeeded();
    }
    e->OnChange = TNotifyEvent(&changes, &TEventCount::Fire);
    // Reset after assigning OnChange, so only SetText and the later edit are counted.
    changes.Count = 0;
    e->Lines()->SetText(u"甲\r\n乙");
    EXPECT_EQ(changes.Count, 0) << windowed;
    EXPECT_EQ(e->Lines()->Count(), 2);
    e->SetSelStart(0);
    e->SetSelText(u"丙");
    EXPECT_GT(changes.Count, 0) << windowed;
    // ENM_CHANGE must still be set in the mask the control reports after SetText, so change
    // notifications are not left switched off.
    EXPECT_NE(e->Perform(EM_GETEVENTMASK, 0, 0) & ENM_CHANGE, 0u);
    e->Free();
  }
}

// A list whose third string cannot be read.
class TFailingStrings : public TStringList {
 protected:
  String Get(Integer Index) const override {
    // Index 2 throws, so AddStrings fails on the third string.
    if (Index == 2) throw std::runtime_error("unreadable");
    return TStringList::Get(Index);
  }
};

TEST_F(QxRichEditStringsTest, AddStringsDetachesTheSelectionHandlerAndPutsItBackAlsoWhenItFails) {
  auto* e = edit(u"start");
  e->OnSelectionChange = TNotifyEvent(&selectionChanges, &TEventCount::Fire);
  TStringList ok;
  ok.Add(u"一");
  ok.Add(u"二");
  selectionChanges.Count = 0;
  e->Lines()->AddStrings(&ok);
  // A successful AddStrings fires no selection change, even though it adds lines.
  EXPECT_EQ(selectionChanges.Count, 0);
  EXPECT_EQ(lines(e), (std::vector<String>{u"start", u"一", u"二"}));

  TFailingStrings bad;
  for (const char16_t* s : {u"x", u"y", u"z"}) bad.Add(s);
  EXPECT_THROW(e->Lines()->AddStrings(&bad), std::runtime_error);
  // ASSERT stops here if the handler is gone, since the count check below would then mean nothing.
  ASSERT_TRUE(static_cast<bool>(e->OnSelectionChange));
  // Moving the caret must reach the restored handler after the failed AddStrings.
  e->SetSelStart(1);
  EXPECT_GT(selectionChanges.Count, 0);
}

TEST_F(QxRichEditStringsTest, TheLastEndUpdateTellsOfTheNewText) {
  auto* e = edit(u"a");
  e->OnChange = TNotifyEvent(&changes, &TEventCount::Fire);
  e->Lines()->BeginUpdate();
  e->Lines()->BeginUpdate();
  e->Lines()->EndUpdate();
  // Reset after the inner EndUpdate, so only the outer, last EndUpdate is counted and must fire
  // exactly one OnChange.
  changes.Count = 0;
  e->Lines()->EndUpdate();
  EXPECT_EQ(changes.Count, 1);
}

}  // namespace
