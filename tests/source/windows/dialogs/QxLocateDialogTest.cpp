// The locate dialog driven as a user drives it: the form filled from the
// component and read back however it closes, the field list, First and
// Next with their messages, the options that shape the form, the field
// list's keys, and FindFirst / FindNext without the form. The screens with
// Traditional Chinese texts are saved under FERROWICK_SHOT_DIR when it is
// set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/Qxlocate.h"
#include "source/windows/foundation/Qxintl.h"
#include "QxLocateTestSupport.h"
#include "tests/source/windows/grid/QxGridTestSupport.h"

namespace {

using MT = TqxLocateMatchType;
using O = TqxLocateDlgOption;

// The program's handlers: the form handed to the test when it shows, and
// the fields the user picked.
struct LocateHooks : TObject {
  // Holds the handler for the next showing only; Init empties it before calling it, so a showing
  // with nothing set runs nothing.
  std::function<void(TqxLocateDlg*)> shown;
  // Every name OnSelectField passes, in order and with repeats; tests that count picks clear it
  // themselves.
  std::vector<String> picked;
  // Each handler serves one showing.
  void Init(TqxLocateDlg* f) {
    // std::exchange leaves shown empty before once runs, so a form the steps open again finds no
    // handler unless whileOpen is called anew.
    if (auto once = std::exchange(shown, nullptr)) once(f);
  }
  // Appends on each call, so passing the same field twice records it twice.
  void Select(TqxLocateDlg*, String Field) { picked.push_back(Field); }
};

// Each test gets a fresh client data set, a locate dialog bound to the fixture's data source with
// both hooks attached, and the form on screen.
class QxLocateDialogTest : public QxGridFixture {
 protected:
  // CALC (calculated, labelled like NAME), ID, NAME ("名~稱"), CITY
  // (hidden), PHOTO (graphic), BIN (blob), NOTE (memo) over five customers.
  void SetUp() override {
    // The base set-up comes first because form and source are used by everything below.
    QxGridFixture::SetUp();
    cds = new TClientDataSet(form);
    // CALC is added first, so it comes first in field order, and its label "名 稱" is the text
    // NAME's "名~稱" shows once the "~" reads as a blank.
    add(new TStringField(cds), u"CALC", u"名 稱", TFieldKind::fkCalculated);
    add(new TIntegerField(cds), u"ID", u"編號");
    add(new TStringField(cds), u"NAME", u"名~稱");
    // The one hidden field, so it is what fsVisibleFields drops from the field list.
    add(new TStringField(cds), u"CITY", u"城市")->SetVisible(false);
    // PHOTO and BIN appear in no expected field list while the memo NOTE does, so graphic and
    // plain blob fields are left out of the search.
    add(new TGraphicField(cds), u"PHOTO", u"照片");
    add(new TBlobField(cds), u"BIN", u"資料");
    add(new TMemoField(cds), u"NOTE", u"備註");
    // The structure comes from the fields added above, so CreateDataSet must follow them.
    cds->CreateDataSet();
    // The record numbers the tests rely on: 1 王小明, 2 李大同, 3 王美麗, 4 Amy 王, 5 張三.
    const struct {
      const char16_t *name, *city, *note;
    } rows[] = {{u"王小明", u"臺北", u"老客戶"},
                {u"李大同", u"高雄", u"Amy 的公司"},
                {u"王美麗", u"臺北", u""},
                {u"Amy 王", u"花蓮", u"新客戶"},
                {u"張三", u"臺中", u"amy"}};
    // Pre-incremented from 0, so each ID equals its record number.
    Integer id = 0;
    // Seven values in field order; CALC, PHOTO and BIN get empty Variants.
    for (const auto& r : rows)
      cds->AppendRecord({Variant(), Variant(++id), Variant(r.name), Variant(r.city), Variant(), Variant(),
                         Variant(r.note)});
    // Every test starts on record 1 unless it moves.
    cds->First();
    source->SetDataSet(cds);
    dialog = new TqxLocateDialog(form);
    dialog->SetDataSource(source);
    // Both events are bound to member functions of hooks, which lives as long as the fixture.
    dialog->OnInitDialog = TqxOnInitLocateDlgEvent(&hooks, &LocateHooks::Init);
    dialog->OnSelectField = TqxLocateSelectFieldEvent(&hooks, &LocateHooks::Select);
    // The form is shown so focus, keys and clicks reach its controls.
    show(form);
  }

  // The data set is set last, after name, kind and size; the field is returned so a caller can go
  // on, as CITY's SetVisible does.
  TField* add(TField* f, const String& name, const String& label, TFieldKind kind = TFieldKind::fkData) {
    f->SetFieldName(name);
    f->SetFieldKind(kind);
    // DynCast gives null for other kinds, so only string fields (CALC, NAME, CITY) get size 20 and
    // the rest keep their own.
    if (auto* s = DynCast<TStringField>(f)) s->SetSize(20);
    f->SetDisplayLabel(label);
    f->SetDataSet(cds);
    return f;
  }

  // Steps run one at a time while the next locate form waits; the last
  // must close it.
  void whileOpen(std::vector<std::function<void(TqxLocateDlg*)>> steps) {
    // steps is captured by value because whileOpen returns long before the form shows and the
    // caller's vector is gone.
    hooks.shown = [this, steps](TqxLocateDlg* f) {
      std::vector<std::function<void()>> run;
      // Binds the form pointer into each step so whenModal gets actions without arguments.
      for (auto& s : steps) run.push_back([f, s] { s(f); });
      whenModal(f, run);
    };
  }

  // The field list's entries in the order the combo box holds them.
  static std::vector<String> items(TqxLocateDlg* f) {
    std::vector<String> v;
    for (Integer i = 0; i < f->FieldNameComboBox->Items()->Count(); ++i)
      v.push_back(f->FieldNameComboBox->Items()->Strings(i));
    return v;
  }
  void pick(TqxLocateDlg* f, const String& label) { qxlocatetest::PickField(*this, f, label); }
  // Types a value over the search value's text.
  void enter(TqxLocateDlg* f, const String& text) {
    // Focus and select-all make whatever is typed replace the old value.
    f->SearchValue->SetFocus();
    f->SearchValue->SelectAll();
    // An empty text is typed as Delete, since typing nothing would leave the old selection in
    // place.
    if (text.empty()) key(VK_DELETE);
    else type(text);
  }
  // The message boxes shown since the test began, as "Caption: text".
  std::vector<String> boxes() {
    std::vector<String> v;
    for (const auto& r : dialogLog())
      if (r.Kind == u"MessageDlg") v.push_back(r.Caption + u": " + r.Text);
    return v;
  }
  // The NAME of the current record, used to tell where a search landed.
  String at() { return cds->FieldByName(u"NAME")->AsString(); }
  // Screens are saved only when FERROWICK_SHOT_DIR is set, as dir/name.png; a failed save fails
  // the test.
  void shot(TCustomForm* f, const char* name) {
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(f, Utf8ToString(std::string(dir) + "/" + name + ".png")));
    }
  }

  TqxLocateDialog* dialog = nullptr;
  LocateHooks hooks;
};

TEST_F(QxLocateDialogTest, TheComponentsDefaultsAreItsPublishedDefaults) {
  EXPECT_EQ(dialog->Caption(), u"Locate Field Value");
  EXPECT_EQ(dialog->MatchType(), MT::mtPartialMatchStart);
  EXPECT_FALSE(dialog->CaseSensitive());
  EXPECT_EQ(dialog->SortFields(), TqxFieldSortType::fsSortByFieldName);
  EXPECT_EQ(dialog->DefaultButton(), TqxDefaultButtonType::dbFindNext);
  EXPECT_EQ(dialog->FieldSelection(), TqxFieldSelection::fsAllFields);
  EXPECT_TRUE(dialog->ShowMessages());
  EXPECT_FALSE(dialog->UseLocateMethod());
  EXPECT_EQ(dialog->Options(), TqxLocateDlgOptions{O::ldoCloseOnMatch});
  EXPECT_FALSE(dialog->FindPrior());
  EXPECT_EQ(dialog->GetPrimaryDataSet(), cds);
  // The navigator finds the class by name and sets its data source by name.
  TClass c = GetClass(u"TqxLocateDialog");
  ASSERT_NE(c, nullptr);
  auto* made = DynCast<TqxLocateDialog>(c->Factory(form));
  ASSERT_NE(made, nullptr);
  SetObjectProp(made, u"DataSource", source);
  EXPECT_EQ(made->GetPrimaryDataSet(), cds);
  // The fixture's pointer is nulled after Free so nothing later in the test reaches the freed
  // source.
  source->Free();
  source = nullptr;
  EXPECT_EQ(made->DataSource(), nullptr) << "a freed data source is forgotten";
  EXPECT_EQ(made->GetPrimaryDataSet(), nullptr);
}

// Every property the test below checks is set away from its default; OnInitDialog names a method
// the owning form publishes.
const char kLocateLayout[] = R"(object CustomerForm: TForm
  object CustomerSource: TDataSource
  end
  object Locate1: TqxLocateDialog
    Caption = '尋找客戶'
    DataSource = CustomerSource
    SearchField = 'NAME'
    MatchType = mtExactMatch
    CaseSensitive = True
    SortFields = fsSortByFieldNo
    DefaultButton = dbFindFirst
    FieldSelection = fsVisibleFields
    ShowMessages = False
    UseLocateMethod = True
    Options = [ldoCaseSensitiveBelow, ldoPreserveSearchText]
    OnInitDialog = LocateInit
  end
end
)";

// The handler a program's form publishes for the layout.
class TCustomerForm : public TForm {
  // Registers the form class so the layout reader can make it and look up its methods.
  DECLARE_CLASS(TCustomerForm, TForm)
 public:
  using TForm::TForm;
  std::vector<TqxLocateDlg*> Inits;
  void LocateInit(TqxLocateDlg* Dialog) { Inits.push_back(Dialog); }
};
// Publishes LocateInit by name so the layout's OnInitDialog = LocateInit resolves to it.
void PublishCustomerForm(TClassInfo& ci) {
  TClassBuilder<TCustomerForm> b(ci);
  b.Method(u"LocateInit", &TCustomerForm::LocateInit);
}
IMPLEMENT_CLASS_WITH(TCustomerForm, TForm, PublishCustomerForm)

TEST_F(QxLocateDialogTest, ALayoutPlacesALocateDialogWithItsSettings) {
  // The form is made bare and its components come only from the layout read next.
  auto* f = TForm::CreateNew<TCustomerForm>(Application);
  ReadLayout(f, kLocateLayout, u"CustomerForm.layout");
  auto* d = DynCast<TqxLocateDialog>(f->FindComponent(u"Locate1"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Caption(), u"尋找客戶");
  EXPECT_EQ(d->DataSource(), f->FindComponent(u"CustomerSource"));
  EXPECT_EQ(d->SearchField(), u"NAME");
  EXPECT_EQ(d->MatchType(), MT::mtExactMatch);
  EXPECT_TRUE(d->CaseSensitive());
  EXPECT_EQ(d->SortFields(), TqxFieldSortType::fsSortByFieldNo);
  EXPECT_EQ(d->DefaultButton(), TqxDefaultButtonType::dbFindFirst);
  EXPECT_EQ(d->FieldSelection(), TqxFieldSelection::fsVisibleFields);
  EXPECT_FALSE(d->ShowMessages());
  EXPECT_TRUE(d->UseLocateMethod());
  EXPECT_EQ(d->Options(), (TqxLocateDlgOptions{O::ldoCaseSensitiveBelow, O::ldoPreserveSearchText}));
  ASSERT_TRUE(d->OnInitDialog);
  // Fires the handler directly without showing a form; one recorded entry proves the layout bound
  // it.
  d->DoInitDialog();
  EXPECT_EQ(f->Inits.size(), 1u) << "the layout's handler is the form's";
  // The layout's components are owned by f and go with it.
  f->Free();
}

TEST_F(QxLocateDialogTest, TheFormIsFilledFromTheComponentAndReadBackHoweverItCloses) {
  const struct {
    const char* how;
    std::function<void(QxLocateDialogTest*, TqxLocateDlg*)> close;
    bool answer;
  } ways[] = {
      {"the cancel button", [](QxLocateDialogTest* t, TqxLocateDlg* f) { t->click(f->CancelBtn); }, false},
      {"Escape", [](QxLocateDialogTest* t, TqxLocateDlg*) { t->key(VK_ESCAPE); }, false},
      {"a find under ldoCloseOnMatch", [](QxLocateDialogTest* t, TqxLocateDlg* f) { t->click(f->FirstButton); },
       true},
  };
  // The settings are set again each time because the previous run read the form's values back into
  // the component.
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    dialog->SetSearchField(u"NAME");
    dialog->SetFieldValue(u"李");
    dialog->SetMatchType(MT::mtExactMatch);
    dialog->SetCaseSensitive(true);
    dialog->SetCaption(u"尋找客戶");
    // From record 1, partial-anywhere, case-blind "amy" in NOTE first matches record 2's "Amy
    // 的公司", so only the find leaves RecNo at 2.
    cds->First();
    whileOpen({[&](TqxLocateDlg* f) {
                 EXPECT_EQ(f->Caption(), u"尋找客戶");
                 EXPECT_EQ(f->SearchValue->Text(), u"李");
                 // NAME's label "名~稱" is shown with its "~" as a blank.
                 EXPECT_EQ(f->FieldNameComboBox->Text(), u"名 稱");
                 EXPECT_TRUE(f->ExactMatchBtn->Checked());
                 EXPECT_FALSE(f->PartialMatchStartBtn->Checked());
                 EXPECT_TRUE(f->CaseSensitiveCheckBox->Checked());
                 EXPECT_TRUE(f->FieldNameComboBox->Focused()) << "the active control";
                 EXPECT_FALSE(f->NextButton->Default()) << "while the list has the focus";
                 EXPECT_FALSE(f->FirstButton->Default());
                 EXPECT_EQ(f->DataSet, cds);
                 EXPECT_EQ(dialog->Form, f);
                 // Picks NOTE, which the read-back below expects as the search field.
                 pick(f, u"備註");
               },
               [&](TqxLocateDlg* f) {
                 enter(f, u"amy");
                 click(f->PartialMatchAnyBtn);
                 // Unchecks the case box that SetCaseSensitive(true) checked.
                 click(f->CaseSensitiveCheckBox);
               },
               [&](TqxLocateDlg* f) { w.close(this, f); }});
    // Only the find closes with true; cancel and Escape give false.
    EXPECT_EQ(dialog->Execute(), w.answer);
    EXPECT_EQ(dialog->Form, nullptr);
    // All three ways read back the form's field, value, match type and case, whatever the answer.
    EXPECT_EQ(dialog->SearchField(), u"NOTE");
    EXPECT_EQ(dialog->FieldValue(), u"amy");
    EXPECT_EQ(dialog->MatchType(), MT::mtPartialMatchAny);
    EXPECT_FALSE(dialog->CaseSensitive());
    EXPECT_EQ(cds->RecNo(), w.answer ? 2 : 1) << "Amy 的公司 holds amy ignoring case";
  }
  // The form is the application's and is gone after each run.
  for (Integer i = 0; i < Application->ComponentCount(); ++i)
    EXPECT_EQ(DynCast<TqxLocateDlg>(Application->Components(i)), nullptr);
}

TEST_F(QxLocateDialogTest, AnUnknownSearchFieldLeavesTheValueEmptyAndDefaultButtonPicksTheButton) {
  dialog->SetSearchField(u"NOPE");
  dialog->SetFieldValue(u"王");
  dialog->SetDefaultButton(TqxDefaultButtonType::dbFindFirst);
  whileOpen({[&](TqxLocateDlg* f) {
    EXPECT_EQ(f->SearchValue->Text(), u"");
    // With no field chosen, no item is selected.
    EXPECT_EQ(f->FieldNameComboBox->ItemIndex(), -1);
    EXPECT_FALSE(f->NextButton->Default());
    click(f->CancelBtn);
  }});
  EXPECT_FALSE(dialog->Execute());
  // The field read back from the unselected list is empty, and the value with it.
  EXPECT_EQ(dialog->SearchField(), u"") << "read back: no field chosen";
  EXPECT_EQ(dialog->FieldValue(), u"");
}

TEST_F(QxLocateDialogTest, TheFieldListHoldsTheSearchableLabelsAsSelectedAndSorted) {
  using FS = TqxFieldSelection;
  using ST = TqxFieldSortType;
  const struct {
    FS selection;
    ST sort;
    std::vector<String> expected;  // in field order
  } cases[] = {
      {FS::fsAllFields, ST::fsSortByFieldNo, {u"名 稱", u"編號", u"名 稱", u"城市", u"備註"}},
      {FS::fsVisibleFields, ST::fsSortByFieldNo, {u"名 稱", u"編號", u"名 稱", u"備註"}},
      {FS::fsAllFields, ST::fsSortByFieldName, {u"名 稱", u"編號", u"名 稱", u"城市", u"備註"}},
      {FS::fsVisibleFields, ST::fsSortByFieldName, {u"名 稱", u"編號", u"名 稱", u"備註"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.selection) * 2 + static_cast<int>(c.sort));
    dialog->SetFieldSelection(c.selection);
    dialog->SetSortFields(c.sort);
    whileOpen({[&](TqxLocateDlg* f) {
      const std::vector<String> got = items(f);
      // In field-number order the list must match exactly.
      if (c.sort == TqxFieldSortType::fsSortByFieldNo) {
        EXPECT_EQ(got, c.expected);
        EXPECT_FALSE(f->FieldNameComboBox->Sorted());
      } else {
        // Sorted lists are compared as permutations, leaving the order to the combo box.
        EXPECT_TRUE(std::is_permutation(got.begin(), got.end(), c.expected.begin(), c.expected.end()));
        EXPECT_TRUE(f->FieldNameComboBox->Sorted());
      }
      click(f->CancelBtn);
    }});
    // The answer is ignored; only the list matters here.
    dialog->Execute();
  }
}

TEST_F(QxLocateDialogTest, AFieldIsFoundByItsLabelDataFieldsFirst) {
  // The form is made without the component, so only its DataSet is set.
  auto* f = Create<TqxLocateDlg>(Application);
  f->DataSet = cds;
  const struct {
    const char16_t *label, *field;
  } cases[] = {
      {u"名 稱", u"NAME"},  // the calculated CALC comes first in field order, the data field wins
      {u"名~稱", u"NAME"},  // "~" is a blank on both sides
      {u"備註", u"NOTE"},
      {u"城市", u"CITY"},   // a hidden field is still a field
      {u"名稱", u""},
      {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.label));
    EXPECT_EQ(f->FieldNameFromLabel(c.label), c.field);
  }
  // Renaming NAME's label leaves CALC as the only field labelled "名 稱".
  cds->FieldByName(u"NAME")->SetDisplayLabel(u"姓名");
  EXPECT_EQ(f->FieldNameFromLabel(u"名 稱"), u"CALC") << "then calculated and lookup fields";
  f->Free();
}

TEST_F(QxLocateDialogTest, FirstAndNextSearchFromTheFirstRecordAndOnwardAndSayWhenNothingIsFound) {
  // Without ldoCloseOnMatch the form stays after each find, so all steps run in one showing.
  dialog->SetOptions({});
  dialog->SetSearchField(u"NAME");
  dialog->SetFieldValue(u"王");
  std::vector<String> seen;
  // Traced with NAME starting with "王": First gives 王小明 (1), Next 王美麗 (3), Next finds nothing
  // after 3 and stays; partial-anywhere Next reaches Amy 王 (4); First for "趙" misses and stays on
  // 4.
  whileOpen({[&](TqxLocateDlg* f) { click(f->FirstButton); },
             [&](TqxLocateDlg* f) {
               seen.push_back(at());
               EXPECT_TRUE(f->Visible()) << "no close without ldoCloseOnMatch";
               click(f->NextButton);
             },
             [&](TqxLocateDlg* f) {
               seen.push_back(at());
               click(f->NextButton);
             },
             [&](TqxLocateDlg* f) {
               seen.push_back(at());
               // The box shown by the Next that found nothing after 王美麗.
               EXPECT_EQ(boxes().size(), 1u);
               // Partial-anywhere lets "王" match inside "Amy 王".
               click(f->PartialMatchAnyBtn);
               click(f->NextButton);
             },
             [&](TqxLocateDlg* f) {
               seen.push_back(at());
               enter(f, u"趙");
               click(f->FirstButton);
             },
             [&](TqxLocateDlg* f) {
               seen.push_back(at());
               click(f->CancelBtn);
             }});
  // Closed by cancel, so false though the finds moved the record.
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(seen, (std::vector<String>{u"王小明", u"王美麗", u"王美麗", u"Amy 王", u"Amy 王"}))
      << "a miss stays where it was";
  // Next's miss and First's miss show different texts.
  EXPECT_EQ(boxes(), (std::vector<String>{u"Information: No more matches found", u"Information: No matches found"}));
}

TEST_F(QxLocateDialogTest, CloseOnMatchDecidesTheLastButtonAndWhetherAFindCloses) {
  const struct {
    TqxLocateDlgOptions options;
    bool bitmapped;
    const char16_t* caption;
    bool glyph, closes;
  } cases[] = {
      {{O::ldoCloseOnMatch}, true, u"Cancel", true, true},
      {{}, true, u"Close", false, false},
      {{O::ldoCloseOnMatch}, false, u"Cancel", false, true},
      {{}, false, u"Close", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.caption) + (c.bitmapped ? " bitmapped" : " plain"));
    // A global setting, switched per case; bitmapped makes the close button a TBitBtn.
    qxGlobalIntl->SetOKCancelBitmapped(c.bitmapped);
    dialog->SetOptions(c.options);
    dialog->SetSearchField(u"NAME");
    dialog->SetFieldValue(u"張");
    cds->First();
    bool stayed = false;
    std::vector<std::function<void(TqxLocateDlg*)>> steps{[&](TqxLocateDlg* f) {
                 EXPECT_EQ(f->CancelBtn->Caption(), c.caption);
                 EXPECT_EQ(DynCast<TBitBtn>(f->CancelBtn) != nullptr, c.bitmapped);
                 if (auto* b = DynCast<TBitBtn>(f->CancelBtn)) {
                   EXPECT_EQ(b->Glyph()->Width() > 0, c.glyph);
                   if (!c.glyph) {
                     // A bitmapped button without a glyph has a Margin of -1.
                     EXPECT_EQ(b->Margin(), -1);
                   }
                 }
                 // Placed beside Next, its right edge a pixel inside the fields group.
                 EXPECT_EQ(f->CancelBtn->Top(), f->NextButton->Top());
                 EXPECT_EQ(f->CancelBtn->Left() + f->CancelBtn->Width(),
                           f->FieldsGroup->Left() + f->FieldsGroup->Width() - 1);
                 EXPECT_EQ(f->CancelBtn->Width(), 72);
                 EXPECT_EQ(f->CancelBtn->Height(), 27);
                 EXPECT_EQ(f->CancelBtn->TabOrder(), 5);
                 click(f->FirstButton);
               }};
    // When the find doesn't close the form, a second step marks that it stayed and closes with the
    // cancel button.
    if (!c.closes)
      steps.push_back([&](TqxLocateDlg* f) {
        stayed = true;
        click(f->CancelBtn);
      });
    whileOpen(steps);
    const bool answer = dialog->Execute();
    EXPECT_EQ(answer, c.closes);
    EXPECT_EQ(stayed, !c.closes);
    // Every case finds 張三, record 5.
    EXPECT_EQ(at(), u"張三");
  }
}

TEST_F(QxLocateDialogTest, PickingAFieldClearsTheValueUnlessPreservedAndTellsTheProgram) {
  for (bool preserve : {false, true}) {
    SCOPED_TRACE(preserve ? "preserved" : "cleared");
    hooks.picked.clear();
    // ldoPreserveSearchText alone decides whether picking a field keeps the value.
    dialog->SetOptions(preserve ? TqxLocateDlgOptions{O::ldoPreserveSearchText} : TqxLocateDlgOptions{});
    dialog->SetSearchField(u"NAME");
    dialog->SetFieldValue(u"王");
    String expected, shownLabel;
    std::size_t afterPick = 0;
    whileOpen({[&](TqxLocateDlg* f) { pick(f, u"備註"); },
               [&](TqxLocateDlg* f) {
                 // Each item the arrows pass in the open list is a pick.
                 ASSERT_FALSE(hooks.picked.empty());
                 EXPECT_EQ(hooks.picked.back(), u"備註");
                 // The count after the first pick, so the arrow key's pick can be counted alone.
                 afterPick = hooks.picked.size();
                 EXPECT_EQ(f->SearchValue->Text(), preserve ? u"王" : u"");
                 EXPECT_TRUE(f->SearchValue->Focused()) << "Enter closed the list and went on to the value";
                 EXPECT_TRUE(f->NextButton->Default()) << "the default button is back after the list";
                 // Down on the closed list picks the next field and moves on too.
                 f->FieldNameComboBox->SetFocus();
                 EXPECT_FALSE(f->NextButton->Default()) << "no default button while in the list";
                 // Moves toward whichever neighbour exists, so the label always changes.
                 key(f->FieldNameComboBox->ItemIndex() == 0 ? VK_DOWN : VK_UP);
               },
               [&](TqxLocateDlg* f) {
                 EXPECT_TRUE(f->SearchValue->Focused());
                 EXPECT_NE(f->FieldNameComboBox->Text(), u"備註");
                 shownLabel = f->FieldNameComboBox->Text();
                 // The field is taken from the shown label through the form's own lookup, since
                 // sorting decides which neighbour the key reached.
                 expected = f->FieldNameFromLabel(shownLabel);
                 click(f->CancelBtn);
               }});
    dialog->Execute();
    // The arrow key on the closed list adds exactly one pick.
    ASSERT_EQ(hooks.picked.size(), afterPick + 1);
    EXPECT_EQ(hooks.picked.back(), shownLabel);
    EXPECT_EQ(dialog->SearchField(), expected);
  }
}

TEST_F(QxLocateDialogTest, CaseSensitiveBelowMovesTheCaseBoxUnderTheMatchButtons) {
  const struct {
    TqxLocateDlgOptions options;
    Integer exact, start, any, divider, caseBox;
  } cases[] = {
      {{O::ldoCloseOnMatch}, 44, 62, 80, 38, 16},
      {{O::ldoCloseOnMatch, O::ldoCaseSensitiveBelow}, 16, 34, 52, 72, 75},
  };
  // The match buttons keep their 18-pixel steps; with ldoCaseSensitiveBelow they rise from 44, 62,
  // 80 to 16, 34, 52, and the case box drops from 16 to 75, below the divider at 72.
  for (const auto& c : cases) {
    dialog->SetOptions(c.options);
    whileOpen({[&](TqxLocateDlg* f) {
      EXPECT_EQ(f->ExactMatchBtn->Top(), c.exact);
      EXPECT_EQ(f->PartialMatchStartBtn->Top(), c.start);
      EXPECT_EQ(f->PartialMatchAnyBtn->Top(), c.any);
      EXPECT_EQ(f->Panel1->Top(), c.divider);
      EXPECT_EQ(f->CaseSensitiveCheckBox->Top(), c.caseBox);
      click(f->CancelBtn);
    }});
    dialog->Execute();
  }
}

TEST_F(QxLocateDialogTest, FindFirstAndFindNextRepeatTheSearchWithoutTheForm) {
  dialog->SetSearchField(u"NAME");
  dialog->SetFieldValue(u"王");
  dialog->SetMatchType(MT::mtPartialMatchAny);
  const struct {
    const char* name;
    bool first, showMessages;
    Integer startAt;
    bool found;
    Integer endsAt;
    bool box;
  } cases[] = {
      {"FindFirst", true, true, 5, true, 1, false},
      {"FindNext", false, true, 1, true, 3, false},
      {"FindNext again", false, true, 3, true, 4, false},
      {"FindNext past the last", false, true, 4, false, 4, true},
      {"and quietly", false, false, 4, false, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted first so only the boxes this case shows are compared.
    const std::size_t before = boxes().size();
    dialog->SetShowMessages(c.showMessages);
    cds->SetRecNo(c.startAt);
    // Partial-anywhere "王" matches records 1, 3 and 4: FindFirst from 5 lands on 1, and each
    // FindNext moves on from where it starts until 4 has nothing after it.
    EXPECT_EQ(c.first ? dialog->FindFirst() : dialog->FindNext(), c.found);
    EXPECT_EQ(cds->RecNo(), c.endsAt);
    EXPECT_EQ(boxes().size() - before, c.box ? 1u : 0u);
  }
  dialog->SetShowMessages(true);
  dialog->SetFieldValue(u"趙");
  EXPECT_FALSE(dialog->FindFirst());
  EXPECT_EQ(boxes().back(), u"Information: No more matches found") << "FindFirst's miss says so too";
  // Neither call fires OnSelectField.
  EXPECT_EQ(hooks.picked.size(), 0u);
}

TEST_F(QxLocateDialogTest, WithoutAValueFindFirstAndFindNextShowTheFormWithTheirButtonAsDefault) {
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "FindFirst" : "FindNext");
    // An empty value makes both calls show the form instead of searching.
    dialog->SetFieldValue(u"");
    dialog->SetSearchField(u"NAME");
    bool shown = false;
    whileOpen({[&](TqxLocateDlg* f) {
      shown = true;
      f->SearchValue->SetFocus();
      EXPECT_EQ(f->FirstButton->Default(), first);
      EXPECT_EQ(f->NextButton->Default(), !first);
      type(u"李");
      key(VK_RETURN);  // the default button
    }});
    // From record 1, 李大同 (2) is the first record holding "李".
    cds->First();
    EXPECT_TRUE(first ? dialog->FindFirst() : dialog->FindNext());
    EXPECT_TRUE(shown);
    EXPECT_EQ(at(), u"李大同");
    EXPECT_EQ(dialog->FieldValue(), u"李");
    EXPECT_EQ(dialog->DefaultButton(), first ? TqxDefaultButtonType::dbFindFirst : TqxDefaultButtonType::dbFindNext)
        << "kept for good";
  }
}

TEST_F(QxLocateDialogTest, WithoutAnActiveDataSetNothingIsShownButTheMessage) {
  const struct {
    const char* name;
    std::function<void()> prepare;
  } states[] = {
      {"a closed data set", [&] { cds->Close(); }},
      {"no data set", [&] { source->SetDataSet(nullptr); }},
      {"no data source", [&] { dialog->SetDataSource(nullptr); }},
  };
  for (const auto& s : states) {
    SCOPED_TRACE(s.name);
    s.prepare();
    dialog->SetFieldValue(u"王");
    const std::size_t before = boxes().size();
    // Execute shows an error, while FindFirst and FindNext each show a warning with other words.
    EXPECT_FALSE(dialog->Execute());
    EXPECT_FALSE(dialog->FindFirst());
    EXPECT_FALSE(dialog->FindNext());
    const std::vector<String> all = boxes();
    // Only the boxes shown in this case are compared.
    EXPECT_EQ(std::vector<String>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
              (std::vector<String>{u"Error: DataSource does not reference an active DataSet",
                                   u"Warning: DataSource does not refer to an active table!",
                                   u"Warning: DataSource does not refer to an active table!"}));
  }
}

TEST_F(QxLocateDialogTest, TheFormSpeaksTraditionalChineseThroughAConnectedSettingsComponent) {
  // The texts and font style are set before the settings component is connected.
  auto* intl = new TqxIntl(form);
  qxlocatetest::SetChineseLocateTexts(intl);
  intl->SetDialogFontStyle({});
  intl->SetConnected(true);
  dialog->SetCaption(u"尋找資料");
  dialog->SetSearchField(u"NAME");
  dialog->SetFieldValue(u"趙");
  whileOpen({[&](TqxLocateDlg* f) {
               EXPECT_EQ(f->FieldValueGroup->Caption(), u"搜尋值(&V)");
               EXPECT_EQ(f->SearchValue->Hint(), u"輸入要尋找的值");
               EXPECT_EQ(f->PartialMatchAnyBtn->Caption(), u"任意位置相符(&A)");
               EXPECT_EQ(f->NextButton->Caption(), u"下一筆(&N)");
               EXPECT_EQ(f->CancelBtn->Caption(), u"取消");
               EXPECT_EQ(f->Font()->Style(), TFontStyles{}) << "the dialog font style";
               EXPECT_EQ(f->ClientWidth(), 212);
               EXPECT_EQ(f->ClientHeight(), 238);
               // Saved only when the screen directory is set.
               shot(f, "qx-locate-dialog");
               click(f->FirstButton);
             },
             [&](TqxLocateDlg* f) { click(f->CancelBtn); }});
  // First misses "趙", the form stays, and cancel gives false.
  EXPECT_FALSE(dialog->Execute());
  // The miss's text comes from the connected settings component.
  EXPECT_EQ(boxes(), (std::vector<String>{u"Information: 找不到相符的資料"}));
}

}  // namespace
