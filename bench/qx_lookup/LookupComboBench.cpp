// The lookup combo over 10^3..10^5 customers with Chinese names read from
// Firebird (LookupData.h), every case against its reference in the same
// run, alternately, in processor time ("ratio"; the aim in "aim"):
//  - Keystroke: the first two characters of a name near the start, the
//    middle or the end, or found nowhere, committed by the input method
//    with the drop-down open and ShowMatchText: the search timer's
//    IncrementalSearch, the completion and the repaint of the open grid,
//    against the key's own work done plainly: the characters typed into a
//    plain edit, Locate of the same text with the same options (case
//    insensitive, partial) on the same set, the completion, and the
//    repaint of the edit and of the rows the key repainted in a
//    data-aware grid of the drop-down's size over the set (TypedSearch).
//    Aim 1.5 at every size. The key finds the record the table is on (the
//    reference left it there), or, in KeystrokeMoving, moves the table
//    from its first record.
//  - ThreeKeys: a three-character name committed one character at a time
//    within the search delay, then the timer, at 10^5, against the same
//    reference with the three characters typed one at a time. Aim 1.5.
//  - MatchText: ShowMatchText in the closed combo: the first two
//    characters of a name committed, searched on the key's release and
//    completed, then the timer's interval (which must not search again),
//    against one Locate of the same text. Aim 1.5.
//  - DropDown: F4 on a combo bound to a customer code, until the grid is
//    positioned, laid out and its 8 rows painted, against one Locate of the
//    code plus one paint of a data-aware grid of the drop-down's size over
//    the same set. Aim 1.5.
//  - FollowRecord: the edited data set moved one record on, the bound combo
//    showing the new customer's name, against one Locate of the new code.
//    Aim 1.2.
//  - PaintCopies: a data-aware grid of 40 rows whose code column shows
//    lookup-combo copies ("CustomEdit" painted always), one full paint,
//    against 40 Locates of the rows' codes. No aim: each copy locates its
//    value.
// The three cases on a code also run against a case-insensitive Locate
// (second argument 1): the combo positions on its value ignoring case
// unless ssoCaseSensitive is set, and folding every code it passes is most
// of what it adds to an exact Locate.
// "locates" is the number of Locate calls on the lookup set per step.
#include <algorithm>
#include <string>
#include <vector>

#include "bench/qx_lookup/LookupBench.h"
#include "bench/qx_lookup/LookupData.h"
#include "platform/db/DB.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/grid/QxRecordScope.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace {

using namespace lookupbench;
using lookupdata::TCountedSet;
using LO = TLocateOption;

// A lookup combo over Table on a form of its own: the code CUST_NO is the
// value, the name NAME (the display column), the city and the address are
// shown; focused.
struct ComboForm {
  TForm* Form = nullptr;
  TqxDBCustomLookupCombo* Combo = nullptr;

  explicit ComboForm(TDataSet* Table, TDataSource* Bound = nullptr) {
    Start();
    Form = headlessform::MakeForm(640, 480);
    Combo = new TqxDBCustomLookupCombo(Form);
    Combo->SetBounds(10, 10, 240, 22);
    Combo->SetParent(Form);
    Combo->Selected()->Add(u"NAME\t12\t客戶名稱");
    Combo->Selected()->Add(u"CITY\t6\t城市");
    Combo->Selected()->Add(u"ADDRESS\t20\t地址");
    Combo->SetLookupTable(Table);
    Combo->SetLookupField(u"CUST_NO");
    if (Bound) {
      Combo->SetDataSource(Bound);
      Combo->SetDataField(u"CUST_NO");
    }
    Combo->SetShowMatchText(true);
    Application->ProcessMessages();
    Combo->SetFocus();
    Application->ProcessMessages();
  }
  ~ComboForm() {
    Form->Free();
    Application->ProcessMessages();
  }
  ComboForm(const ComboForm&) = delete;
  ComboForm& operator=(const ComboForm&) = delete;

  bool Open() const { return Combo->GetDroppedDown(); }
  void EnsureOpen() const {
    if (!Open()) Key(VK_F4);
  }
};

// The reference's options for a code: exact (0), or case-insensitive (1),
// as the combo's own positioning searches unless ssoCaseSensitive is set.
TLocateOptions CodeOptions(int Which) { return Which ? TLocateOptions{LO::loCaseInsensitive} : TLocateOptions{}; }
const char* CodeOptionsName(int Which) { return Which ? "case-insensitive" : "exact"; }

std::string Label(int Rows, lookupdata::Where W) { return std::to_string(Rows) + "/" + lookupdata::kWhereNames[W]; }

// ---- The incremental search ---------------------------------------------------------------------

// What a window paints while it is hooked: the update regions of its
// WM_PAINT messages joined, and how many it handled.
class TPaintLog : public TObject {
 public:
  explicit TPaintLog(TWinControl* Control) : control_(Control), saved_(Control->WindowProc) {
    Control->WindowProc = TWndMethod(this, &TPaintLog::Proc);
  }
  ~TPaintLog() override {
    control_->WindowProc = saved_;
    DeleteObject(region_);
  }
  TPaintLog(const TPaintLog&) = delete;
  TPaintLog& operator=(const TPaintLog&) = delete;
  void Reset() {
    SetRectRgn(region_, 0, 0, 0, 0);
    Paints = 0;
  }
  HRGN Region() const { return region_; }
  int Paints = 0;

 private:
  void Proc(TMessage& Message) {
    if (Message.Msg == WM_PAINT && control_->HandleAllocated()) {
      HRGN update = CreateRectRgn(0, 0, 0, 0);
      if (GetUpdateRgn(control_->Handle(), update, FALSE) != NULLREGION) {
        CombineRgn(region_, region_, update, RGN_OR);
        ++Paints;
      }
      DeleteObject(update);
    }
    saved_(Message);
  }
  TWinControl* control_;
  TWndMethod saved_;
  HRGN region_ = CreateRectRgn(0, 0, 0, 0);
};

// How often a step of a side painted its grid and its edit.
struct TStepPaints {
  int Rows = 0, Edit = 0;
};

// One step of Side after its untimed preparation, Grid's and Edit's paints
// counted, the region Grid painted copied into Rows.
TStepPaints PaintsOfStep(const Side& S, TWinControl* Grid, TWinControl* Edit, HRGN Rows) {
  TPaintLog grid(Grid), edit(Edit);
  S.Prepare();
  grid.Reset();
  edit.Reset();
  S.Run();
  CombineRgn(Rows, grid.Region(), nullptr, RGN_COPY);
  return {grid.Paints, edit.Paints};
}

// The pixels of a window's client rectangle R, row by row.
std::vector<COLORREF> ClientPixels(TWinControl* Control, const RECT& R) {
  std::vector<COLORREF> out;
  HDC dc = GetDC(Control->Handle());
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) out.push_back(GetPixel(dc, x, y));
  ReleaseDC(Control->Handle(), dc);
  return out;
}

// The customer codes of the records a grid shows, top to bottom.
std::vector<String> CodesInView(TqxCustomDBGrid* Grid) {
  std::vector<String> codes;
  TDataLink* link = Grid->DataLink();
  for (Integer r = 0; r < link->RecordCount(); ++r) {
    qxgrid::TRecordScope keep(link, r);
    codes.push_back(link->DataSet()->FieldByName(u"CUST_NO")->AsString());
  }
  return codes;
}

// The reference's windows: a data-aware grid as large as Combo's open
// drop-down, with its options and row height (so the same rows and
// columns: no titles, no lines), over Table only while a reference runs,
// and a plain edit of the combo's size and font; on a form of their own.
struct RowsInView {
  TForm* Form = nullptr;
  TDataSource* Source = nullptr;
  TqxDBGrid* Grid = nullptr;
  TEdit* Edit = nullptr;
  TDataSet* Table = nullptr;
  RowsInView(TqxDBCustomLookupCombo* Combo, TDataSet* ATable) : Table(ATable) {
    Form = headlessform::MakeForm(std::max(Combo->Grid()->Width(), Combo->Width()) + 100,
                                  Combo->Grid()->Height() + Combo->Height() + 100);
    Source = new TDataSource(Form);
    Grid = new TqxDBGrid(Form);
    Grid->SetBounds(0, 0, Combo->Grid()->Width(), Combo->Grid()->Height());
    Grid->SetReadOnly(true);
    Grid->SetOptions(Combo->Grid()->TqxCustomDBGrid::Options());
    Grid->SetScrollBars(Combo->Grid()->ScrollBars());
    Grid->SetParent(Form);
    Grid->SetDataSource(Source);
    Grid->SetDefaultRowHeight(Combo->Grid()->DefaultRowHeight());
    Edit = new TEdit(Form);
    Edit->SetBounds(0, Combo->Grid()->Height() + 50, Combo->Width(), Combo->Height());
    Edit->Font()->Assign(Combo->Font());
    Edit->SetHideSelection(false);
    Edit->SetParent(Form);
  }
  // The same number of records in view as the drop-down (checked while
  // bound).
  bool SameRows(TqxDBCustomLookupCombo* Combo) {
    Bind();
    Grid->SetHeight(Grid->Height() + Combo->Grid()->ClientHeight() - Grid->ClientHeight());
    Grid->SetWidth(Grid->Width() + Combo->Grid()->ClientWidth() - Grid->ClientWidth());
    Grid->Update();
    const bool same =
        Grid->VisibleRowCount() == Combo->Grid()->VisibleRowCount() && Grid->ColCount() == Combo->Grid()->ColCount();
    Unbind();
    return same;
  }
  ~RowsInView() {
    Source->SetDataSet(nullptr);
    Form->Free();
  }
  RowsInView(const RowsInView&) = delete;
  RowsInView& operator=(const RowsInView&) = delete;
  void Bind() {
    Source->SetDataSet(Table);
    Grid->Update();
  }
  void Unbind() { Source->SetDataSet(nullptr); }
};

// Types the first Chars characters of the name at Where into the open
// drop-down (one commit, or one commit per character with the clock
// standing still between them, as keys typed within the search delay),
// then lets the search timer run and the grid repaint. The reference does
// the key's own work: the characters typed into its edit (painted after
// each commit, as the combo's edit is), Locate of the same text with the
// same options, the completion with the part not typed selected, and the
// repaint of the rows the key repainted (recorded from one untimed key
// beforehand: none where the key leaves the rows in view as they were) and
// of its edit. Before the timing one step of each side is checked: the
// same rows repainted, as many paints of the edit, the same text and
// selection, the same pixels in the edit's text.
// Completed: the text begins with the name's (the whole name with one
// commit). FromFirst: the table is put on its first record before each
// step, so that the search moves it (and the rows in view); otherwise it
// stays where the other side left it, on the record the step finds again.
void TypedSearch(benchmark::State& state, int Rows, lookupdata::Where Where, int Chars, bool PerCharacter,
                 bool FromFirst = false) {
  TCountedSet* table = lookupdata::SetOf(Rows);
  const String typed = lookupdata::Searched(Where, Rows, Chars);
  const String expected =
      Where == lookupdata::kNowhere || PerCharacter ? typed : lookupdata::NameOf(lookupdata::RowAt(Where, Rows));
  ComboForm f(table);
  f.EnsureOpen();
  if (!f.Open()) return state.SkipWithError("the drop-down did not open");
  RowsInView view(f.Combo, table);
  // (The reference's form took the focus when it was shown.)
  f.Combo->SetFocus();
  Application->ProcessMessages();
  f.EnsureOpen();
  if (!view.SameRows(f.Combo)) return state.SkipWithError("the reference grid does not show the drop-down's rows");
  f.Combo->SetFocus();
  Application->ProcessMessages();
  f.EnsureOpen();
  const std::vector<String> commits =
      PerCharacter ? [&] {
        std::vector<String> each;
        for (Char ch : typed) each.push_back(String(1, ch));
        return each;
      }()
                   : std::vector<String>{typed};
  TField* display = table->FieldByName(u"NAME");
  // The rows the key repaints, recorded below.
  HRGN rows = CreateRectRgn(0, 0, 0, 0);
  long locates = 0, steps = 0;
  bool completed = true;
  const Side ours{[&] {
                    // The whole text selected, so that the commit replaces it.
                    view.Unbind();
                    if (FromFirst) table->First();
                    f.EnsureOpen();
                    f.Combo->SelectAll();
                    // The drop-down follows the reference's moves of the
                    // table: it repaints here, not inside the next key.
                    Application->ProcessMessages();
                    f.Combo->Grid()->Update();
                    locates -= table->Locates;
                  },
                  [&] {
                    for (const String& c : commits) Commit(c);
                    Advance(200);
                    f.Combo->Grid()->Update();
                    locates += table->Locates;
                    ++steps;
                    completed = completed &&
                                (PerCharacter ? f.Combo->Text().starts_with(expected) : f.Combo->Text() == expected);
                  }};
  const Side ref{[&] {
                   if (FromFirst) table->First();
                   view.Bind();
                   view.Edit->SetText(f.Combo->Text());
                   view.Edit->SelectAll();
                   view.Edit->Update();
                 },
                 [&] {
                   for (const String& c : commits) {
                     for (Char ch : c) SendMessageW(view.Edit->Handle(), WM_CHAR, ch, 0);
                     view.Edit->Update();
                   }
                   if (table->Locate(u"NAME", Variant(typed), {LO::loCaseInsensitive, LO::loPartialKey})) {
                     const String name = display->AsString();
                     view.Edit->SetText(name);
                     view.Edit->SetSelStart(static_cast<Integer>(typed.size()));
                     view.Edit->SetSelLength(static_cast<Integer>(name.size() - typed.size()));
                   }
                   ValidateRect(view.Grid->Handle(), nullptr);
                   InvalidateRgn(view.Grid->Handle(), rows, FALSE);
                   view.Grid->Update();
                   view.Edit->Update();
                 }};
  // One untimed step of each side, so that the table is where a timed step
  // finds it, then one of each with its paints recorded.
  ours.Prepare();
  ours.Run();
  ref.Prepare();
  ref.Run();
  HRGN refRows = CreateRectRgn(0, 0, 0, 0);
  const TStepPaints oursPaints = PaintsOfStep(ours, f.Combo->Grid(), f.Combo, rows);
  const TStepPaints refPaints = PaintsOfStep(ref, view.Grid, view.Edit, refRows);
  // Checked before the timing: the same rows repainted, the edit painted as
  // often with the same text, selection and pixels, the same records in
  // view in both grids.
  RECT oursText{}, refText{};
  SendMessageW(f.Combo->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&oursText));
  SendMessageW(view.Edit->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&refText));
  const RECT text{0, 0, std::min(oursText.Right, refText.Right), std::min(oursText.Bottom, refText.Bottom)};
  const char* fault = nullptr;
  if (!EqualRgn(rows, refRows) || oursPaints.Rows != refPaints.Rows)
    fault = "the reference does not repaint the rows the key repaints";
  else if (oursPaints.Edit != refPaints.Edit)
    fault = "the reference does not paint its edit as often as the key paints the combo";
  else if (f.Combo->Text() != view.Edit->Text() || f.Combo->SelStart() != view.Edit->SelStart() ||
           f.Combo->SelLength() != view.Edit->SelLength())
    fault = "the reference's edit does not show the combo's text and selection";
  else if (ClientPixels(f.Combo, text) != ClientPixels(view.Edit, text))
    fault = "the reference's edit does not draw the combo's text";
  else if (CodesInView(f.Combo->Grid()) != CodesInView(view.Grid))
    fault = "the reference grid does not show the drop-down's records";
  DeleteObject(refRows);
  if (fault) {
    view.Unbind();
    DeleteObject(rows);
    return state.SkipWithError(fault);
  }
  Alternate(state, ours, ref);
  view.Unbind();
  DeleteObject(rows);
  if (!completed) return state.SkipWithError("the text was not completed with the name");
  state.counters["locates"] = static_cast<double>(locates) / static_cast<double>(steps);
  state.counters["aim"] = 1.5;
  state.SetLabel(Label(Rows, Where) + (FromFirst ? "/moving" : ""));
}

void BM_Keystroke(benchmark::State& state) {
  TypedSearch(state, static_cast<int>(state.range(0)), static_cast<lookupdata::Where>(state.range(1)), 2, false);
}

void BM_KeystrokeMoving(benchmark::State& state) {
  TypedSearch(state, static_cast<int>(state.range(0)), static_cast<lookupdata::Where>(state.range(1)), 2, false, true);
}

void BM_ThreeKeys(benchmark::State& state) {
  TypedSearch(state, lookupdata::kMost, static_cast<lookupdata::Where>(state.range(0)), 3, true);
}

// ShowMatchText in the closed combo: the first two characters of the name
// at Where committed over the whole text, searched when the committing key
// is released and completed, then the search delay passing; against one
// Locate of the same text. The table goes back to its first record before
// each side, so that both search from the top.
void BM_MatchText(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const auto where = static_cast<lookupdata::Where>(state.range(1));
  TCountedSet* table = lookupdata::SetOf(rows);
  const String typed = lookupdata::Searched(where, rows);
  const String expected = where == lookupdata::kNowhere ? typed : lookupdata::NameOf(lookupdata::RowAt(where, rows));
  ComboForm f(table);
  if (f.Open()) Key(VK_ESCAPE);
  long locates = 0, steps = 0;
  bool completed = true;
  Alternate(
      state,
      {[&] {
         table->First();
         f.Combo->SelectAll();
         Application->ProcessMessages();
         locates -= table->Locates;
       },
       [&] {
         Commit(typed);
         Advance(200);
         f.Combo->Update();
         locates += table->Locates;
         ++steps;
         completed = completed && !f.Open() && f.Combo->Text() == expected;
       }},
      {[&] { table->First(); },
       [&] {
         benchmark::DoNotOptimize(table->Locate(u"NAME", Variant(typed), {LO::loCaseInsensitive, LO::loPartialKey}));
       }});
  if (!completed) return state.SkipWithError("the closed combo did not complete the name");
  state.counters["locates"] = static_cast<double>(locates) / static_cast<double>(steps);
  state.counters["aim"] = 1.5;
  state.SetLabel(Label(rows, where));
}

// ---- Bound combos: an orders set holding customer codes -------------------------------------

// Orders whose CUST_NO runs over the customers of a set of Rows, spread
// through it; bound to a data source.
struct Orders {
  TClientDataSet* Set = nullptr;
  TDataSource* Source = nullptr;
  Orders(TComponent* Owner, int Rows, int Count) {
    Set = new TClientDataSet(Owner);
    Set->FieldDefs()->Add(u"ORDER_NO", TFieldType::ftInteger, 0);
    Set->FieldDefs()->Add(u"CUST_NO", TFieldType::ftString, 8);
    Set->CreateDataSet();
    Set->SetLogChanges(false);
    for (int i = 0; i < Count; ++i)
      Set->AppendRecord({Variant(i + 1), Variant(lookupdata::CodeOf(static_cast<int>((i * 7919L + Rows / 2) % Rows)))});
    Set->First();
    Source = new TDataSource(Owner);
    Source->SetDataSet(Set);
  }
};

void BM_DropDown(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const TLocateOptions options = CodeOptions(static_cast<int>(state.range(1)));
  TCountedSet* table = lookupdata::SetOf(rows);
  Start();
  TForm* holder = headlessform::MakeForm(100, 100);
  // One order, of the customer in the middle.
  Orders orders(holder, rows, 1);
  const String code = orders.Set->FieldByName(u"CUST_NO")->AsString();
  ComboForm f(table, orders.Source);
  f.EnsureOpen();
  if (!f.Open()) {
    holder->Free();
    return state.SkipWithError("the drop-down did not open");
  }
  // The reference grid: the drop-down's size, on a form of its own, bound
  // to the set only while it is measured.
  TForm* refForm = headlessform::MakeForm(f.Combo->Grid()->Width() + 20, f.Combo->Grid()->Height() + 20);
  auto* refSource = new TDataSource(refForm);
  auto* refGrid = new TqxDBGrid(refForm);
  refGrid->SetBounds(0, 0, f.Combo->Grid()->Width(), f.Combo->Grid()->Height());
  refGrid->SetReadOnly(true);
  refGrid->SetParent(refForm);
  refGrid->SetDataSource(refSource);
  Key(VK_ESCAPE);
  long locates = 0, steps = 0;
  bool positioned = true;
  Alternate(state,
            {[&] {
               refSource->SetDataSet(nullptr);
               if (f.Open()) Key(VK_ESCAPE);
               f.Combo->SetFocus();
               table->First();
               Application->ProcessMessages();
               locates -= table->Locates;
             },
             [&] {
               Key(VK_F4);
               f.Combo->Grid()->Update();
               locates += table->Locates;
               ++steps;
               positioned = positioned && f.Open() && table->FieldByName(u"CUST_NO")->AsString() == code;
             }},
            {[&] {
               if (f.Open()) Key(VK_ESCAPE);
               table->First();
               refSource->SetDataSet(table);
               refGrid->Update();
             },
             [&] {
               table->Locate(u"CUST_NO", Variant(code), options);
               refGrid->Invalidate();
               refGrid->Update();
             }});
  refSource->SetDataSet(nullptr);
  if (f.Open()) Key(VK_ESCAPE);
  refForm->Free();
  holder->Free();
  if (!positioned) return state.SkipWithError("the drop-down was not positioned on the bound customer");
  state.counters["locates"] = static_cast<double>(locates) / static_cast<double>(steps);
  state.counters["aim"] = 1.5;
  state.SetLabel(std::to_string(rows) + "/" + CodeOptionsName(static_cast<int>(state.range(1))));
}

void BM_FollowRecord(benchmark::State& state) {
  const int rows = lookupdata::kMost;
  const TLocateOptions options = CodeOptions(static_cast<int>(state.range(0)));
  TCountedSet* table = lookupdata::SetOf(rows);
  Start();
  TForm* holder = headlessform::MakeForm(100, 100);
  Orders orders(holder, rows, 200);
  TField* custNo = orders.Set->FieldByName(u"CUST_NO");
  ComboForm f(table, orders.Source);
  String code;
  long locates = 0, steps = 0;
  bool shown = true;
  Alternate(state,
            {[&] {
               if (orders.Set->RecNo() >= orders.Set->RecordCount()) {
                 orders.Set->First();
                 Application->ProcessMessages();
                 f.Combo->Update();
               }
               locates -= table->Locates;
             },
             [&] {
               orders.Set->Next();
               Application->ProcessMessages();
               f.Combo->Update();
               locates += table->Locates;
               ++steps;
               code = custNo->AsString();
             }},
            {[&] {
               const int row = StrToInt(code.substr(1));
               shown = shown && f.Combo->Text() == lookupdata::NameOf(row);
               table->First();
             },
             [&] { benchmark::DoNotOptimize(table->Locate(u"CUST_NO", Variant(code), options)); }});
  holder->Free();
  if (!shown) return state.SkipWithError("the combo did not show the new customer's name");
  state.counters["locates"] = static_cast<double>(locates) / static_cast<double>(steps);
  state.counters["aim"] = 1.2;
  state.SetLabel(CodeOptionsName(static_cast<int>(state.range(0))));
}

// ---- Paint copies in a data-aware grid ------------------------------------------------------

void BM_PaintCopies(benchmark::State& state) {
  const int rows = lookupdata::kMost;
  const TLocateOptions options = CodeOptions(static_cast<int>(state.range(0)));
  TCountedSet* table = lookupdata::SetOf(rows);
  Start();
  TForm* form = headlessform::MakeForm(700, 900);
  Orders orders(form, rows, 200);
  auto* grid = new TqxDBGrid(form);
  grid->SetParent(form);
  grid->SetBounds(0, 0, 600, 44 * grid->DefaultRowHeight());
  grid->SetDataSource(orders.Source);
  auto* combo = new TqxDBCustomLookupCombo(form);
  combo->SetName(u"lcCustomer");
  combo->SetParent(form);
  combo->SetBounds(620, 10, 70, 22);
  combo->Selected()->Add(u"NAME\t12\t客戶名稱");
  combo->SetLookupTable(table);
  combo->SetLookupField(u"CUST_NO");
  combo->SetDataSource(orders.Source);
  combo->SetDataField(u"CUST_NO");
  grid->ControlType()->Add(u"CUST_NO;CustomEdit;lcCustomer;T");
  grid->SetActiveField(u"ORDER_NO");
  grid->RefreshDisplay();
  grid->SetFocus();
  Application->ProcessMessages();
  // The codes of the rows on screen.
  std::vector<String> codes;
  const Integer visible = grid->VisibleRowCount();
  orders.Set->DisableControls();
  for (orders.Set->First(); !orders.Set->Eof() && static_cast<Integer>(codes.size()) < visible; orders.Set->Next())
    codes.push_back(orders.Set->FieldByName(u"CUST_NO")->AsString());
  orders.Set->First();
  orders.Set->EnableControls();
  Application->ProcessMessages();
  long locates = 0, steps = 0;
  Alternate(state,
            {[&] { locates -= table->Locates; },
             [&] {
               grid->Invalidate();
               grid->Update();
               locates += table->Locates;
               ++steps;
             }},
            {[] {},
             [&] {
               for (const String& code : codes)
                 benchmark::DoNotOptimize(table->Locate(u"CUST_NO", Variant(code), options));
             }});
  form->Free();
  Application->ProcessMessages();
  state.counters["rows"] = static_cast<double>(codes.size());
  state.counters["locates"] = static_cast<double>(locates) / static_cast<double>(steps);
  state.SetLabel(CodeOptionsName(static_cast<int>(state.range(0))));
}

}  // namespace

// Sizes smallest first: the sets are read from the database on first use.
BENCHMARK(BM_Keystroke)
    ->ArgsProduct({{1000, 10000, 100000},
                   {lookupdata::kStart, lookupdata::kMiddle, lookupdata::kEnd, lookupdata::kNowhere}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeMoving)
    ->ArgsProduct({{1000, 10000, 100000}, {lookupdata::kStart, lookupdata::kMiddle, lookupdata::kEnd}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeKeys)
    ->Arg(lookupdata::kMiddle)
    ->Arg(lookupdata::kEnd)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchText)
    ->ArgsProduct({{1000, 100000}, {lookupdata::kStart, lookupdata::kMiddle, lookupdata::kEnd, lookupdata::kNowhere}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropDown)->ArgsProduct({{1000, 100000}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FollowRecord)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintCopies)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
