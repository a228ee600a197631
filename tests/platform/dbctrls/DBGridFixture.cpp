/*
 * Builds the shared test scene. SetUp makes a form and a data source owned by it. customers fills
 * a client data set and binds it to that source. makeGrid puts a grid on the form that reads from
 * the source and sends its cell drawing to hooks. customers must run after SetUp, because it uses
 * form and source.
 */
#include "DBGridFixture.h"

#include "platform/core/SysUtils.h"

std::string Narrow(const String& s) { return StringToUtf8(s); }

void DBGridFixture::SetUp() {
  UiFixture::SetUp();
  RegisterDBControlClasses();
  form = newForm(600, 400);
  source = new TDataSource(form);
}

TClientDataSet* DBGridFixture::customers(Integer Rows) {
  cds = new TClientDataSet(form);
  cds->FieldDefs()->Add(u"CODE", TFieldType::ftString, 8);
  cds->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
  cds->FieldDefs()->Add(u"QTY", TFieldType::ftInteger, 0);
  cds->FieldDefs()->Add(u"CHG_USER", TFieldType::ftString, 2);
  cds->CreateDataSet();
  cds->DisableControls();
  for (Integer i = 1; i <= Rows; ++i) {
    String n = IntToStr(i);
    // Codes are zero-padded to three digits: i = 7 gives "C007", and i = 1234 gets no padding and
    // gives "C1234".
    cds->AppendRecord({Variant(u"C" + String(3 - std::min<std::size_t>(3, n.size()), u'0') + n),
                       Variant(u"Name " + n), Variant(i * 10), Variant(String())});
  }
  cds->First();
  cds->EnableControls();
  source->SetDataSet(cds);
  return cds;
}

TDBGrid* DBGridFixture::makeGrid(Integer Width, Integer Height) {
  auto* g = new TDBGrid(form);
  g->SetBorderStyle(TBorderStyle::bsNone);
  g->SetBounds(0, 0, Width, Height);
  g->SetParent(form);
  g->SetDataSource(source);
  g->OnDrawColumnCell = TDrawColumnCellEvent(&hooks, &GridHooks::DrawColumnCell);
  return g;
}

TPoint DBGridFixture::centre(TCustomGrid* g, Integer col, Integer row) {
  TRect r = g->CellRect(col, row);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}
