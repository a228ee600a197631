// The lookup combo's test fixture: a customer table with Traditional Chinese
// names to look up, orders that refer to it (a plain customer-number field,
// a branch and a platform lookup field over both), the lookup combo placed
// on the form, and a fixture for its looks.
//
// Typing, choosing and closing go through the input path: the helpers
// below focus, open with F4, move the drop-down's highlight with the arrows
// and click its rows, as a person does.
#pragma once

#include <vector>

#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/qxdblook.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"
#include "tests/source/windows/edits/QxIndexedTableSupport.h"
#include "tests/source/windows/edits/QxLookupProbe.h"

// A client data set whose own Locate is counted and noted (fields, value,
// options), and which can be told to lie: answer found while landing on
// its first record.
class TWatchedSet : public TClientDataSet {
 public:
  explicit TWatchedSet(TComponent* AOwner) : TClientDataSet(AOwner) {}
  bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) override {
    ++Locates;
    LastValue = KeyValues.IsArray() ? String(u"<array>") : VarToStr(KeyValues);
    LastOptions = Options;
    if (Lies) {
      First();
      return true;
    }
    return TClientDataSet::Locate(KeyFields, KeyValues, Options);
  }
  Integer Locates = 0;
  String LastValue;
  TLocateOptions LastOptions;
  bool Lies = false;
};

class QxLookupBindingFixture : public QxEditsFixture {
 protected:
  // CUST_NO (string 6), NAME (wide string NameSize), BRANCH (string 4),
  // CITY (wide string 10), the Rows below in that order (customer 1003 in
  // two branches); labels 客戶編號, 客戶名稱, 分店, 城市.
  template <class T = TWatchedSet>
  T* customers(Integer NameSize = 20) {
    auto* t = new T(form);
    t->FieldDefs()->Add(u"CUST_NO", TFieldType::ftString, 6);
    t->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, NameSize);
    t->FieldDefs()->Add(u"BRANCH", TFieldType::ftString, 4);
    t->FieldDefs()->Add(u"CITY", TFieldType::ftWideString, 10);
    t->CreateDataSet();
    t->SetLogChanges(false);
    for (const auto& row : Rows) t->AppendRecord({Variant(row[0]), Variant(row[1]), Variant(row[2]), Variant(row[3])});
    t->First();
    const char16_t* const labels[] = {u"客戶編號", u"客戶名稱", u"分店", u"城市"};
    for (Integer i = 0; i < 4; ++i) t->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    return t;
  }
  static constexpr const char16_t* Rows[][4] = {
      {u"1001", u"張三豐", u"01", u"臺北"}, {u"1002", u"張無忌", u"01", u"臺中"}, {u"1003", u"李小龍", u"02", u"高雄"},
      {u"1004", u"Jones", u"01", u"花蓮"},  {u"1005", u"王大同", u"03", u"臺北"}, {u"1003", u"李小龍", u"05", u"臺南"},
  };

  // ORDER_NO (integer), CUST_NO (string 6), BRANCH (string 4) and
  // CUST_NAME, a platform lookup field over the customers by CUST_NO and
  // BRANCH; two orders, of 1001/01 and 1003/02. Bound to source.
  TClientDataSet* orders(TDataSet* Customers) {
    auto* o = new TClientDataSet(form);
    const auto add = [&](TField* f, const char16_t* name, Integer size) {
      f->SetFieldName(name);
      if (size) f->SetSize(size);
      f->SetDataSet(o);
      return f;
    };
    add(new TIntegerField(form), u"ORDER_NO", 0);
    add(new TStringField(form), u"CUST_NO", 6);
    add(new TStringField(form), u"BRANCH", 4);
    TField* name = add(new TWideStringField(form), u"CUST_NAME", 20);
    name->SetFieldKind(TFieldKind::fkLookup);
    name->SetKeyFields(u"CUST_NO;BRANCH");
    name->SetLookupDataSet(Customers);
    name->SetLookupKeyFields(u"CUST_NO;BRANCH");
    name->SetLookupResultField(u"NAME");
    o->CreateDataSet();
    o->SetLogChanges(false);
    o->AppendRecord({1, u"1001", u"01"});
    o->AppendRecord({2, u"1003", u"02"});
    o->First();
    source->SetDataSet(o);
    return o;
  }

  // A combo on the form over Table: LookupField Fields, the display column
  // Display (none when empty), shown.
  TLookupProbe* combo(TDataSet* Table, const String& Fields = u"CUST_NO", const String& Display = u"NAME") {
    auto* c = new TLookupProbe(form);
    c->SetBounds(10, 10, 200, 25);
    c->SetParent(form);
    if (!Display.empty()) c->Selected()->Add(Display + u"\t20\t" + Display);
    c->SetLookupTable(Table);
    c->SetLookupField(Fields);
    show(form);
    return c;
  }
  // Focuses the combo (when it is not) and opens its drop-down with F4.
  void open(TLookupProbe* c) {
    if (!c->Focused()) {
      c->SetFocus();
      pump();
    }
    key(VK_F4);
  }
  // With the drop-down open, moves its highlight with Up and Down until the
  // lookup table's Field holds Value; false when no row does (or the arrows
  // are refused).
  bool highlight(TLookupProbe* c, const String& Field, const String& Value) {
    TDataSet* t = c->LookupTable();
    const auto there = [&] { return t->FieldByName(Field)->AsString() == Value; };
    for (Integer i = 0; i < 20 && !there() && t->RecNo() > 1; ++i) key(VK_UP);
    for (Integer i = 0; i < 20 && !there() && !t->Eof(); ++i) key(VK_DOWN);
    return there();
  }
  // A click on row Row (from 0) of the open drop-down, every record in view
  // and no titles: the press highlights it, the release accepts it.
  void clickRow(TLookupProbe* c, Integer Row) {
    const Integer h = c->Grid()->DefaultRowHeight();
    clickAt(c->Grid(), TPoint{20, Row * h + h / 2});
  }
  // Binds c to the orders' DataField.
  static void bind(TLookupProbe* c, TDataSource* Source, const String& DataField) {
    c->SetDataSource(Source);
    c->SetDataField(DataField);
  }
};

// For the looks: a combo over the customers showing a value while another
// edit has the focus; the theme scheme a test sets is dropped afterwards.
class QxLookupLooksFixture : public QxLookupBindingFixture {
 protected:
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    QxLookupBindingFixture::TearDown();
  }
  TLookupProbe* shownCombo(const String& Value = u"1004",
                           TqxDBLookupComboStyle S = TqxDBLookupComboStyle::csDropDownList) {
    t = customers();
    TLookupProbe* c = combo(t);
    c->SetStyle(S);
    c->SetValue(Value);
    other = new TEdit(form);
    other->SetBounds(10, 200, 100, 25);
    other->SetParent(form);
    other->SetFocus();
    pump();
    return c;
  }

  TWatchedSet* t = nullptr;
  TEdit* other = nullptr;
};
