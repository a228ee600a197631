// The data-aware grid's test fixture: a fresh Application with the
// library's settings object (QxFixture), the dialogs' start-up and the
// grid's classes, and a form with a data source to place grids on.
// customers(n) fills a client data set with Traditional Chinese titles and
// values; makeGrid places a TqxDBGrid bound to it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/DBConsts.h"
#include "platform/db/MemCursor.h"
#include "platform/graphics/Themes.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/QxRegexBinding.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/source/windows/foundation/QxTestSupport.h"

class QxGridFixture : public QxFixture {
 protected:
  void SetUp() override {
    QxFixture::SetUp();
    InitializeQxDialogs();
    RegisterQxGridClasses();
    RegisterDBClasses();
    form = newForm(640, 400);
    source = new TDataSource(form);
  }
  // A test may switch the desktop's theme scheme on; the next one starts
  // without it.
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    QxFixture::TearDown();
    FinalizeQxDialogs();
  }

  // CORP_ID (string 10), CORP_NAME (string 40, "客戶" + number), CITY
  // (string 20), AMOUNT (float, "#,##0.00"), OPENED (date), in CORP_ID
  // order; display labels 客戶編號, 客戶名稱, 城市, 金額, 開戶日.
  TClientDataSet* customers(Integer Rows) {
    static const char16_t* const kCities[] = {u"臺北", u"臺中", u"高雄", u"花蓮"};
    cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"CORP_ID", TFieldType::ftString, 10);
    cds->FieldDefs()->Add(u"CORP_NAME", TFieldType::ftString, 40);
    cds->FieldDefs()->Add(u"CITY", TFieldType::ftString, 20);
    cds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
    cds->FieldDefs()->Add(u"OPENED", TFieldType::ftDate, 0);
    cds->CreateDataSet();
    cds->SetLogChanges(false);
    cds->DisableControls();
    for (Integer i = 1; i <= Rows; ++i) {
      const String n = IntToStr(i);
      cds->AppendRecord({Variant(u"C" + String(4 - std::min<std::size_t>(4, n.size()), u'0') + n),
                         Variant(u"客戶" + n), Variant(String(kCities[i % 4])), Variant(i * 10.5),
                         Variant(TDateTime(45000 + i))});
    }
    cds->First();
    cds->EnableControls();
    const char16_t* const labels[] = {u"客戶編號", u"客戶名稱", u"城市", u"金額", u"開戶日"};
    for (Integer i = 0; i < 5; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    if (auto* f = DynCast<TFloatField>(cds->FieldByName(u"AMOUNT"))) f->SetDisplayFormat(u"#,##0.00");
    source->SetDataSet(cds);
    return cds;
  }

  // A grid on the form, bound to the data source.
  TqxDBGrid* makeGrid(Integer Width = 600, Integer Height = 300) {
    auto* g = new TqxDBGrid(form);
    g->SetBounds(0, 0, Width, Height);
    g->SetParent(form);
    g->SetDataSource(source);
    return g;
  }
  // Records customers in a grid with the options changed, shown and painted.
  TqxDBGrid* shown(Integer Records, TqxDBGridOptions Add = {}, TqxDBGridOptions Remove = {}) {
    customers(Records);
    auto* g = makeGrid();
    g->SetOptions(g->Options() + Add - Remove);
    show(form);
    pump();
    return g;
  }

  // The centre of a cell, in the grid's client coordinates.
  static TPoint centre(TqxCustomDBGrid* g, Integer col, Integer row) {
    const TRect r = g->CellRect(col, row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  String code() const { return cds->FieldByName(u"CORP_ID")->AsString(); }

  // The pixels of r (grid client coordinates) that are Colour, and the
  // pixels of r row by row, for probing what a paint left.
  Integer count(TqxCustomDBGrid* g, const TRect& r, COLORREF Colour) {
    Integer n = 0;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x)
        if (pixel(g, x, y) == Colour) ++n;
    return n;
  }
  std::vector<COLORREF> picture(TqxCustomDBGrid* g, const TRect& r) {
    std::vector<COLORREF> p;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) p.push_back(pixel(g, x, y));
    return p;
  }

  // A client data set over a Firebird database (fbtest's login) through an
  // SQL data set and a provider, fetching Packet records at a time, bound
  // to the data source and open on Sql.
  TClientDataSet* providerSet(const String& Database, const String& Sql, Integer Packet);
  // Feeds Into the same way through a provider named ProviderName (unique
  // on the form), neither bound nor opened, so that persistent fields can
  // be added first. Answers Into.
  TClientDataSet* providerFed(TClientDataSet* Into, const String& Database, const String& Sql,
                              const String& ProviderName, Integer Packet);

  // The error boxes shown so far (an error reaching the application).
  Integer errorBoxes() {
    Integer n = 0;
    for (const auto& r : dialogLog())
      if (r.Kind == u"MessageBox" && (r.Flags & MB_ICONSTOP)) ++n;
    return n;
  }

  TForm* form = nullptr;
  TDataSource* source = nullptr;
  TClientDataSet* cds = nullptr;
};

#ifdef FERROWICK_QXREGEX_FOLDER
// The grid fixture with the regular-expression library built beside the
// tests, loaded afresh by each test that needs it.
class QxRegexGridFixture : public QxGridFixture {
 protected:
  void SetUp() override {
    QxGridFixture::SetUp();
    qxUnloadRegexLibrary();
    SetProgramFolder(Utf8ToString(FERROWICK_QXREGEX_FOLDER));
  }
  void TearDown() override {
    qxUnloadRegexLibrary();
    SetProgramFolder(String());
    QxGridFixture::TearDown();
  }
};
#endif

// A small data set over the cursor interface: ID (integer) and NAME (wide
// string) per record. It may claim not to be sequenced, counts the bookmark
// comparisons asked of it, and raises a database error when armed and a
// move reaches the record at RaiseAt (0-based position).
class TTestSet : public TMemDataSet {
 public:
  explicit TTestSet(TComponent* AOwner, Integer Records) : TMemDataSet(AOwner) {
    FieldDefs()->Add(u"ID", TFieldType::ftInteger, 0);
    FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 20);
    CreateDataSet();
    for (Integer i = 1; i <= Records; ++i) AppendRow({Variant(i), Variant(u"名" + IntToStr(i))});
    Refresh();
    First();
  }
  ~TTestSet() override { CloseOnDestroy(); }
  bool Sequenced = true;
  Integer RaiseAt = -1;
  bool Armed = false;
  mutable Integer Comparisons = 0;
  bool IsSequenced() const override { return Sequenced; }
  Integer CompareBookmarks(const TBookmark& A, const TBookmark& B) override {
    ++Comparisons;
    return TMemDataSet::CompareBookmarks(A, B);
  }
  Integer Id() const { return FieldByName(u"ID")->AsInteger(); }

 protected:
  TRecordId CursorRecordId(Integer Position) const override {
    if (Armed && Position == RaiseAt) DatabaseError(u"Cannot read record " + IntToStr(Position));
    return TMemDataSet::CursorRecordId(Position);
  }
};

// Handlers of the grid's events as plain functions.
class QxGridHooks : public TObject {
 public:
  std::function<void(TObject*)> notify;
  void Notify(TObject* Sender) {
    if (notify) notify(Sender);
  }
  std::function<void(bool, bool&)> select;
  void Select(TqxDBGrid*, bool Selecting, bool& Accept) {
    if (select) select(Selecting, Accept);
  }
};

inline std::string Narrow(const String& s) { return StringToUtf8(s); }

// Counts the key events it is given (as OnKeyDown or OnKeyUp of anything)
// and keeps their keys (a modifier pressed with a key comes as one too).
struct TKeyCounter : TObject {
  Integer Count = 0;
  std::vector<Word> Keys;
  void Key(TObject*, Word& K, TShiftState) {
    ++Count;
    Keys.push_back(K);
  }
  TKeyEvent Event() { return TKeyEvent(this, &TKeyCounter::Key); }
};
