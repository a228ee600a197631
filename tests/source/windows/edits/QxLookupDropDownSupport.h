// The lookup combo's drop-down tests: a lookup table of customers with
// Traditional Chinese names (CUST_NO integer, NAME, CITY; CUST_NO from
// 1001 on), and lookup combos placed on the fixture's form over it.
#pragma once

#include "platform/db/DBClient.h"
#include "source/windows/edits/qxdblook.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"
#include "tests/source/windows/edits/QxLookupProbe.h"

class QxLookupFixture : public QxEditsFixture {
 protected:
  // The customers' table, open on its first record. Names run through
  // surnames and given names: 王志明, 李淑芬, 張家豪, ...
  TClientDataSet* lookupTable(Integer Rows) {
    static const char16_t* const kSurnames[] = {u"王", u"李", u"張", u"劉", u"陳", u"楊", u"黃"};
    static const char16_t* const kGiven[] = {u"志明", u"淑芬", u"家豪", u"美玲", u"建宏", u"怡君", u"俊傑", u"雅婷"};
    static const char16_t* const kCities[] = {u"臺北", u"臺中", u"高雄", u"花蓮"};
    table = new TClientDataSet(form);
    table->FieldDefs()->Add(u"CUST_NO", TFieldType::ftInteger, 0);
    table->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
    table->FieldDefs()->Add(u"CITY", TFieldType::ftString, 10);
    table->CreateDataSet();
    table->SetLogChanges(false);
    for (Integer i = 0; i < Rows; ++i)
      table->AppendRecord(
          {Variant(1001 + i), Variant(String(kSurnames[i % 7]) + kGiven[i % 8]), Variant(String(kCities[i % 4]))});
    table->First();
    table->FieldByName(u"CUST_NO")->SetDisplayLabel(u"客戶編號");
    table->FieldByName(u"NAME")->SetDisplayLabel(u"客戶名稱");
    table->FieldByName(u"CITY")->SetDisplayLabel(u"城市");
    return table;
  }
  static String nameOf(Integer Row) {
    static const char16_t* const kSurnames[] = {u"王", u"李", u"張", u"劉", u"陳", u"楊", u"黃"};
    static const char16_t* const kGiven[] = {u"志明", u"淑芬", u"家豪", u"美玲", u"建宏", u"怡君", u"俊傑", u"雅婷"};
    return String(kSurnames[Row % 7]) + kGiven[Row % 8];
  }

  // An unbound lookup combo at (L, T), W wide, over the lookup table (made
  // with Rows records when none is made yet): the value field CUST_NO, the
  // columns NAME and CITY (NAME the display field), options as given.
  TLookupProbe* combo(Integer L = 10, Integer T = 10, Integer W = 200, TqxDBLookupListOptions Options = {},
                      Integer Rows = 20) {
    if (!table) lookupTable(Rows);
    auto* c = new TLookupProbe(form);
    c->SetBounds(L, T, W, 25);
    c->SetParent(form);
    overCustomers(c, table, Options);
    return c;
  }
  // Makes c look customers up in Table: the value field CUST_NO, the
  // columns NAME and CITY (NAME the display field), options as given.
  static void overCustomers(TqxDBCustomLookupCombo* c, TDataSet* Table, TqxDBLookupListOptions Options) {
    c->Selected()->Add(u"NAME\t10\t客戶名稱");
    c->Selected()->Add(u"CITY\t6\t城市");
    c->SetLookupTable(Table);
    c->SetLookupField(u"CUST_NO");
    c->SetOptions(Options);
  }
  // Shows the form, focuses the combo and opens its drop-down with F4.
  void open(TqxDBCustomLookupCombo* c) {
    show(form);
    c->SetFocus();
    pump();
    key(VK_F4);
    pump();
  }
  static bool isOpen(TqxDBCustomLookupCombo* c) { return c->Grid()->Visible(); }
  static RECT windowRect(TWinControl* c) {
    RECT r{};
    GetWindowRect(c->Handle(), &r);
    return r;
  }
  // The centre of a data row of the open grid, in its client coordinates.
  static TPoint rowCentre(TqxPopupGrid* g, Integer DataRow) {
    const Integer row = DataRow + g->TitleOffset();
    const TRect r = g->CellRect(0, row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  TClientDataSet* table = nullptr;
};
