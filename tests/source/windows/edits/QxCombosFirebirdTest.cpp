// The drop-down edits over real Firebird tables read through SQL data
// sets, providers and client data sets: 100,000 customers with Chinese
// names (made once for the suite, on the server) and their orders. A lookup
// combo on the orders' customer number and another on a lookup field of
// the orders find customers by Chinese name prefixes committed through the
// input method, complete them and take rows picked in the drop-down; a
// combo box with a map list writes status codes. After ApplyUpdates a
// fresh query reads the codes back. In a database of its own, 200 names
// (mixed case, Chinese, beyond the basic plane) pin the record each typed
// text finds and that the open drop-down, after each search, shows what a
// full repaint shows.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/Fields.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "tests/source/windows/edits/QxLookupDropDownSupport.h"
#include "tests/source/windows/edits/QxLookupTestSupport.h"
#include "tests/support/FbTestDatabase.h"

namespace {

constexpr Integer kCustomers = 100000;
// Two customers whose names begin like no other's: one in the middle of
// the table and the last one.
constexpr Integer kMiddle = 50000;

class QxCombosFirebird : public QxLookupFixture {
 protected:
  void SetUp() override {
    QxLookupFixture::SetUp();
    ASSERT_TRUE(error_.empty()) << error_;
    other = new TEdit(form);
    other->SetBounds(10, 360, 100, 22);
    other->SetParent(form);
  }
  // The customers are made once: one EXECUTE BLOCK on the server, named as
  // QxLookupFixture::nameOf names its rows. A failure fails every test in
  // SetUp: an exception leaving here would only skip them.
  static void SetUpTestSuite() try {
    error_.clear();
    db_ = new fbtest::TempDatabase(fbtest::Access::Remote);
    db_->RunScript(
        u"create table CUSTOMER (CUST_NO integer not null primary key, NAME varchar(10), CITY varchar(10));"
        u"create table ORDERS (ORDER_NO integer not null primary key, CUST_NO integer, BILL_TO integer, "
        u"  STATUS varchar(1));"
        u"set term ^ ;"
        u"execute block as declare i integer = 1; begin "
        u"  while (i <= 100000) do begin "
        u"    insert into CUSTOMER values (:i, case :i when 50000 then '司馬光' when 100000 then '歐陽鋒' else "
        u"      substring('王李張劉陳楊黃' from mod(:i, 7) + 1 for 1) || "
        u"      substring('志明淑芬家豪美玲建宏怡君俊傑雅婷' from mod(:i, 8) * 2 + 1 for 2) end, "
        u"      substring('臺北臺中高雄花蓮' from mod(:i, 4) * 2 + 1 for 2)); "
        u"    i = i + 1; "
        u"  end "
        u"end^"
        u"set term ; ^"
        u"insert into ORDERS values (1, 1, 1, 'P');"
        u"insert into ORDERS values (2, 2, 2, 'P');"
        u"insert into ORDERS values (3, 3, 3, 'S');");
  } catch (const std::exception& e) {
    error_ = std::string("no test database: ") + e.what();
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }

  // Every customer, fetched whole, with Chinese labels.
  TWatchedSet* customerSet() {
    auto* c = new TWatchedSet(form);
    providerFed(c, db_->Database(), u"select CUST_NO, NAME, CITY from CUSTOMER order by CUST_NO", u"CustomerProvider",
                -1);
    c->Open();
    c->FieldByName(u"CUST_NO")->SetDisplayLabel(u"客戶編號");
    c->FieldByName(u"NAME")->SetDisplayLabel(u"客戶名稱");
    c->FieldByName(u"CITY")->SetDisplayLabel(u"城市");
    return c;
  }
  // A lookup combo over the customers at Top (NAME and CITY shown, NAME
  // completed), bound to Field of the data source.
  TqxDBCustomLookupCombo* lookupCombo(TDataSet* Customers, const String& Field, Integer Top) {
    auto* c = new TqxDBCustomLookupCombo(form);
    c->SetBounds(10, Top, 220, 25);
    c->SetParent(form);
    overCustomers(c, Customers, {TqxDBLookupListOption::loTitles, TqxDBLookupListOption::loColLines});
    c->SetShowMatchText(true);
    c->SetDataSource(source);
    c->SetDataField(Field);
    return c;
  }
  // What a query of text columns on an attachment of its own reads, row
  // by row.
  static std::vector<std::vector<String>> Outside(const String& Sql) {
    auto att = db_->Attach();
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(tr, Sql, {});
    tr.Commit();
    std::vector<std::vector<String>> rows;
    for (const auto& r : rs.Rows) {
      rows.emplace_back();
      for (const auto& v : r) rows.back().push_back(v.IsNull() ? String(u"NULL") : v.AsText());
    }
    return rows;
  }

  TEdit* other = nullptr;
  static inline fbtest::TempDatabase* db_ = nullptr;
  static inline std::string error_;
};

TEST_F(QxCombosFirebird, ChineseNamesCommittedIntoLookupCombosOverAHundredThousandCustomersReachTheOrdersAsCodes) {
  TWatchedSet* customers = customerSet();
  ASSERT_EQ(customers->RecordCount(), kCustomers);
  // The orders' fields made before opening, with the bill-to customer's
  // name as a lookup field beside them (a UTF8 column's size: three units
  // a character).
  auto* orders = providerFed(new TClientDataSet(form), db_->Database(),
                             u"select ORDER_NO, CUST_NO, BILL_TO from ORDERS order by ORDER_NO", u"OrderProvider", -1);
  for (const char16_t* name : {u"ORDER_NO", u"CUST_NO", u"BILL_TO"}) {
    auto* f = new TIntegerField(orders);
    f->SetFieldName(name);
    f->SetDataSet(orders);
  }
  auto* billName = new TWideStringField(orders);
  billName->SetFieldName(u"BILL_NAME");
  billName->SetSize(30);
  billName->SetFieldKind(TFieldKind::fkLookup);
  billName->SetKeyFields(u"BILL_TO");
  billName->SetLookupDataSet(customers);
  billName->SetLookupKeyFields(u"CUST_NO");
  billName->SetLookupResultField(u"NAME");
  billName->SetDataSet(orders);
  orders->Open();
  source->SetDataSet(orders);

  TqxDBCustomLookupCombo* cust = lookupCombo(customers, u"CUST_NO", 10);
  TqxDBCustomLookupCombo* bill = lookupCombo(customers, u"BILL_NAME", 50);
  other->SetTabOrder(2);
  EXPECT_EQ(bill->LookupField(), u"CUST_NO") << "taken from the lookup field";
  show(form);
  EXPECT_EQ(cust->Text(), nameOf(1));
  EXPECT_EQ(bill->Text(), nameOf(1));

  // The first order. The customer: a prefix committed with the drop-down
  // open is searched when the delay has passed and completed with the
  // first customer of that name; a row two below it is then picked.
  cust->SetFocus();
  pump();
  key(VK_F4);
  ASSERT_TRUE(isOpen(cust));
  cust->SelectAll();
  imeCommit(u"陳建");
  advance(200);
  EXPECT_EQ(cust->Text(), u"陳建宏");
  EXPECT_EQ(cust->SelText(), u"宏");
  EXPECT_EQ(customers->FieldByName(u"CUST_NO")->AsInteger(), 4);
  TqxPopupGrid* grid = cust->Grid();
  ASSERT_GE(grid->HiliteRow(), 0);
  const TPoint below = rowCentre(grid, grid->HiliteRow() + 2);
  mouseDown(grid, below);
  mouseUp(grid, below);
  pump();
  EXPECT_FALSE(isOpen(cust));
  EXPECT_EQ(cust->Text(), nameOf(6));
  EXPECT_EQ(cust->LookupValue(), u"6");
  key(VK_TAB);
  pump();
  EXPECT_TRUE(bill->Focused());
  EXPECT_EQ(orders->FieldByName(u"CUST_NO")->AsInteger(), 6);

  // The bill-to customer through the lookup field, closed: the commit of a
  // name found in the middle of the table searches at once, once.
  bill->SelectAll();
  Integer locates = customers->Locates;
  imeCommit(u"司馬");
  EXPECT_EQ(customers->Locates, locates + 1);
  EXPECT_EQ(bill->Text(), u"司馬光");
  EXPECT_EQ(bill->SelText(), u"光");
  key(VK_RETURN);
  key(VK_TAB);
  pump();
  EXPECT_FALSE(bill->Focused());
  EXPECT_EQ(orders->FieldByName(u"BILL_TO")->AsInteger(), kMiddle);
  EXPECT_EQ(orders->FieldByName(u"BILL_NAME")->AsString(), u"司馬光");

  // The second order. The customer: the last of the table, committed with
  // the drop-down open, is one search after the delay, accepted by Enter.
  orders->Next();
  EXPECT_EQ(orders->State(), TDataSetState::dsBrowse) << "the first order posted on leaving it";
  EXPECT_EQ(cust->Text(), nameOf(2));
  cust->SetFocus();
  pump();
  key(VK_F4);
  ASSERT_TRUE(isOpen(cust));
  cust->SelectAll();
  locates = customers->Locates;
  imeCommit(u"歐陽");
  advance(200);
  EXPECT_EQ(customers->Locates, locates + 1) << "both characters cost one search";
  EXPECT_EQ(customers->LastValue, u"歐陽");
  EXPECT_EQ(cust->Text(), u"歐陽鋒");
  key(VK_RETURN);
  EXPECT_FALSE(isOpen(cust));
  key(VK_TAB);
  pump();
  EXPECT_EQ(orders->FieldByName(u"CUST_NO")->AsInteger(), kCustomers);

  // The bill-to customer: the drop-down opens on the current one, Down
  // moves to the next and Enter takes it.
  ASSERT_TRUE(bill->Focused());
  key(VK_F4);
  ASSERT_TRUE(isOpen(bill));
  key(VK_DOWN);
  key(VK_RETURN);
  key(VK_TAB);
  pump();
  EXPECT_EQ(bill->Text(), nameOf(3));
  EXPECT_EQ(orders->FieldByName(u"BILL_TO")->AsInteger(), 3);

  if (orders->State() != TDataSetState::dsBrowse) orders->Post();
  ASSERT_EQ(orders->ApplyUpdates(0), 0);
  EXPECT_EQ(errorBoxes(), 0);
  EXPECT_EQ(Outside(u"select cast(ORDER_NO as varchar(9)), cast(CUST_NO as varchar(9)), cast(BILL_TO as varchar(9)) "
                    u"from ORDERS order by ORDER_NO"),
            (std::vector<std::vector<String>>{{u"1", u"6", u"50000"}, {u"2", u"100000", u"3"}, {u"3", u"3", u"3"}}));
}

// Names read from Firebird, in ID order: 200 rows, mostly 林<ID>; mixed
// case, Chinese and characters beyond the basic plane near the start, in
// the middle and at the end (LOOKUP_NAME in SetUpTestSuite).
class QxLookupNamesFirebird : public QxLookupFixture {
 protected:
  void SetUp() override {
    QxLookupFixture::SetUp();
    ASSERT_TRUE(error_.empty()) << error_;
  }
  static void SetUpTestSuite() try {
    error_.clear();
    db_ = new fbtest::TempDatabase(fbtest::Access::Remote);
    db_->RunScript(
        u"create table LOOKUP_NAME (ID integer not null primary key, NAME varchar(20) character set UTF8);"
        u"set term ^ ;"
        u"execute block as declare i integer = 1; begin "
        u"  while (i <= 200) do begin "
        u"    insert into LOOKUP_NAME values (:i, case :i "
        u"      when 2 then 'McDonald' when 3 then '王小明' when 50 then 'Jones' when 100 then '司馬光' "
        u"      when 101 then 'mcintosh' when 102 then '𐐀𐐨𐑉' when 150 then 'JONES Jr' "
        u"      when 199 then '𠀋𠀌' when 200 then '歐陽鋒' else '林' || :i end); "
        u"    i = i + 1; "
        u"  end "
        u"end^"
        u"set term ; ^");
  } catch (const std::exception& e) {
    error_ = std::string("no test database: ") + e.what();
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  TWatchedSet* names() {
    auto* n = new TWatchedSet(form);
    providerFed(n, db_->Database(), u"select ID, NAME from LOOKUP_NAME order by ID", u"NameProvider", -1);
    n->Open();
    return n;
  }
  // An unbound combo over Names completing NAME, the value ID, focused.
  TLookupProbe* nameCombo(TDataSet* Names) {
    auto* c = new TLookupProbe(form);
    c->SetBounds(10, 10, 220, 25);
    c->SetParent(form);
    c->Selected()->Add(u"NAME\t20\t名稱");
    c->SetLookupTable(Names);
    c->SetLookupField(u"ID");
    c->SetShowMatchText(true);
    show(form);
    c->SetFocus();
    pump();
    return c;
  }
  static Integer id(TDataSet* Names) { return Names->FieldByName(u"ID")->AsInteger(); }
  // The open drop-down as it stands on the screen, row by row.
  std::vector<COLORREF> dropDownPixels(TqxDBCustomLookupCombo* c) {
    std::vector<COLORREF> out;
    TqxPopupGrid* g = c->Grid();
    for (Integer y = 0; y < g->ClientHeight(); ++y)
      for (Integer x = 0; x < g->ClientWidth(); ++x) out.push_back(pixel(g, x, y));
    return out;
  }

  static inline fbtest::TempDatabase* db_ = nullptr;
  static inline std::string error_;
};

TEST_F(QxLookupNamesFirebird, TypedTextsFindTheFirstRecordWhoseNameBeginsWithThemIgnoringCase) {
  // Each text replaces the whole text; 0: found nowhere (the table stays
  // on the record it was on, the text as typed).
  const struct {
    const char16_t* Typed;
    Integer Id;
    const char16_t* Shown;
    const char16_t* Selected;
  } cases[] = {
      {u"王小", 3, u"王小明", u"明"},       {u"mcd", 2, u"McDonald", u"onald"}, {u"司馬", 100, u"司馬光", u"光"},
      {u"MCI", 101, u"mcintosh", u"ntosh"}, {u"jon", 50, u"Jones", u"es"},      {u"JONES J", 150, u"JONES Jr", u"r"},
      {u"𐐨𐐨", 102, u"𐐀𐐨𐑉", u"𐑉"},           {u"𠀋", 199, u"𠀋𠀌", u"𠀌"},       {u"歐陽", 200, u"歐陽鋒", u"鋒"},
      {u"林20", 20, u"林20", u""},          {u"龘龘", 0, u"龘龘", u""},         {u"mcdx", 0, u"mcdx", u""},
  };
  TWatchedSet* n = names();
  ASSERT_EQ(n->RecordCount(), 200);
  TLookupProbe* c = nameCombo(n);
  // With the drop-down open the search waits for the timer; closed, the
  // key's release searches and the timer does not search again.
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "closed");
    if (open) key(VK_F4);
    ASSERT_EQ(isOpen(c), open);
    for (const auto& k : cases) {
      SCOPED_TRACE(StringToUtf8(k.Typed));
      const Integer before = id(n);
      c->SelectAll();
      const Integer locates = n->Locates;
      imeCommit(k.Typed);
      advance(1000);
      EXPECT_EQ(n->Locates, locates + 1);
      EXPECT_EQ(c->InList, k.Id != 0);
      EXPECT_EQ(id(n), k.Id ? k.Id : before);
      EXPECT_EQ(c->Text(), k.Shown);
      EXPECT_EQ(c->SelText(), k.Selected);
      if (k.Id) {
        EXPECT_EQ(c->Grid()->Value(), IntToStr(k.Id));
      }
      EXPECT_EQ(isOpen(c), open);
    }
    if (open) key(VK_ESCAPE);
  }
}

TEST_F(QxLookupNamesFirebird, AfterEachSearchTheOpenDropDownShowsWhatAFullRepaintShows) {
  // The same record again, another record among the rows in view (the
  // first rows stay in view), a record far off, nothing found, then back
  // to the first rows.
  const char16_t* const typed[] = {u"王小", u"王小", u"mcd", u"林5", u"司馬", u"司馬", u"龘龘", u"林1", u"林4"};
  TWatchedSet* n = names();
  TqxDBCustomLookupCombo* c = nameCombo(n);
  key(VK_F4);
  ASSERT_TRUE(isOpen(c));
  for (const char16_t* t : typed) {
    SCOPED_TRACE(StringToUtf8(t));
    c->SelectAll();
    imeCommit(t);
    advance(200);
    pump();
    const std::vector<COLORREF> shown = dropDownPixels(c);
    c->Grid()->Invalidate();
    pump();
    const std::vector<COLORREF> repainted = dropDownPixels(c);
    ASSERT_EQ(shown.size(), repainted.size());
    Integer differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != repainted[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << "pixels of " << shown.size();
  }
  key(VK_ESCAPE);
}

TEST_F(QxLookupNamesFirebird, AfterEachKeyTheClosedComboShowsWhatAFullRepaintShows) {
  // The completed text with its selected tail, the text as typed where
  // nothing is found, and the button beside them, on the screen after the
  // key's messages as a repaint of the whole combo draws them.
  const char16_t* const typed[] = {u"王小", u"王小", u"mcd", u"龘龘", u"司馬", u"𠀋"};
  TWatchedSet* n = names();
  TqxDBCustomLookupCombo* c = nameCombo(n);
  ASSERT_FALSE(isOpen(c));
  const auto comboPixels = [&] {
    std::vector<COLORREF> out;
    for (Integer y = 0; y < c->ClientHeight(); ++y)
      for (Integer x = 0; x < c->ClientWidth(); ++x) out.push_back(pixel(c, x, y));
    return out;
  };
  for (const char16_t* t : typed) {
    SCOPED_TRACE(StringToUtf8(t));
    c->SelectAll();
    pump();
    imeCommit(t);
    advance(200);
    pump();
    const std::vector<COLORREF> shown = comboPixels();
    c->Invalidate();
    pump();
    const std::vector<COLORREF> repainted = comboPixels();
    ASSERT_EQ(shown.size(), repainted.size());
    Integer differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != repainted[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << "pixels of " << shown.size();
  }
}

TEST_F(QxCombosFirebird, AMapListComboBoxWritesStatusCodesThatAFreshQueryReadsBack) {
  auto* orders = providerFed(new TClientDataSet(form), db_->Database(),
                             u"select ORDER_NO, STATUS from ORDERS order by ORDER_NO", u"StatusProvider", -1);
  orders->Open();
  source->SetDataSet(orders);
  ASSERT_EQ(orders->FieldByName(u"STATUS")->Size(), 3) << "a UTF8 column: three units a character";
  auto* box = new TqxDBComboBox(form);
  box->SetBounds(10, 10, 160, 22);
  box->SetParent(form);
  box->SetStyle(TComboBoxStyle::csDropDownList);
  for (const char16_t* line : {u"處理中\tP", u"已出貨\tS", u"已取消\tC"}) box->Items()->Add(line);
  box->SetMapList(true);
  box->SetDataSource(source);
  box->SetDataField(u"STATUS");
  show(form);
  EXPECT_EQ(box->Text(), u"處理中");

  // The first order: Down in the open list and Enter.
  box->SetFocus();
  pump();
  key(VK_F4);
  ASSERT_TRUE(box->DroppedDown());
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_EQ(box->Text(), u"已出貨");
  key(VK_TAB);
  pump();
  EXPECT_EQ(orders->FieldByName(u"STATUS")->AsString(), u"S");

  // The second order: the third line clicked in the list.
  orders->Next();
  EXPECT_EQ(box->Text(), u"處理中");
  box->SetFocus();
  pump();
  key(VK_F4);
  ASSERT_TRUE(box->DroppedDown() && box->Listbox());
  const TRect item = box->Listbox()->ItemRect(2);
  clickAt(box->Listbox(), {item.Left + 5, (item.Top + item.Bottom) / 2});
  pump();
  EXPECT_FALSE(box->DroppedDown());
  EXPECT_EQ(box->Text(), u"已取消");
  key(VK_TAB);
  pump();
  EXPECT_EQ(orders->FieldByName(u"STATUS")->AsString(), u"C");

  // The third order, in an editable style: a display text longer than the
  // one-character column is committed whole and stores its code.
  orders->Next();
  EXPECT_EQ(box->Text(), u"已出貨");
  box->SetStyle(TComboBoxStyle::csDropDown);
  box->SetFocus();
  pump();
  box->SelectAll();
  imeCommit(u"處理中");
  EXPECT_EQ(box->Text(), u"處理中");
  key(VK_TAB);
  pump();
  EXPECT_EQ(orders->FieldByName(u"STATUS")->AsString(), u"P");

  if (orders->State() != TDataSetState::dsBrowse) orders->Post();
  ASSERT_EQ(orders->ApplyUpdates(0), 0);
  EXPECT_EQ(errorBoxes(), 0);
  EXPECT_EQ(Outside(u"select cast(ORDER_NO as varchar(9)), STATUS from ORDERS order by ORDER_NO"),
            (std::vector<std::vector<String>>{{u"1", u"S"}, {u"2", u"C"}, {u"3", u"P"}}));
}

}  // namespace
