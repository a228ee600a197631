// Rich-text cells edited in place: sub- and superscript, the cell's text
// stored back from the rich edit (unchanged cells keep their text, Chinese
// stays whole, pictures stay), the row growing while typing up to the
// grid's bottom, the arrows handed to the grid and the selection event.
#include <gtest/gtest.h>

#include <vector>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/ui/RichEdit.h"
#include "tests/gridlib/core/CoreFixture.h"

namespace {

class RichTextCellEditingTest : public CoreFixture {};

// Returns true only when every character is at most 0x7F, so an empty string also counts as ASCII;
// the tests use it to check that stored RTF carries no raw non-ASCII characters.
bool Ascii(const String& S) {
  for (Char c : S)
    if (c > 0x7F) return false;
  return true;
}

// In "H2O x2" offset 1 is the first '2' and offset 5 the last '2'. Each case formats one of them,
// then checks that 'H' at offset 0 stays normal and that exactly one of the three Is* queries
// holds at that offset. The third case sets offset 1 back to normal, so only offset 5 is
// superscript when the loop ends.
TEST_F(RichTextCellEditingTest, SubAndSuperscriptSetAndReportTheSelectionsOffset) {
  TProbeVynGrid* g = shown();
  TVynRichEdit* r = g->InplaceRichEdit();
  ASSERT_NE(r, nullptr);
  r->Lines()->SetText(u"H2O x2");
  struct Case {
    Integer start;
    void (TVynRichEdit::*set)();
    bool normal, sub, super;
  };
  const Case cases[] = {
      {1, &TVynRichEdit::SelSubscript, false, true, false},
      {5, &TVynRichEdit::SelSuperscript, false, false, true},
      {1, &TVynRichEdit::SelNormal, true, false, false},
  };
  for (const Case& c : cases) {
    r->SetSelStart(c.start);
    r->SetSelLength(1);
    (r->*c.set)();
    r->SetSelStart(0);
    r->SetSelLength(1);
    EXPECT_TRUE(r->IsSelNormal()) << "the characters beside stay as they were";
    r->SetSelStart(c.start);
    r->SetSelLength(1);
    EXPECT_EQ(r->IsSelNormal(), c.normal) << c.start;
    EXPECT_EQ(r->IsSelSubscript(), c.sub) << c.start;
    EXPECT_EQ(r->IsSelSuperscript(), c.super) << c.start;
  }
  // Stored and loaded again, the superscript is still there.
  g->RichToCell(1, 1, r);
  // Storing into cell (1,1) and loading it back must keep the superscript at offset 5.
  g->CellToRich(1, 1, r);
  r->SetSelStart(5);
  r->SetSelLength(1);
  EXPECT_TRUE(r->IsSelSuperscript());
}

TEST_F(RichTextCellEditingTest, CellsGoThroughTheRichEditAndBackWithoutLosingText) {
  TProbeVynGrid* g = shown();
  TVynRichEdit* r = g->InplaceRichEdit();
  struct Case {
    const char* name;
    String cell;
    // Each case has a cell value, which is either plain Unicode or RTF, and the text the rich edit
    // shows once that value is loaded.
    String plain;  // the text the cell shows
  };
  const Case cases[] = {
      {"Chinese plain text", u"客戶資料\r\n第二行", u"客戶資料\r\n第二行"},
      {"RTF made elsewhere in Big5 with a picture",
       u"{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0\\fcharset136 PMingLiU;}}\\f0 \\'ab\\'c8\\'a4\\'e1{\\b x}"
       u"{\\pict\\wmetafile8 0102}}",
       u"客戶x"},
      {"RTF with Unicode escapes", u"{\\rtf1 {\\i \\u23458?\\u25142?}}", u"客戶"},
  };
  for (const Case& c : cases) {
    g->SetCells(1, 1, c.cell);
    g->CellToRich(1, 1, r);
    g->RichToCell(1, 1, r);
    // Loading and storing with no edit in between must give back the exact cell value, RTF
    // included.
    EXPECT_EQ(Text(g->Cells(1, 1)), Text(c.cell)) << c.name << ": loaded and stored unchanged";
    r->Lines()->SetText(u"other");
    // Loading other text first makes the next CellToRich reload the cell for real, so the checks
    // below cannot pass on what is left in the editor.
    EXPECT_NE(Text(g->RichToString(r)), Text(c.cell)) << c.name << ": other text loaded since";
    g->CellToRich(1, 1, r);

    // The start is set 10 past the text length so it lands at the end, where the added character
    // goes.
    r->SetSelStart(r->Perform(WM_GETTEXTLENGTH, 0, 0) + 10);  // the end
    r->SetSelText(u"改");
    const String stored = g->RichToString(r);
    // Once the text is edited it is stored as RTF, and every non-ASCII character in it must be
    // escaped.
    EXPECT_TRUE(Ascii(stored)) << c.name << ": RTF as ASCII";
    g->RichToCell(1, 1, r);
    g->CellToRich(1, 1, g->RichEdit());
    // A second rich edit loads the stored value, so the text shown is the case's plain text with
    // the typed character appended.
    EXPECT_EQ(Text(g->RichEdit()->Text()), Text(c.plain + u"改")) << c.name;
  }
  // The picture survives the edit.
  g->SetCells(1, 1, cases[1].cell);
  g->CellToRich(1, 1, r);
  r->SetSelStart(0);
  r->SetSelText(u"前");
  // A character typed before an RTF picture must not drop the picture group from the stored RTF.
  EXPECT_NE(Text(g->RichToString(r)).find("{\\pict\\wmetafile8 0102}"), std::string::npos);

  // In plain-text mode the text is stored as Unicode text.
  r->SetPlainText(true);
  g->SetCells(1, 1, u"{\\rtf1 中}");
  g->CellToRich(1, 1, r);
  r->SetSelStart(100);
  r->SetSelText(u"文");
  // In plain-text mode an RTF-looking cell is read as literal text and stored back with the typed
  // character appended.
  EXPECT_EQ(Text(g->RichToString(r)), Text(u"{\\rtf1 中}文"));
}

TEST_F(RichTextCellEditingTest, TheRowGrowsWhileTypingUntilItWouldPassTheGridsBottom) {
  TProbeVynGrid* g = shown(5, 6, 400, 200);
  g->SizeWhileTyping()->SetHeight(true);
  TVynRichEdit* r = g->InplaceRichEdit();
  r->HandleNeeded();
  const TRect cell = g->CellRect(1, 1);
  // The editor is put exactly over cell (1,1), so it starts at the row's height before any resize
  // request.
  r->SetBounds(cell.Left, cell.Top, cell.Width(), cell.Height());
  const Integer before = g->RowHeights(1);
  std::vector<Integer> sized;
  auto sizedHandler = Handle(g->OnEndRowSize, [&](TObject*, Integer ARow) { sized.push_back(ARow); });
  r->Lines()->SetText(u"one\r\ntwo\r\nthree");
  // EM_REQUESTRESIZE makes the rich edit ask for the size its content needs, and the grid answers
  // that request by resizing the row.
  r->Perform(EM_REQUESTRESIZE, 0, 0);
  EXPECT_GT(g->RowHeights(1), before);
  // The row ends up one pixel taller than the editor.
  EXPECT_EQ(r->Height(), g->RowHeights(1) - 1) << "editor + 4, row + 5";
  // OnEndRowSize fires exactly once, for row 1.
  EXPECT_EQ(sized, std::vector<Integer>{1}) << "the grown row is reported";

  struct Case {
    const char* name;
    String text;
    bool locked;
  };
  // In both cases the row height stays the same: in the first the text would push the row past the
  // grid's bottom, and in the second the editor is locked while it asks for the new size.
  const Case stays[] = {
      {"taller than the grid",
       String(u"line\r\n").append(u"line\r\n").append(String(60, u'x')) + u"\r\n" +
           u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl\r\nm",
       false},
      {"locked", u"1\r\n2\r\n3\r\n4", true},
  };
  for (const Case& c : stays) {
    const Integer height = g->RowHeights(1);
    if (c.locked) r->Lock();
    r->Lines()->SetText(c.text);
    r->Perform(EM_REQUESTRESIZE, 0, 0);
    r->Unlock();
    EXPECT_EQ(g->RowHeights(1), height) << c.name;
  }
  g->SizeWhileTyping()->SetHeight(false);
  r->Lines()->SetText(u"1\r\n2\r\n3\r\n4\r\n5");
  const Integer height = g->RowHeights(1);
  r->Perform(EM_REQUESTRESIZE, 0, 0);
  // With SizeWhileTyping.Height off, a resize request leaves the row as it was.
  EXPECT_EQ(g->RowHeights(1), height) << "without SizeWhileTyping.Height";
}

TEST_F(RichTextCellEditingTest, ARichTextCellOpensItsRichEditAndStoresWhatWasTyped) {
  struct Case {
    const char* name;
    String cell;
    String typed;
    bool rtfBack;
  } cases[] = {
      {"unchanged plain text stays as it was", u"\u4e2d\u6587", u"", false},
      {"unchanged rich text stays as it was", u"{\\rtf1 ab}", u"", false},
      {"typed text goes back as the writer's ASCII", u"\u4e2d", u"x", true},
  };
  for (const Case& c : cases) {
    TProbeVynGrid* g = shown();
    g->SetOptions(g->Options() + goEditing);
    g->SetDefaultEditor(TEditorType::edRichEdit);
    g->SetCells(1, 1, c.cell);
    g->FocusCell(1, 1);
    g->SetFocus();
    key(VK_F2);
    TVynRichEdit* r = g->InplaceRichEdit();
    ASSERT_TRUE(r->Visible()) << c.name;
    EXPECT_TRUE(GridStateOf(*g).EditMode) << c.name;
    EXPECT_EQ(GridStateOf(*g).EditCtrl, r) << c.name;
    EXPECT_TRUE(r->Focused()) << c.name;
    if (!c.typed.empty()) {
      r->SetSelStart(100);
      r->SetSelText(c.typed);
    }
    g->HideInplaceEdit();
    EXPECT_FALSE(r->Visible()) << c.name;
    EXPECT_FALSE(GridStateOf(*g).EditMode) << c.name;
    const String stored = g->Cells(1, 1);
    if (c.rtfBack) {
      EXPECT_TRUE(Ascii(stored)) << c.name;
      EXPECT_NE(Text(stored).find("\\u20013"), std::string::npos) << c.name << ": " << Text(stored);
      EXPECT_NE(Text(stored).find("x"), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(stored, c.cell) << c.name;
    }
  }
}

// With word wrap off, VK_DOWN leaves the editor: the grid moves from row 2 to row 3 and takes the
// focus. With word wrap on, the key stays in the text, so the row stays 3 and the editor keeps the
// focus.
TEST_F(RichTextCellEditingTest, UpAndDownGoBackToTheGridUnlessCellsWrap) {
  TProbeVynGrid* g = shown();
  TVynRichEdit* r = g->InplaceRichEdit();
  g->SetWordWrap(false);
  g->SetRow(2);
  r->SetBounds(10, 10, 80, 20);
  r->SetVisible(true);
  r->SetFocus();
  pump();
  key(VK_DOWN);
  EXPECT_EQ(g->Row(), 3);
  EXPECT_TRUE(g->Focused());
  g->SetWordWrap(true);
  r->SetFocus();
  pump();
  key(VK_DOWN);
  EXPECT_EQ(g->Row(), 3) << "with word wrap the arrow stays in the text";
  EXPECT_TRUE(r->Focused());
}

TEST_F(RichTextCellEditingTest, LosingTheFocusIsNotHandledWhileTheGridMovesItItself) {
  TProbeVynGrid* g = shown();
  TVynRichEdit* r = g->InplaceRichEdit();
  r->SetBounds(10, 30, 80, 20);
  r->SetVisible(true);
  r->Lines()->SetText(u"WWWWWWWW");
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  struct Case {
    bool invoked;
    bool stillShown;  // the selection painted as the focused edit paints it
  };
  // The pixel at (3,3) lies inside the selected "W" run. When InvokedFocusChange is set while the
  // grid takes the focus, the editor keeps painting its selection in the highlight colour. When it
  // is clear, the selection is no longer painted that way. The flag is cleared again before
  // repainting, so the next case starts clean.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    r->SetFocus();
    r->SelectAll();
    pump();
    ASSERT_EQ(pixel(r, 3, 3), highlight);
    GridStateOf(*g).InvokedFocusChange = c.invoked;
    g->SetFocus();
    pump();
    GridStateOf(*g).InvokedFocusChange = false;
    r->Invalidate();
    pump();
    EXPECT_EQ(pixel(r, 3, 3) == highlight, c.stillShown) << c.invoked;
  }
}

TEST_F(RichTextCellEditingTest, TheInplaceEditsSelectionChangeFiresTheGridsEvent) {
  TProbeVynGrid* g = shown();
  Integer fired = 0;
  auto h = Handle(g->OnRichEditSelectionChange, [&](TObject* Sender) {
    EXPECT_EQ(Sender, g);
    ++fired;
  });
  g->InplaceRichEdit()->Lines()->SetText(u"abc");
  g->InplaceRichEdit()->SetSelStart(2);
  // Setting the text and then the start fire the grid's event exactly once in total, and Sender is
  // the grid rather than the editor.
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(g->RichEdit()->OnSelectionChange, nullptr) << "only the in-place edit is hooked";
}

}  // namespace
