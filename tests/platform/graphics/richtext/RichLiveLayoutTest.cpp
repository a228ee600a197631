// The live layout against a fresh full layout of the same document: after
// each edit of a table (typing, Enter, a join, pastes, formats, numbering,
// objects, undo, a copy assigned, more changes than the journal keeps) its
// lines are the full layout's field for field, and so are its answers to
// the caret, hit and line queries; the band it reports covers what moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/graphics/RichText.h"

using namespace gdi::rich;

namespace {

constexpr Integer kWrap = 3000;  // about two inches: the longer paragraphs wrap

TCharFormat Tahoma() {
  TCharFormat f;
  f.Face = u"Tahoma";
  f.Size = 195;
  return f;
}

// Twelve paragraphs: short and wrapping ones, Chinese among them, a list
// numbered 1 to 5 from the second and two bullets.
TDocument Sample() {
  TDocument d(Tahoma());
  String text;
  // Paragraphs 1, 4, 7 and 10 (i % 3 == 1) get a long tail that wraps at kWrap; every paragraph
  // ends in \r\n, and the unterminated "the end" follows as the last one.
  for (int i = 0; i < 12; ++i) {
    text += u"Paragraph " + IntToStr(i) + u" 客戶資料";
    if (i % 3 == 1) text += u" with enough words after it to wrap onto a second and a third line here";
    text += u"\r\n";
  }
  d.SetPlainText(text + u"the end");
  TParaFormat numbered;
  numbered.Numbering = TNumbering::Arabic;
  // A hanging indent: the body sits 360 twips in, a quarter inch, and the first line starts 360
  // back from that, at the margin.
  numbered.LeftIndent = 360;
  numbered.FirstIndent = -360;
  // Only the listed fields are applied, so every other paragraph setting keeps its value.
  const TParaFields fields = TParaFields{TParaField::Numbering, TParaField::LeftIndent, TParaField::FirstIndent};
  d.ApplyParaFormat(d.ParagraphStart(1), d.ParagraphStart(5), numbered, fields);
  // The bullets keep the list's indents and change only the kind of numbering.
  TParaFormat bullet = numbered;
  bullet.Numbering = TNumbering::Bullet;
  d.ApplyParaFormat(d.ParagraphStart(8), d.ParagraphStart(9), bullet, fields);
  return d;
}

// Everything the live layout answers, against the full layout of Doc.
void ExpectSameAsFull(const TLiveLayout& Live, const TDocument& Doc, const std::string& When) {
  // Both widths are kWrap, as in every Update here, so the full layout is built from the same
  // inputs as the live one.
  const TLayout full = TLayout::Make(Doc, kWrap, kWrap);
  // These are assertions rather than expectations, so the loops below never index past either
  // layout's lines; == compares two lines field by field.
  ASSERT_EQ(Live.LineCount(), full.Lines.size()) << When;
  for (std::size_t i = 0; i < full.Lines.size(); ++i)
    ASSERT_TRUE(Live.Line(i) == full.Lines[i]) << When << ": line " << i;
  EXPECT_EQ(Live.Height(), full.Height()) << When;
  EXPECT_EQ(Live.Width(), full.Width()) << When;
  // Positions one before the start and one past the end are asked too, so both layouts must answer
  // out-of-range positions alike.
  for (Integer pos = -1; pos <= Doc.Length() + 1; ++pos) {
    ASSERT_EQ(Live.LineOf(pos), full.LineOf(pos)) << When << ": line of " << pos;
    ASSERT_EQ(Live.CaretPoint(pos), full.CaretPoint(pos)) << When << ": caret at " << pos;
  }
  // Rows every 41 twips, from above the first line to well below the last.
  for (Integer y = -50; y < full.Height() + 300; y += 41) {
    // The lines are stacked by Top, so both partition points are binary searches. below is the
    // first line whose bottom lies under y, and at is the first line starting at or under y. With
    // lines at Top 0 and 200, each 200 high, y = 200 gives 1 for both.
    const auto below = std::partition_point(full.Lines.begin(), full.Lines.end(),
                                            [&](const TLine& l) { return l.Top + l.Height <= y; });
    const auto at = std::partition_point(full.Lines.begin(), full.Lines.end(), [&](const TLine& l) { return l.Top < y; });
    ASSERT_EQ(Live.FirstEndingBelow(y), static_cast<std::size_t>(below - full.Lines.begin())) << When << ": y " << y;
    ASSERT_EQ(Live.FirstStartingAt(y), static_cast<std::size_t>(at - full.Lines.begin())) << When << ": y " << y;
    // x runs from left of the margin, through the text, to past the wrap width.
    for (Integer x : {-100, 200, 1400, 2900, 6000})
      ASSERT_EQ(Live.PositionAt({x, y}), full.PositionAt(Doc, {x, y})) << When << ": at " << x << "," << y;
  }
  // The bounds are clamped to the line count, so a short document, such as the one left after
  // everything is deleted, still gives a valid slice.
  const std::size_t from = std::min<std::size_t>(2, full.Lines.size()), to = std::min<std::size_t>(7, full.Lines.size());
  const TLayout slice = Live.Slice(from, to);
  ASSERT_EQ(slice.Lines.size(), to - from) << When;
  for (std::size_t i = 0; i < slice.Lines.size(); ++i) EXPECT_TRUE(slice.Lines[i] == full.Lines[i + from]) << When;
}

// Halfway into the paragraph's text, rounding down: a seven-character paragraph starting at 20
// gives 23, and an empty paragraph gives its start.
Integer Middle(const TDocument& D, Integer Para) {
  return D.ParagraphStart(Para) + static_cast<Integer>(D.Paragraph(Para).Text.size()) / 2;
}

// A named change: the name labels failures, and Apply changes the document in place.
struct Edit {
  const char* Name;
  std::function<void(TDocument&)> Apply;
};

TEST(RichLiveLayout, AfterEveryKindOfEditItsLinesAndAnswersAreThoseOfAFullLayout) {
  TCharFormat big;
  big.Size = 480;
  big.Bold = true;
  // Left at its defaults; when applied with only the Numbering field, it takes the numbering off.
  TParaFormat none;
  // The edits run in this order on one document, each on the result of those before it, so
  // paragraph numbers refer to the document as it stands at that point.
  const Edit edits[] = {
      {"typing in a wrapped paragraph", [](TDocument& d) { d.Replace(Middle(d, 4), Middle(d, 4), u"字"); }},
      {"typing enough to wrap once more",
       [](TDocument& d) { d.Replace(Middle(d, 6), Middle(d, 6), u" more and more words to wrap the line"); }},
      {"typing at the end", [](TDocument& d) { d.Replace(d.Length(), d.Length(), u"x"); }},
      {"Enter inside a numbered paragraph", [](TDocument& d) { d.Replace(Middle(d, 2), Middle(d, 2), u"\r"); }},
      {"Backspace joining two paragraphs of the list",
       [](TDocument& d) { d.Replace(d.ParagraphStart(4) - 1, d.ParagraphStart(4), u""); }},
      {"a paste of several paragraphs",
       [](TDocument& d) {
         // Copies from the middle of paragraph 1 to the middle of paragraph 4 and inserts that
         // over an empty range in the middle of paragraph 9, which adds paragraphs there.
         const TDocument piece = d.Copy(Middle(d, 1), Middle(d, 4));
         d.Insert(Middle(d, 9), Middle(d, 9), piece);
       }},
      {"a selection across paragraphs typed over",
       [](TDocument& d) { d.Replace(Middle(d, 3), Middle(d, 6), u"joined"); }},
      {"a larger bold format over two paragraphs",
       [&](TDocument& d) {
         d.ApplyFormat(Middle(d, 5), Middle(d, 6), big, TFormatFields{TFormatField::Size, TFormatField::Bold});
       }},
      {"numbering taken off in the middle of the list",
       [&](TDocument& d) {
         d.ApplyParaFormat(d.ParagraphStart(2), d.ParagraphStart(2), none, TParaFields{TParaField::Numbering});
       }},
      {"numbering put back, joining the list again",
       [&](TDocument& d) {
         TParaFormat f;
         f.Numbering = TNumbering::Arabic;
         d.ApplyParaFormat(d.ParagraphStart(2), d.ParagraphStart(2), f, TParaFields{TParaField::Numbering});
       }},
      {"a picture inserted",
       [](TDocument& d) {
         d.InsertObject(Middle(d, 7), Middle(d, 7), MakePictureAnchor(TPictureKind::Png, "none", 20, 20, 900, 700));
       }},
      {"an empty last paragraph given a larger font",
       [&](TDocument& d) {
         // A break at the end makes an empty last paragraph, and the format is then applied to the
         // empty range at its end.
         d.Replace(d.Length(), d.Length(), u"\r");
         d.ApplyFormat(d.Length(), d.Length(), big, TFormatFields{TFormatField::Size});
       }},
      {"a paste undone (three changes before one update)",
       [](TDocument& d) {
         const Integer at = Middle(d, 3);
         // Copying an empty range gives an empty document, and inserting it over the pasted range
         // takes the paste out again; the live layout sees only the net result at the next Update.
         const TDocument before = d.Copy(at, at);
         const TDocument piece = d.Copy(d.ParagraphStart(6), d.ParagraphStart(9));
         d.Insert(at, at, piece);
         d.Insert(at, at + piece.Length(), before);
       }},
      {"more changes than the journal keeps",
       [](TDocument& d) {
         // kJournalSize + 10 changes run past the journal, so the changes since the last Update
         // can't all be listed, and the layout must still come out equal.
         for (std::size_t i = 0; i < TDocument::kJournalSize + 10; ++i) d.Replace(Middle(d, 1), Middle(d, 1), u"a");
       }},
      {"a batch beyond the journal, kept: typing, breaks and joins on and on, then before them",
       [](TDocument& d) {
         // Kept, the journal holds every change of the batch. The loop re-reads ParagraphCount,
         // which grows with each break typed. Where p % 6 == 4, the break ending paragraph p is
         // deleted, so at p = 4 the 字 and break just typed are joined back into one paragraph.
         d.KeepJournal(true);
         for (Integer p = 0; p + 1 < d.ParagraphCount(); p += 2) {
           d.Replace(Middle(d, p), Middle(d, p), p % 4 == 0 ? u"字\r" : u"字字");
           if (p % 6 == 4) d.Replace(d.ParagraphStart(p + 1) - 1, d.ParagraphStart(p + 1), u"");
         }
         for (std::size_t i = 0; i < TDocument::kJournalSize; ++i) d.Replace(Middle(d, 0), Middle(d, 0), u"a");
         d.Replace(Middle(d, 1), Middle(d, 1), u"\r");
       }},
      {"the document assigned from a changed copy",
       [](TDocument& d) {
         // Only the copy gets the two new breaks, and assigning it back replaces the whole
         // document the live layout last saw.
         TDocument other = d;
         other.Replace(Middle(other, 5), Middle(other, 5), u"\rnew paragraph\r");
         d = other;
       }},
      {"everything deleted", [](TDocument& d) { d.Replace(0, d.Length(), u""); }},
      {"text typed into the empty document", [](TDocument& d) { d.Replace(0, 0, u"one\rtwo"); }},
  };
  TDocument doc = Sample();
  TLiveLayout live;
  live.Update(doc, kWrap, kWrap);
  ExpectSameAsFull(live, doc, "at first");
  for (const Edit& e : edits) {
    e.Apply(doc);
    live.Update(doc, kWrap, kWrap);
    // (A batch that kept the journal lets it go once laid out.)
    doc.KeepJournal(false);
    ExpectSameAsFull(live, doc, e.Name);
  }
}

TEST(RichLiveLayout, AnotherWidthOrDocumentLaysEverythingOutAgain) {
  TDocument doc = Sample();
  TLiveLayout live;
  live.Update(doc, kWrap, kWrap);
  // A different width changes where lines wrap, so the line count must match a full layout at
  // 1500.
  live.Update(doc, 1500, 1500);
  EXPECT_EQ(live.LineCount(), TLayout::Make(doc, 1500, 1500).Lines.size());
  // Back to kWrap, then a different document: lines laid out for doc must not be reused for other.
  live.Update(doc, kWrap, kWrap);
  TDocument other(Tahoma());
  other.SetPlainText(u"other text");
  live.Update(other, kWrap, kWrap);
  ExpectSameAsFull(live, other, "another document");
}

// The band an update reports: the changed paragraph alone while heights
// stay, down to the end when they move, nothing without a change.
TEST(RichLiveLayout, TheChangedBandCoversWhatMovedAndNoMore) {
  TDocument doc(Tahoma());
  String text;
  for (int i = 0; i < 40; ++i) text += u"short line " + IntToStr(i) + u"\r";
  doc.SetPlainText(text + u"end");
  TLiveLayout live;
  live.Update(doc, kWrap, kWrap);
  const Integer height = live.Height();
  // A copy taken before any edit; its Top and Height give the expected bands.
  const TLine line10 = live.Line(10);

  live.Update(doc, kWrap, kWrap);
  // The band is empty, with its top at or below its bottom, when nothing has changed since the
  // last Update.
  EXPECT_GE(live.ChangedTop(), live.ChangedBottom()) << "nothing changed";

  // One more character leaves the line's height as it was, so the band is that line alone.
  doc.Replace(line10.Start + 2, line10.Start + 2, u"x");
  live.Update(doc, kWrap, kWrap);
  EXPECT_EQ(live.ChangedTop(), line10.Top);
  EXPECT_EQ(live.ChangedBottom(), line10.Top + line10.Height);

  // A break two characters in adds a line and moves every line below it, so the band runs down to
  // the new height.
  doc.Replace(line10.Start + 2, line10.Start + 2, u"\r");
  live.Update(doc, kWrap, kWrap);
  EXPECT_EQ(live.ChangedTop(), line10.Top);
  EXPECT_EQ(live.ChangedBottom(), live.Height());
  EXPECT_GT(live.Height(), height);

  doc.Replace(line10.Start + 2, line10.Start + 3, u"");
  live.Update(doc, kWrap, kWrap);
  EXPECT_EQ(live.ChangedTop(), line10.Top);
  EXPECT_EQ(live.ChangedBottom(), height + line10.Height) << "down to the old, larger height";
}

TEST(RichLiveLayout, ALongDocumentStaysEqualThroughPastesAndDeletionsOfManyParagraphs) {
  TDocument doc(Tahoma());
  String text;
  // 700 paragraphs; those with i % 50 == 7 (7, 57, 107, ...) are long enough to wrap.
  for (int i = 0; i < 700; ++i) text += u"p" + IntToStr(i) + (i % 50 == 7 ? u" long enough to wrap onto a second line here" : u"") + u"\r";
  doc.SetPlainText(text + u"end");
  TLiveLayout live;
  live.Update(doc, kWrap, kWrap);
  // Paragraphs 100 to 399, since the range ends at the start of paragraph 400.
  const TDocument block = doc.Copy(doc.ParagraphStart(100), doc.ParagraphStart(400));
  // The paste goes in one character into paragraph 350. The deletion keeps the first character of
  // paragraph 20 and removes everything up to the start of paragraph 520, joining the two.
  const Edit edits[] = {
      {"three hundred paragraphs pasted", [&](TDocument& d) { d.Insert(d.ParagraphStart(350) + 1, d.ParagraphStart(350) + 1, block); }},
      {"five hundred deleted", [](TDocument& d) { d.Replace(d.ParagraphStart(20) + 1, d.ParagraphStart(520), u""); }},
      {"Enter at the start and the end",
       [](TDocument& d) {
         d.Replace(0, 0, u"\r");
         d.Replace(d.Length(), d.Length(), u"\r");
       }},
  };
  for (const Edit& e : edits) {
    e.Apply(doc);
    live.Update(doc, kWrap, kWrap);
    ExpectSameAsFull(live, doc, e.Name);
  }
}

// Running sums against a plain vector through a long series of inserts,
// erasures and changes that split, empty and pack chunks.
TEST(RichRunningSums, SumsAndCountsMatchAPlainSequenceThroughInsertsAndErasures) {
  TRunningSums sums;
  std::vector<Integer> plain;
  unsigned seed = 12345;
  // A small linear congruential generator with a fixed seed, so every run takes the same steps;
  // (seed >> 8) % n drops the low bits before taking a value below n.
  const auto next = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const auto check = [&](int step) {
    ASSERT_EQ(sums.Size(), plain.size()) << step;
    // prefix[i] is the sum of the first i values, so prefix has one more entry than plain and
    // starts at 0.
    std::vector<Integer> prefix{0};
    for (Integer v : plain) prefix.push_back(prefix.back() + v);
    for (std::size_t i = 0; i < prefix.size(); ++i) ASSERT_EQ(sums.Sum(i), prefix[i]) << step << " sum " << i;
    ASSERT_EQ(sums.Total(), prefix.back()) << step;
    // Every sum reached, one short of it, and past the total: the most
    // leading values within it.
    std::vector<Integer> limits{-1, prefix.back() + 5};
    for (Integer p : prefix) limits.insert(limits.end(), {p, p - 1});
    for (Integer limit : limits) {
      // CountWithin(limit) is the number of leading values whose running sum stays at or below
      // limit. With values 2, 2, 2 and limit 5, the prefixes 2, 4, 6 give 2; a zero value repeats
      // a prefix and is counted while that prefix fits.
      const auto within = std::upper_bound(prefix.begin() + 1, prefix.end(), limit) - (prefix.begin() + 1);
      ASSERT_EQ(sums.CountWithin(limit), limit < 0 ? 0u : static_cast<std::size_t>(within))
          << step << " within " << limit;
    }
  };
  // Starts with 300 values of 2.
  sums.Assign(std::vector<Integer>(300, 2));
  plain.assign(300, 2);
  check(-1);
  for (int step = 0; step < 150; ++step) {
    // at runs up to the size itself, so inserts can also go at the end.
    const auto at = static_cast<std::size_t>(next(static_cast<unsigned>(plain.size()) + 1));
    switch (next(4)) {
      case 0: {  // a few, or many, inserted (zeros, then set)
        // When next(5) is 0, 300 to 499 values go in at once, otherwise 1 to 4; the inserted
        // values start at 0 and are then raised by Add.
        const std::size_t n = next(5) == 0 ? 300 + next(200) : 1 + next(4);
        sums.Insert(at, n);
        plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), n, 0);
        for (std::size_t i = at; i < at + n; ++i) {
          const auto v = static_cast<Integer>(next(7));
          sums.Add(i, v);
          plain[i] += v;
        }
        break;
      }
      case 1: {
        // The count is clamped to the values after at, so when at is at the end nothing is erased.
        const std::size_t n = std::min<std::size_t>(next(5) == 0 ? 400 : 1 + next(3), plain.size() - std::min(at, plain.size()));
        sums.Erase(at, n);
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(std::min(at, plain.size())),
                    plain.begin() + static_cast<std::ptrdiff_t>(std::min(at, plain.size()) + n));
        break;
      }
      // Cases 2 and 3 add to one existing value, and are skipped when at is at the end.
      default:
        if (at < plain.size()) {
          const auto v = static_cast<Integer>(next(9));
          sums.Add(at, v);
          plain[at] += v;
        }
    }
    check(step);
  }
}

// The gap sequence against a vector: items in order whatever moves the gap,
// growing it or erasing across it.
TEST(RichGapSequence, ItemsStayInOrderThroughInsertsAndErasuresAnywhere) {
  // unique_ptr items can only be moved, so inserting and erasing have to move them, never copy
  // them.
  TGapSequence<std::unique_ptr<int>> gaps;
  std::vector<int> plain;
  unsigned seed = 777;
  const auto next = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  int made = 0;
  for (int step = 0; step < 400; ++step) {
    const auto at = static_cast<std::size_t>(next(static_cast<unsigned>(plain.size()) + 1));
    if (next(3) != 0) {
      std::vector<std::unique_ptr<int>> items;
      // Mostly 1 to 3 items, now and then 40 to 99 at once; plain gets the same numbers in the
      // same places, and made counts up so that every item is distinct.
      for (std::size_t n = next(6) == 0 ? 40 + next(60) : 1 + next(3); n > 0; --n) {
        plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at + items.size()), made);
        items.push_back(std::make_unique<int>(made++));
      }
      gaps.insert(at, items.data(), items.size());
    } else {
      // Clamped to the items after at, so when at is at the end nothing is erased.
      const std::size_t n = std::min<std::size_t>(1 + next(30), plain.size() - at);
      gaps.erase(at, n);
      plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at), plain.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    ASSERT_EQ(gaps.size(), plain.size()) << step;
    for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(*gaps[i], plain[i]) << step << " item " << i;
  }
  // Reading through a const reference checks the const operator[] as well.
  const TGapSequence<std::unique_ptr<int>>& seen = gaps;
  EXPECT_EQ(*seen[0], plain[0]);
}

// The journal a layout reads: each change with the paragraphs it
// replaced, chained from version to version.
TEST(RichDocumentJournal, ChangesAreListedFromAVersionAndForgottenPastTheJournalOrAClear) {
  TDocument doc;
  // Three paragraphs: a at 0, a break at 1 and b at 2, so position 2 is the start of paragraph 1.
  doc.SetPlainText(u"a\rb\rc");
  const Integer v0 = doc.Version();
  doc.Replace(2, 2, u"x");       // inside paragraph 1
  // Inserted before a, the two breaks turn paragraph 0 into three paragraphs.
  doc.Replace(0, 0, u"1\r2\r");  // paragraph 0 becomes three
  std::vector<TDocument::TParaChange> changes;
  ASSERT_TRUE(doc.ChangesSince(v0, changes));
  ASSERT_EQ(changes.size(), 2u);
  // Each change records the version it was made on, and the first one was made on v0.
  EXPECT_EQ(changes[0].Before, v0);
  // Paragraph 1 was replaced by one paragraph: First 1, Removed 1, Added 1.
  EXPECT_EQ((std::array<Integer, 3>{changes[0].First, changes[0].Removed, changes[0].Added}),
            (std::array<Integer, 3>{1, 1, 1}));
  EXPECT_EQ((std::array<Integer, 3>{changes[1].First, changes[1].Removed, changes[1].Added}),
            (std::array<Integer, 3>{0, 1, 3}));
  // From the current version there is nothing to list, and that still counts as success.
  EXPECT_TRUE(doc.ChangesSince(doc.Version(), changes));
  EXPECT_TRUE(changes.empty());

  TDocument other;
  other.SetPlainText(u"a\rb\rc");
  EXPECT_NE(other.Version(), v0) << "versions are never shared";
  // Another document's version is unknown to this journal, so nothing can be listed from it.
  EXPECT_FALSE(doc.ChangesSince(other.Version(), changes));

  const Integer v1 = doc.Version();
  // kJournalSize + 1 changes push out the first change made after v1, so the changes since v1 can
  // no longer be listed in full.
  for (std::size_t i = 0; i <= TDocument::kJournalSize; ++i) doc.Replace(0, 0, u"y");
  EXPECT_FALSE(doc.ChangesSince(v1, changes));
  const Integer v2 = doc.Version();
  // Clear forgets the journal.
  doc.Clear();
  EXPECT_FALSE(doc.ChangesSince(v2, changes));

  // Kept, it holds every change until let go.
  const Integer v3 = doc.Version();
  doc.KeepJournal(true);
  // Three times the journal's size, all of it kept while KeepJournal is on.
  for (std::size_t i = 0; i < 3 * TDocument::kJournalSize; ++i) doc.Replace(0, 0, u"z");
  ASSERT_TRUE(doc.ChangesSince(v3, changes));
  EXPECT_EQ(changes.size(), 3 * TDocument::kJournalSize);
  doc.KeepJournal(false);
  // Letting go drops what the journal can't hold, but changes made after that point are listed
  // again.
  EXPECT_FALSE(doc.ChangesSince(v3, changes));
  const Integer v4 = doc.Version();
  doc.Replace(0, 0, u"z");
  EXPECT_TRUE(doc.ChangesSince(v4, changes));
}

}  // namespace
