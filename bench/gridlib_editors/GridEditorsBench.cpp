// The grid's special editors as the library's factory makes them, each
// against a reference measured in the same run (processor time, the two
// sides in turns, ratios of their medians):
//  - the round trip of each editor type on a 10^5-row grid: F2 shows the
//    editor, three characters are typed, Enter validates (an
//    OnCellValidate is assigned) and advances to the next row; 20 trips an
//    iteration, against the same with the plain editor (aim: at most 3x).
//    A type whose editor the factory does not make is skipped;
//  - ten characters typed into a combo cell whose grid has 10^4
//    LookupItems (a completion each key), against a plain scan of the same
//    list upper-cased for each of the ten prefixes (aim: at most 1.5x);
//  - a string grid made (and freed) with the library's factory, against
//    one made with the default factory, which makes no special editor
//    (the ratio printed).
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/gridlib_editors/EditorUnits.h"
#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "gridlib/core/VynGridSettings.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"
#include "platform/ui/winsys/Backend.h"
#include "platform/ui/winsys/WindowCore.h"
#include "tests/support_ui/QueuedKey.h"

namespace {

constexpr Integer kRows = 100000;
constexpr int kTrips = 20;

using testsupport::QueueKey;

// Until the queue is empty, posted messages and idle work included.
void Pump() {
  for (int guard = 0; guard < 1000; ++guard) {
    Application->ProcessMessages();
    Application->DoIdle();
    if (!ui::QueueHasWork()) break;
  }
}

// A key through the window layer's input queue, handled at once: the path a
// user's key takes (the form's dialog keys, the editors' key filters).
void Key(Word Vk) {
  QueueKey(ui::TInputEvent::Kind::KeyDown, Vk);
  QueueKey(ui::TInputEvent::Kind::KeyUp, Vk);
  Pump();
}

// A character without Shift (digits, small letters, the space) as its key.
void Type(Char C) { Key(static_cast<Word>(VkKeyScanW(C) & 0xFF)); }

class TAcceptAll : public TObject {
 public:
  void Validate(TObject*, Integer, Integer, String&, bool& Valid) { Valid = true; }
};

// A shown, focused 5-column grid of kRows rows editing with Kind, an
// OnCellValidate assigned and Enter advancing; one a kind, kept for the
// program.
TVynStringGrid* EditingGrid(TEditorType Kind) {
  static std::map<TEditorType, TVynStringGrid*> grids;
  static TAcceptAll accept;
  TVynStringGrid*& g = grids[Kind];
  if (g) return g;
  StartEditorUnits();
  // One form for every grid: the focused grid takes the keys.
  static TForm* f = headlessform::MakeForm(800, 600);
  g = new TVynStringGrid(f);
  g->SetParent(f);
  g->SetBounds(0, 0, 800, 600);
  g->SetColCount(5);
  g->SetRowCount(kRows);
  g->SetOptions(g->Options() + goEditing);
  g->SetDefaultEditor(Kind);
  g->Navigation()->SetAdvanceOnEnter(true);
  g->Navigation()->SetAdvanceDirection(TAdvanceDirection::adTopBottom);
  g->OnCellValidate = TCellValidateEvent(&accept, &TAcceptAll::Validate);
  g->SetFocus();
  Application->ProcessMessages();
  return g;
}

// kTrips round trips from row 1 down: F2, three characters, then the key
// that ends the edit and moves on (Enter; the push button, which has no
// value to validate, hands Down to the grid).
void Trips(TVynStringGrid* G, Word EndKey = VK_RETURN) {
  G->SetFocus();
  G->SetCol(1);
  G->SetRow(1);
  for (int i = 0; i < kTrips; ++i) G->SetCells(1, 1 + i, String());
  for (int i = 0; i < kTrips; ++i) {
    Key(VK_F2);
    Type(u'1');
    Type(u'2');
    Type(u'3');
    Key(EndKey);
  }
  if (GridStateOf(*G).EditMode) G->HideInplaceEdit();
  if (G->CanFocus()) G->SetFocus();
  Application->ProcessMessages();
}

struct TFamily {
  const char* Name;
  TEditorType Kind;
  // The editor the factory made for the kind (nil: not made).
  TWinControl* (*Made)(TVynStringGrid*);
  // The cell holds the three characters typed after the trip.
  bool KeepsText = true;
  Word EndKey = VK_RETURN;
};

const TFamily kFamilies[] = {
    {"combo edit", TEditorType::edComboEdit, [](TVynStringGrid* g) { return g->Combobox(); }},
    {"combo list", TEditorType::edComboList, [](TVynStringGrid* g) { return g->Combobox(); }, false},
    {"spin", TEditorType::edSpinEdit, [](TVynStringGrid* g) { return g->SpinEdit(); }, false},
    {"float spin", TEditorType::edFloatSpinEdit, [](TVynStringGrid* g) { return g->SpinEdit(); }, false},
    {"date spin", TEditorType::edDateSpinEdit, [](TVynStringGrid* g) { return g->SpinEdit(); }, false},
    {"time spin", TEditorType::edTimeSpinEdit, [](TVynStringGrid* g) { return g->SpinEdit(); }, false},
    {"edit with button", TEditorType::edEditBtn, [](TVynStringGrid* g) { return g->BtnEdit(); }},
    {"integer edit with button", TEditorType::edNumericEditBtn, [](TVynStringGrid* g) { return g->BtnEdit(); }},
    {"float edit with button", TEditorType::edFloatEditBtn, [](TVynStringGrid* g) { return g->BtnEdit(); }},
    {"unit edit", TEditorType::edUnitEditBtn, [](TVynStringGrid* g) { return g->BtnUnitEdit(); }},
    {"check box", TEditorType::edCheckBox, [](TVynStringGrid* g) { return GridStateOf(*g).EditCheck; }, false},
    {"button", TEditorType::edButton, [](TVynStringGrid* g) { return g->Btn(); }, false, VK_DOWN},
    {"date", TEditorType::edDateEdit, [](TVynStringGrid* g) { return g->DateTimePicker(); }, false},
    {"date up-down", TEditorType::edDateEditUpDown, [](TVynStringGrid* g) { return g->DateTimePicker(); }, false},
    {"time", TEditorType::edTimeEdit, [](TVynStringGrid* g) { return g->DateTimePicker(); }, false},
    {"date-time", TEditorType::edDateTimeEdit, [](TVynStringGrid* g) { return GridStateOf(*g).EditDateTime; }, false},
    {"track bar drop-down", TEditorType::edTrackbarDropDown, [](TVynStringGrid* g) { return g->TrackbarDropDown(); },
     false},
    {"memo drop-down", TEditorType::edMemoDropDown, [](TVynStringGrid* g) { return g->MemoDropDown(); }},
    // The calculator shows the value with its precision ("123.00").
    {"calculator drop-down", TEditorType::edCalculatorDropDown,
     [](TVynStringGrid* g) { return g->CalculatorDropDown(); }, false},
    {"time picker drop-down", TEditorType::edTimePickerDropDown,
     [](TVynStringGrid* g) { return g->TimePickerDropDown(); }, false},
    {"detail drop-down", TEditorType::edDetailDropDown, [](TVynStringGrid* g) { return g->DetailPickerDropDown(); },
     false},
    {"grid drop-down", TEditorType::edGridDropDown, [](TVynStringGrid* g) { return g->GridDropDown(); }, false},
    {"colour picker drop-down", TEditorType::edColorPickerDropDown,
     [](TVynStringGrid* g) { return g->ColorPickerDropDown(); }, false},
    {"image picker drop-down", TEditorType::edImagePickerDropDown,
     [](TVynStringGrid* g) { return g->ImagePickerDropDown(); }, false},
};

void BM_EditorRoundTrip(benchmark::State& state) {
  const TFamily& family = kFamilies[state.range(0)];
  state.SetLabel(family.Name);
  TVynStringGrid* g = EditingGrid(family.Kind);
  if (!family.Made(g)) {
    state.SkipWithError((std::string(family.Name) + ": not made by the factory").c_str());
    return;
  }
  TVynStringGrid* plain = EditingGrid(TEditorType::edNormal);
  try {
    cpuratio::CompareAlternately(
        state, [&] { Trips(g, family.EndKey); }, [&] { Trips(plain); });
  } catch (const Exception& E) {
    state.SkipWithError((std::string(family.Name) + " raised " + StringToUtf8(E.Message)).c_str());
    return;
  }
  // Each trip ended a step further down, the typed text in the cell where
  // the kind keeps text.
  for (TVynStringGrid* grid : {g, plain}) {
    const std::string which = grid == plain ? "the plain editor: " : std::string(family.Name) + ": ";
    if (grid->Row() != 1 + kTrips)
      state.SkipWithError(
          (which + "a trip did not end a row further down (row " + std::to_string(grid->Row()) + ")").c_str());
    else if (family.KeepsText && grid->Cells(1, kTrips) != u"123")
      state.SkipWithError((which + "a trip wrote " + StringToUtf8(grid->Cells(1, kTrips))).c_str());
  }
}
BENCHMARK(BM_EditorRoundTrip)
    ->DenseRange(0, static_cast<int>(std::size(kFamilies)) - 1)
    ->ArgName("family")
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- Completion in a combo cell ----

constexpr Integer kLookupItems = 10000;
const char16_t kTyped[] = u"customer 9";  // ten characters; the match lies near the list's end

void BM_ComboLookupTyping(benchmark::State& state) {
  TVynStringGrid* g = EditingGrid(TEditorType::edComboEdit);
  static TStringList* items = [] {
    auto* list = new TStringList;
    for (Integer i = 0; i < kLookupItems; ++i)
      list->Add(u"Customer " + IntToStr(kLookupItems + i).substr(1) + u" of the district");
    return list;
  }();
  g->SetLookup(true);
  g->SetLookupItems(items);
  g->SetFocus();
  g->SetCol(1);
  g->SetRow(1);
  Key(VK_F2);
  Application->ProcessMessages();
  auto* combo = dynamic_cast<TCustomComboBox*>(g->Combobox());
  if (!combo || !GridStateOf(*g).EditMode) {
    state.SkipWithError("the combo cell did not open");
    return;
  }
  String completed;
  auto ours = [&] {
    combo->SetText(String());
    for (const char16_t* c = kTyped; *c; ++c) Type(*c);
    completed = combo->Text();
  };
  Integer found = 0;
  auto scan = [&] {
    String prefix;
    for (const char16_t* c = kTyped; *c; ++c) {
      prefix += *c;
      const String wanted = AnsiUpperCase(prefix);
      found = -1;
      for (Integer i = 0; i < items->Count(); ++i) {
        const String item = AnsiUpperCase(items->Strings(i));
        if (item.compare(0, wanted.size(), wanted) == 0) {
          found = i;
          break;
        }
      }
    }
  };
  cpuratio::CompareAlternately(state, ours, scan);
  benchmark::DoNotOptimize(found);
  const String withLookup = completed;
  // Where the time goes: the same ten keys with the grid's Lookup off (the
  // keys' own path, no completion), median of as many rounds.
  g->SetLookup(false);
  std::vector<double> keysOnly;
  for (int i = 0; i < 30; ++i) keysOnly.push_back(cpuratio::Seconds(ours));
  g->SetLookup(true);
  state.counters["keys_only_ms"] = cpuratio::Median(keysOnly) * 1e3;
  if (withLookup != u"customer 9000 of the district")
    state.SkipWithError(("the combo completed " + StringToUtf8(withLookup)).c_str());
  Key(VK_ESCAPE);
  g->SetLookupItems(nullptr);
  g->SetLookup(false);
  Application->ProcessMessages();
}
BENCHMARK(BM_ComboLookupTyping)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Making a grid ----

void BM_GridWithTheFactory(benchmark::State& state) {
  StartEditorUnits();
  static TGridEditorsFactory factory;
  TForm* f = headlessform::MakeForm(400, 300);
  auto make = [&](TGridEditorFactory* Factory) {
    SetGridEditorFactory(Factory);
    for (int i = 0; i < 10; ++i) {
      auto* g = new TVynStringGrid(f);
      g->SetParent(f);
      g->SetBounds(0, 0, 400, 300);
      g->HandleNeeded();
      g->Free();
    }
  };
  cpuratio::CompareAlternately(
      state, [&] { make(&factory); }, [&] { make(nullptr); });
  SetGridEditorFactory(&factory);
  f->Free();
}
BENCHMARK(BM_GridWithTheFactory)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
