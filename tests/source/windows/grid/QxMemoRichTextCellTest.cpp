// Rich text recognised in every kind of memo cell: without the grid's
// rich-edit entry such a cell shows "(Memo)" whatever memo type holds it,
// and plain memos keep their lines.
#include <gtest/gtest.h>

#include "QxCellControlsSupport.h"

namespace {

// A data set whose blob streams carry a text blob's characters as UTF-16LE
// code units, as the fields' byte contract has it.
class TUnicodeMemoDataSet : public TClientDataSet {
  DECLARE_CLASS(TUnicodeMemoDataSet, TClientDataSet)
 public:
  using TClientDataSet::TClientDataSet;
  TStream* CreateBlobStream(TField* Field, TBlobStreamMode Mode) override {
    auto* blob = DynCast<TBlobField>(Field);
    if (!blob || blob->DataType() == TFieldType::ftBlob) return TClientDataSet::CreateBlobStream(Field, Mode);
    auto* s = new TMemoryStream();
    for (Char c : blob->AsString()) {
      const Byte units[2] = {static_cast<Byte>(c & 0xFF), static_cast<Byte>(c >> 8)};
      s->Write(units, 2);
    }
    s->SetPosition(0);
    return s;
  }
};
IMPLEMENT_CLASS(TUnicodeMemoDataSet, TClientDataSet)

class QxMemoRichTextCell : public QxCellControlsFixture {};

}  // namespace

TEST_F(QxMemoRichTextCell, RichTextInAnyMemoTypeShowsTheMemoTextWithoutTheRichEdit) {
  const String rtf = u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 粗體 \\b Hello\\b0\\par}";
  const char16_t* const names[] = {u"WIDE", u"MEMO", u"FMT", u"CLOB", u"BIN"};
  const TFieldType types[] = {TFieldType::ftWideMemo, TFieldType::ftMemo, TFieldType::ftFmtMemo, TFieldType::ftOraClob,
                              TFieldType::ftBlob};
  cds = new TUnicodeMemoDataSet(form);
  cds->FieldDefs()->Add(u"ID", TFieldType::ftInteger, 0);
  for (Integer i = 0; i < 5; ++i) cds->FieldDefs()->Add(names[i], types[i], 0);
  cds->CreateDataSet();
  cds->SetLogChanges(false);
  cds->AppendRecord({Variant(1), Variant(rtf), Variant(rtf), Variant(rtf), Variant(rtf), Variant(u"{\\rtf1 bin}")});
  cds->AppendRecord({Variant(2), Variant(u"第一行\n第二行"), Variant(u"第一行\n第二行"), Variant(u"第一行\n第二行"),
                     Variant(u"第一行\n第二行"), Variant(u"plain")});
  cds->First();
  source->SetDataSet(cds);
  auto* grid = makeGrid();
  for (const char16_t* n : names) grid->ControlType()->Add(String(n) + u";RichEdit;");
  withoutEntries();
  show(form);

  for (Integer col = 1; col <= 5; ++col) {
    SCOPED_TRACE(Narrow(String(names[col - 1])));
    cds->First();
    EXPECT_EQ(Narrow(grid->GetFieldValue(col)), "(Memo)") << "rich text";
    cds->Next();
    const String plain = grid->GetFieldValue(col);
    // A wide memo shows its text as stored, the others their lines.
    const char* const shown = col == 1 ? "第一行\n第二行" : col == 5 ? "plain" : "第一行\r\n第二行";
    EXPECT_EQ(Narrow(plain), shown) << "plain text is shown";
  }

  // With the rich edit entry a rich memo goes to the rich edit instead.
  SetQxGridRichEditCreator(&MakeRichEdit);
  auto* other = makeGrid();
  other->ControlType()->Assign(grid->ControlType());
  pump();
  cds->First();
  EXPECT_NE(Narrow(other->GetFieldValue(2)), "(Memo)");
}
