// A paste into the grid's integer and float edits with button: the kind's
// character filter judges the pasted text as if it were typed where it
// lands, and a text it refuses beeps and changes nothing (the plain kind
// takes any text).
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/VynGridEditors.h"
#include "platform/core/Locale.h"
#include "platform/ui/Clipbrd.h"

namespace {

class GridEditBtnPasteTest : public EditorsFixture {
 protected:
  TVynStringGrid* g = nullptr;
  TGridEditBtn* edit(TEditorType Kind, const String& Cell) {
    form = newForm(500, 300);
    g = new TVynStringGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 480, 200);
    g->SetColCount(3);
    g->SetRowCount(3);
    g->SetOptions(g->Options() + goEditing);
    g->SetDefaultEditor(Kind);
    g->SetCells(1, 1, Cell);
    show(form);
    g->SetCol(1);
    g->SetRow(1);
    g->SetFocus();
    pump();
    key(VK_F2);
    return static_cast<TGridEditBtn*>(g->BtnEdit());
  }
};

TEST_F(GridEditBtnPasteTest, TheIntegerAndFloatKindsTakeOnlyWhatTheirFilterTakes) {
  using K = TEditorType;
  struct Case {
    const char* name;
    K kind;
    bool comma;   // the decimal comma, the full stop as thousand separator
    String cell;  // the text, the caret at SelStart with SelLength selected
    Integer start, length;
    String clip;
    String result;  // the cell text as it was when refused
  } cases[] = {
      {"digits into an integer", K::edNumericEditBtn, false, u"12", 1, 0, u"34", u"1342"},
      {"letters into an integer", K::edNumericEditBtn, false, u"12", 2, 0, u"3a", u"12"},
      {"Chinese into an integer", K::edNumericEditBtn, false, u"12", 2, 0, u"\u4E2D", u"12"},
      {"a line break inside", K::edNumericEditBtn, false, u"", 0, 0, u"1\r\n2", u""},
      {"a trailing line break", K::edNumericEditBtn, false, u"", 0, 0, u"12\r\n", u"12"},
      {"a minus sign first", K::edNumericEditBtn, false, u"12", 0, 0, u"-3", u"-312"},
      {"a minus sign after the start", K::edNumericEditBtn, false, u"12", 1, 0, u"-3", u"12"},
      {"a second minus sign", K::edNumericEditBtn, false, u"-12", 0, 0, u"-", u"-12"},
      {"a minus sign over the selected one", K::edNumericEditBtn, false, u"-12", 0, 1, u"-5", u"-512"},
      {"a decimal point into an integer", K::edNumericEditBtn, false, u"1", 1, 0, u".5", u"1"},
      {"a decimal point into a float", K::edFloatEditBtn, false, u"1", 1, 0, u".5", u"1.5"},
      {"a second decimal point", K::edFloatEditBtn, false, u"1.2", 3, 0, u".5", u"1.2"},
      {"a decimal point over the selected one", K::edFloatEditBtn, false, u"1.2", 1, 2, u".7", u"1.7"},
      {"the thousand separator", K::edFloatEditBtn, false, u"", 0, 0, u"1,000", u""},
      {"the decimal comma", K::edFloatEditBtn, true, u"", 0, 0, u"1,5", u"1,5"},
      {"a full stop under the decimal comma", K::edFloatEditBtn, true, u"", 0, 0, u"1.5", u""},
      {"an exponent", K::edFloatEditBtn, false, u"", 0, 0, u"1e5", u""},
      {"anything into the plain kind", K::edEditBtn, false, u"ab", 2, 0, u"-x.\u4E2D", u"ab-x.\u4E2D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLocaleGuard locale;
    if (c.comma) {
      FormatSettings().DecimalSeparator = u',';
      FormatSettings().ThousandSeparator = u'.';
    }
    TGridEditBtn* e = edit(c.kind, c.cell);
    ASSERT_TRUE(e && e->Visible());
    e->SetSelStart(c.start);
    e->SetSelLength(c.length);
    Clipboard()->SetAsText(c.clip);
    const size_t beepsBefore = headless().Beeps().size();
    SendMessageW(e->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(e->Text(), c.result);
    const bool refused = c.result == c.cell && !c.clip.empty();
    EXPECT_EQ(headless().Beeps().size() - beepsBefore, refused ? 1u : 0u);
    key(VK_RETURN);
    EXPECT_EQ(g->Cells(1, 1), c.result);
    form->Free();
    form = nullptr;
  }
}

}  // namespace
