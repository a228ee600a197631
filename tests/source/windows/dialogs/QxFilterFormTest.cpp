// The filter form driven by keys and clicks: the field list and its order,
// storing a field's entries when it is left, values refused by type, the
// date pickers of the range page, the value combo a program fills, the
// options that shape the form, the "Searched" list and the moves through
// the list from the entry controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/Qxfltvw.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/qxdbedit.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

namespace {

using M = TqxFilterMatchType;
using O = TqxFilterDialogOption;

// The program's handler of OnSelectField.
struct SelectHook : TObject {
  // The test's handler that Select forwards to. It must be set before the dialog calls Select,
  // since calling an empty std::function throws std::bad_function_call.
  std::function<void(const String&, String&, TStrings*)> fn;
  // The signature matches TqxOnSelectFilterField so the method can be bound at 294. PictureMask
  // arrives by reference so the handler can set the edit's mask, and ComboList is filled to turn
  // the value edit into a combo.
  void Select(TObject*, String FieldName, String& PictureMask, TStrings* ComboList) {
    fn(FieldName, PictureMask, ComboList);
  }
};

// What the form kept of one criterion.
struct Kept {
  // Copied from each TqxFieldInfo in run before the form is freed, so the checks after run never
  // touch destroyed items.
  String DisplayLabel, FieldName, FilterValue, MinValue, MaxValue;
  TqxFilterMatchType MatchType;
};

// SetUp builds the data set and the dialog once per test. Each run call builds, drives and frees a
// fresh form. The fields f, kept, changed and closedOk carry the result of the last run to the
// test body.
class QxFilterForm : public QxEditsFixture {
 protected:
  // ORDER_NO (integer), CUSTOMER, CITY, AMOUNT (float), ORDERED (date),
  // UPDATED (date-time), PHOTO (graphic), NOTE (memo), with Chinese labels.
  void SetUp() override {
    // The base setup runs first, because form and source are used right after it.
    QxEditsFixture::SetUp();
    // A single row with order 1. PHOTO is left null, and the other values are there only so the
    // data set has something to filter.
    cds = qxtest::MakeDataSet(form,
                              {{u"ORDER_NO", TFieldType::ftInteger},
                               {u"CUSTOMER", TFieldType::ftString, 30},
                               {u"CITY", TFieldType::ftString, 20},
                               {u"AMOUNT", TFieldType::ftFloat},
                               {u"ORDERED", TFieldType::ftDate},
                               {u"UPDATED", TFieldType::ftDateTime},
                               {u"PHOTO", TFieldType::ftGraphic},
                               {u"NOTE", TFieldType::ftMemo}},
                              {{Variant(1), Variant(u"王小明"), Variant(u"臺北"), Variant(10.5),
                                Variant(TDateTime(45000)), Variant(TDateTime(45000.5)), Variant(), Variant(u"備註")}});
    // The labels follow the field order above. The loop bound of 8 must match both arrays if a
    // field is added.
    const char16_t* labels[] = {u"訂單編號", u"客戶名稱", u"城市", u"金額", u"訂購日", u"更新時間", u"照片", u"備註"};
    for (Integer i = 0; i < 8; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    source->SetDataSet(cds);
    // The dialog is owned by form. The options test frees it and builds another, so each case
    // starts from the defaults.
    dialog = new TqxFilterDialog(form);
    dialog->SetDataSource(source);
  }

  // The form as the dialog makes it, its list filled with every field,
  // shown (not modally, so that each input is handled at once); Body works
  // on it. Answers whether it would close with OK (the last OK of Body), and
  // keeps what the form held.
  bool run(std::function<void(TqxFilterDlg*)> Body) {
    // The form is made from the dialog's current settings, so options and criteria must be set on
    // dialog before run is called.
    f = TqxFilterDlg::CreateDlg(Application, dialog);
    f->RefreshFieldList(true);
    show(f);
    // Reset so a Body that never calls ok makes run answer false.
    closedOk = false;
    Body(f);
    // Collected after Body but before Free, which destroys the form's FieldInfo items.
    kept.clear();
    for (Integer i = 0; i < f->FieldInfo->Count(); ++i) {
      auto* c = static_cast<TqxFieldInfo*>(f->FieldInfo->Items(i));
      kept.push_back({c->DisplayLabel, c->FieldName, c->FilterValue, c->MinValue, c->MaxValue, c->MatchType});
    }
    // FilterChanged is read while the form still exists.
    changed = f->FilterChanged;
    f->Free();
    // Cleared so that f never points at a freed form between runs.
    f = nullptr;
    return closedOk;
  }
  // The list's strings in display order, compared whole against expected vectors.
  static std::vector<String> items(TqxFilterDlg* F) {
    std::vector<String> v;
    for (Integer i = 0; i < F->FieldsListBox->Items()->Count(); ++i) v.push_back(F->FieldsListBox->Items()->Strings(i));
    return v;
  }
  // A click on the list's item with that label.
  void pick(TqxFilterDlg* F, const String& Label) {
    // Looked up by label, so the click follows the current order. A missing label fails the test
    // and returns from pick only, with the label shown as UTF-8.
    const Integer i = F->FieldsListBox->Items()->IndexOf(Label);
    ASSERT_GE(i, 0) << StringToUtf8(Label);
    // The click lands 5 pixels in from the left at the item's vertical middle, so it falls inside
    // the item whatever its height.
    const TRect r = F->FieldsListBox->ItemRect(i);
    clickAt(F->FieldsListBox, {r.Left + 5, (r.Top + r.Bottom) / 2});
  }
  // OK as a modal run takes it: the button must be enabled, and the close
  // query decides. Answers whether the form would close.
  bool ok(TqxFilterDlg* F) {
    // EXPECT rather than ASSERT, so a disabled OK is reported and the close query still runs.
    EXPECT_TRUE(F->OKBtn->Enabled());
    // CloseQuery is judged with mrOk, as a modal OK would have it. The result is reset to mrNone
    // so later steps start from no result.
    F->SetModalResult(mrOk);
    closedOk = F->CloseQuery();
    F->SetModalResult(mrNone);
    return closedOk;
  }
  // Types Text over the value in use, as a user who selects it first.
  void enter(TCustomEdit* Control, const String& Text) {
    // Focus comes first so the keys reach this control. SelectAll makes the typed text replace the
    // old value.
    Control->SetFocus();
    Control->SelectAll();
    // An empty Text deletes the selection, which leaves the control empty.
    if (Text.empty()) key(VK_DELETE);
    else type(Text);
  }
  String selected(TqxFilterDlg* F) {
    // ItemIndex is negative when nothing is selected, and that case gives an empty string.
    const Integer i = F->FieldsListBox->ItemIndex();
    return i < 0 ? String() : F->FieldsListBox->Items()->Strings(i);
  }
  // Adds a criterion to the dialog before run, so the form starts with it. FieldName is left
  // unset, and the default match is fdMatchStart.
  TqxFieldInfo* criterion(const char16_t* Label, const char16_t* Value, M Match = M::fdMatchStart) {
    TqxFieldInfo* i = dialog->AddFieldInfo();
    i->DisplayLabel = Label;
    i->MatchType = Match;
    i->FilterValue = Value;
    return i;
  }
  // The message dialogs shown so far.
  Integer boxes() {
    Integer n = 0;
    // Each log entry of either kind adds one, since the bool converts to 0 or 1.
    for (const auto& r : dialogLog()) n += r.Kind == u"MessageDlg" || r.Kind == u"MessageBox";
    return n;
  }
  void shot(TqxFilterDlg* F, const char* Name) {
    // Screenshots are taken only when the environment variable is set, written as Name.png in that
    // directory.
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(F, Utf8ToString(std::string(dir) + "/" + Name + ".png")));
    }
  }

  TClientDataSet* cds = nullptr;
  TqxFilterDialog* dialog = nullptr;
  TqxFilterDlg* f = nullptr;
  std::vector<Kept> kept;
  bool changed = false, closedOk = false;
};

// The list leaves out PHOTO, the only graphic field, and keeps NOTE. FieldOrder index 1 is the
// logical order and index 0 the alphabetic one. Switching between them keeps the same label
// selected rather than the same index.
TEST_F(QxFilterForm, TheListOffersTheNonBinaryFieldsInLogicalOrAlphabeticOrder) {
  run([&](TqxFilterDlg* F) {
    const std::vector<String> logical = {u"訂單編號", u"客戶名稱", u"城市", u"金額", u"訂購日", u"更新時間", u"備註"};
    EXPECT_EQ(items(F), logical);
    EXPECT_EQ(F->FieldOrder->ItemIndex(), 1);
    EXPECT_EQ(selected(F), u"訂單編號");
    EXPECT_EQ(F->FieldCriteria->Caption(), u"訂單編號");
    pick(F, u"城市");
    F->FieldOrder->SetItemIndex(0);
    // The expected alphabetic order comes from TStringList's own Sort, not from a hand-written
    // list.
    TFreePtr<TStringList> sorted(Create<TStringList>());
    for (const String& s : logical) sorted->Add(s);
    sorted->Sort();
    std::vector<String> alphabetic;
    for (Integer i = 0; i < sorted->Count(); ++i) alphabetic.push_back(sorted->Strings(i));
    EXPECT_EQ(items(F), alphabetic);
    EXPECT_EQ(selected(F), u"城市");  // the selection follows its label
    F->FieldOrder->SetItemIndex(1);
    EXPECT_EQ(items(F), logical);
    EXPECT_EQ(selected(F), u"城市");
  });
  // A program's field list: its labels, "~" read as a blank, unknown names skipped.
  dialog->SelectedFields()->Add(u"CITY;所在~城市");
  dialog->SelectedFields()->Add(u"NOPE;不存在");
  dialog->SelectedFields()->Add(u"AMOUNT");
  run([&](TqxFilterDlg* F) {
    EXPECT_EQ(items(F), (std::vector<String>{u"所在 城市", u"金額"}));
  });
}

TEST_F(QxFilterForm, LeavingAFieldStoresItsEntriesAndAnEmptyValueRemovesThem) {
  const bool r = run([&](TqxFilterDlg* F) {
    // With no criterion yet, OK is disabled; typing a value at 180 enables it.
    EXPECT_FALSE(F->OKBtn->Enabled());
    pick(F, u"客戶名稱");
    EXPECT_EQ(F->SelectNotebook->ActivePage(), F->TabSheet1);  // text: by value
    enter(F->FilterValueEdit, u"王 or 李");
    EXPECT_TRUE(F->OKBtn->Enabled());
    // Button 2 is fdMatchAny, as 188 confirms.
    click(F->MatchTypeGroup->Buttons(2));
    pick(F, u"城市");
    // Leaving the field is what stores its entries: one criterion now exists.
    ASSERT_EQ(F->FieldInfo->Count(), 1);
    auto* c = static_cast<TqxFieldInfo*>(F->FieldInfo->Items(0));
    EXPECT_EQ(c->DisplayLabel, u"客戶名稱");
    EXPECT_EQ(c->FilterValue, u"王 or 李");
    EXPECT_EQ(c->MatchType, M::fdMatchAny);
    // A criterion stored on leaving a field carries only its label here, not the field name.
    EXPECT_EQ(c->FieldName, u"");
    EXPECT_EQ(F->FilterValueEditControl->Text(), u"");  // the new field shows its own (none)
    // Index 1 is the default, which 238 shows to be fdMatchStart.
    EXPECT_EQ(F->MatchTypeGroup->ItemIndex(), 1);       // the default match type
    enter(F->FilterValueEdit, u"臺北");
    pick(F, u"客戶名稱");
    EXPECT_EQ(F->FilterValueEditControl->Text(), u"王 or 李");
    EXPECT_EQ(F->MatchTypeGroup->ItemIndex(), 2);
    EXPECT_EQ(F->FieldInfo->Count(), 2);
    // Clearing the value and leaving the field removes its criterion instead of storing an empty
    // one.
    enter(F->FilterValueEdit, u"");
    pick(F, u"城市");
    ASSERT_EQ(F->FieldInfo->Count(), 1);
    EXPECT_EQ(static_cast<TqxFieldInfo*>(F->FieldInfo->Items(0))->DisplayLabel, u"城市");
    // The city criterion was already stored on leaving it at 198, so kept holds exactly that one.
    ok(F);
  });
  EXPECT_TRUE(r);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].FilterValue, u"臺北");
  EXPECT_TRUE(changed);
  EXPECT_EQ(dialog->FieldInfo()->Count(), 0);  // the form's copy only; the dialog takes it over
}

TEST_F(QxFilterForm, AValueThatDoesNotSuitItsFieldKeepsTheUserThere) {
  const bool r = run([&](TqxFilterDlg* F) {
                                pick(F, u"訂單編號");
                                EXPECT_EQ(F->SelectNotebook->ActivePage(), F->TabSheet2);  // numbers: by range
                                // An integer field opens on the range page, so the value page is
                                // chosen by hand to type a list of values.
                                F->SelectNotebook->SetActivePage(F->TabSheet1);
                                // "abc" is not an integer, so this value must be refused.
                                enter(F->FilterValueEdit, u"12 or abc");
                                pick(F, u"城市");
                                EXPECT_EQ(selected(F), u"訂單編號");
                                EXPECT_EQ(F->ActiveControl(), F->FilterValueEdit);
                                // 9 is the length of "12 or abc": the whole text is selected for
                                // retyping.
                                EXPECT_EQ(F->FilterValueEdit->SelLength(), 9);
                                EXPECT_EQ(F->FieldInfo->Count(), 0);
                                EXPECT_FALSE(ok(F));  // refused: the form stays
                                EXPECT_TRUE(F->Visible());
                                // NULL is accepted beside a number, as kept[0] confirms.
                                F->FilterValueEdit->SetText(u"12 or NULL");
                                pick(F, u"金額");
                                EXPECT_EQ(selected(F), u"金額");
                                EXPECT_EQ(F->SelectNotebook->ActivePage(), F->TabSheet2);
                                // The comma and the trailing x make this text invalid for the
                                // float field.
                                enter(F->MinValueEdit, u"1,5x");
                                key(VK_UP);  // the move is refused too
                                EXPECT_EQ(selected(F), u"金額");
                                EXPECT_EQ(F->ActiveControl(), F->MinValueEdit);
                                F->MinValueEdit->SetText(u"1.5");
                                ok(F);
                              });
  EXPECT_TRUE(r);
  EXPECT_EQ(boxes(), 0);  // the controls carry the feedback, no message
  ASSERT_EQ(kept.size(), 2u);
  // kept[0] is the order number and kept[1] the amount.
  EXPECT_EQ(kept[0].FilterValue, u"12 or NULL");
  EXPECT_EQ(kept[0].MatchType, M::fdMatchStart);  // the default search type
  EXPECT_EQ(kept[1].MatchType, M::fdMatchRange);
  EXPECT_EQ(kept[1].MinValue, u"1.5");
}

TEST_F(QxFilterForm, DateFieldsTakeTheirRangeFromDatePickers) {
  // The date strings expected below depend on the locale in force while this guard lives.
  TLocaleGuard locale;
  const bool r = run([&](TqxFilterDlg* F) {
    pick(F, u"訂購日");
    EXPECT_EQ(F->SelectNotebook->ActivePage(), F->TabSheet2);
    // For a date field the range control in use is the picker, not the plain edit.
    EXPECT_EQ(F->MinValueEditControl, F->MinDateEdit);
    EXPECT_TRUE(F->MinDateEdit->Visible());
    EXPECT_FALSE(F->MinValueEdit->Visible());
    EXPECT_EQ(F->MinDateEdit->Epoch(), 1950);
    F->MinDateEdit->SetDateTime(EncodeDate(2023, 3, 1));
    F->MaxDateEdit->SetDateTime(EncodeDate(2023, 3, 31));
    pick(F, u"更新時間");
    EXPECT_EQ(F->MinValueEditControl, F->MinDateEdit);
    // This bound has a time of day, so 271 expects the full DateTimeToStr text.
    F->MinDateEdit->SetDateTime(EncodeDate(2023, 3, 1) + EncodeTime(8, 30, 0, 0));
    F->MaxDateEdit->SetDateTime(EncodeDate(2023, 3, 2));
    // Leaving for AMOUNT stores the date-time range and swaps the pickers back to the plain edits.
    pick(F, u"金額");
    EXPECT_EQ(F->MinValueEditControl, F->MinValueEdit);
    EXPECT_FALSE(F->MinDateEdit->Visible());
    shot(F, "qx-filter-range");
    pick(F, u"訂購日");  // back: the pickers show the stored range
    EXPECT_EQ(F->MinDateEdit->DateTime(), EncodeDate(2023, 3, 1));
    EXPECT_EQ(F->MaxDateEdit->DateTime(), EncodeDate(2023, 3, 31));
    ok(F);
  });
  EXPECT_TRUE(r);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].MinValue, u"2023/3/1");
  EXPECT_EQ(kept[0].MaxValue, u"2023/3/31");
  EXPECT_EQ(kept[1].MinValue, DateTimeToStr(EncodeDate(2023, 3, 1) + EncodeTime(8, 30, 0, 0)));
  // A bound without a time of day stays a date (its whole day) unless the
  // picker shows a time.
  EXPECT_EQ(kept[1].MaxValue.substr(0, 8), u"2023/3/2");
  // Without pickers the range edits take the text as typed.
  dialog->SetOptions(dialog->Options() + O::fdDisableDateTimePicker);
  run([&](TqxFilterDlg* F) {
    pick(F, u"訂購日");
    EXPECT_EQ(F->MinValueEditControl, F->MinValueEdit);
  });
}

TEST_F(QxFilterForm, AProgramsListTurnsTheValueIntoACombo) {
  SelectHook hook;
  std::vector<String> asked;
  // Records every field the dialog asks about. CITY gets two list entries, and ORDER_NO gets a
  // mask while every other field gets none.
  hook.fn = [&](const String& Name, String& Mask, TStrings* List) {
    asked.push_back(Name);
    if (Name == u"CITY") {
      List->Add(u"臺北");
      List->Add(u"高雄");
    }
    Mask = Name == u"ORDER_NO" ? u"#####" : u"";
  };
  // Bound before run, so the first field shown already goes through the hook.
  dialog->OnSelectField = TqxOnSelectFilterField(&hook, &SelectHook::Select);
  run([&](TqxFilterDlg* F) {
    // ORDER_NO is the first field, selected on opening, so it carries the mask the hook set.
    EXPECT_EQ(F->FilterValueEditControl, F->FilterValueEdit);
    EXPECT_EQ(F->FilterValueEdit->Picture()->PictureMask(), u"#####");
    pick(F, u"城市");
    EXPECT_EQ(F->FilterValueEditControl, F->FilterValueCombo);
    EXPECT_TRUE(F->FilterValueCombo->Visible());
    EXPECT_FALSE(F->FilterValueEdit->Visible());
    EXPECT_TRUE(F->FilterValueCombo->ShowButton());
    EXPECT_EQ(F->FilterValueCombo->Items()->Count(), 2);
    enter(F->FilterValueCombo, u"臺北");
    click(F->MatchTypeGroup->Buttons(2));  // anywhere: the plain edit, with the text
    EXPECT_EQ(F->FilterValueEditControl, F->FilterValueEdit);
    EXPECT_EQ(F->FilterValueEdit->Text(), u"臺北");
    EXPECT_FALSE(F->FilterValueEdit->UsePictureMask());
    // Button 0 brings the combo back, still holding the text typed before the switch.
    click(F->MatchTypeGroup->Buttons(0));
    EXPECT_EQ(F->FilterValueEditControl, F->FilterValueCombo);
    EXPECT_EQ(F->FilterValueCombo->Text(), u"臺北");
  });
  // Each field is asked once, when it is selected. Switching match types never asks again.
  EXPECT_EQ(asked, (std::vector<String>{u"ORDER_NO", u"CITY"}));
}

TEST_F(QxFilterForm, TheOptionsShapeTheForm) {
  // Each case names itself, changes a fresh dialog, then checks the form built from it.
  struct Case {
    const char* name;
    std::function<void(TqxFilterDialog*)> set;
    std::function<void(TqxFilterDlg*)> check;
  } cases[] = {
      {"defaults", [](TqxFilterDialog*) {},
       [](TqxFilterDlg* F) {
         EXPECT_EQ(F->MatchTypeGroup->Items()->Count(), 3);
         // The default layout places OK inside the client area; 337 shows where it goes without
         // the option.
         EXPECT_TRUE(F->OKBtn->Visible() && F->OKBtn->Top() < F->ClientHeight());
         EXPECT_TRUE(F->FieldOrder->Visible());
         EXPECT_TRUE(F->ViewButton->Visible());
         EXPECT_TRUE(F->CaseSensitive->Visible());
         EXPECT_FALSE(F->Nonmatching->Visible());
         EXPECT_EQ(F->Panel1->Height(), 26);
         EXPECT_TRUE(F->TabSheet1->TabVisible() && F->TabSheet2->TabVisible());
         EXPECT_EQ(F->FieldTabSet->TabPosition(), TTabPosition::tpBottom);
         EXPECT_EQ(F->OKCancelPanel->Width(), 88);
       }},
      {"no OK and Cancel", [](TqxFilterDialog* d) { d->SetOptions(d->Options() - O::fdShowOKCancel); },
       [](TqxFilterDlg* F) {
         EXPECT_EQ(F->OKBtn->Top(), 1000);
         EXPECT_EQ(F->OKCancelPanel->Width(), 10);
       }},
      {"no anywhere", [](TqxFilterDialog* d) { d->SetOptions(d->Options() + O::fdHidePartialAnywhere); },
       [](TqxFilterDlg* F) { EXPECT_EQ(F->MatchTypeGroup->Items()->Count(), 2); }},
      {"filter expression without LIKE",
       [](TqxFilterDialog* d) {
         // With the filter property alone, the match types drop to two, and both the case box and
         // Panel1 hide.
         d->FilterPropertyOptions()->DatasetFilterType = TqxDatasetFilterType::fdUseFilterProp;
       },
       [](TqxFilterDlg* F) {
         EXPECT_EQ(F->MatchTypeGroup->Items()->Count(), 2);
         EXPECT_FALSE(F->CaseSensitive->Visible());
         EXPECT_FALSE(F->Panel1->Visible());
       }},
      {"both filters with LIKE and Upper",
       [](TqxFilterDialog* d) {
         d->FilterPropertyOptions()->DatasetFilterType = TqxDatasetFilterType::fdUseBothFilterTypes;
         d->FilterPropertyOptions()->UseLikeOperator = true;
         d->FilterPropertyOptions()->LikeSupportsUpperKeyword = true;
       },
       [](TqxFilterDlg* F) {
         EXPECT_EQ(F->MatchTypeGroup->Items()->Count(), 3);
         EXPECT_TRUE(F->CaseSensitive->Visible());
       }},
      {"no field order", [](TqxFilterDialog* d) { d->SetOptions(d->Options() - O::fdShowFieldOrder); },
       [](TqxFilterDlg* F) {
         EXPECT_FALSE(F->FieldOrder->Visible());
         EXPECT_FALSE(F->FieldOrderPanel->Visible());
       }},
      {"no summary", [](TqxFilterDialog* d) { d->SetOptions(d->Options() - O::fdShowViewSummary); },
       [](TqxFilterDlg* F) {
         EXPECT_FALSE(F->ViewButton->Visible());
         // With View hidden, the clear button takes its place.
         EXPECT_EQ(F->ClearSearchButton->Left(), F->ViewButton->Left());
       }},
      {"non-matching", [](TqxFilterDialog* d) { d->SetOptions(d->Options() + O::fdShowNonMatching); },
       [](TqxFilterDlg* F) {
         EXPECT_TRUE(F->Nonmatching->Visible());
         EXPECT_EQ(F->Panel1->Height(), 41);
       }},
      {"non-matching without case",
       [](TqxFilterDialog* d) { d->SetOptions(d->Options() + O::fdShowNonMatching - O::fdShowCaseSensitive); },
       [](TqxFilterDlg* F) {
         EXPECT_FALSE(F->CaseSensitive->Visible());
         EXPECT_EQ(F->Panel1->Height(), 26);
         EXPECT_EQ(F->Nonmatching->Top(), 5);
       }},
      {"no value/range tabs", [](TqxFilterDialog* d) { d->SetOptions(d->Options() - O::fdShowValueRangeTab); },
       [](TqxFilterDlg* F) { EXPECT_FALSE(F->TabSheet1->TabVisible() || F->TabSheet2->TabVisible()); }},
      {"tabs at top", [](TqxFilterDialog* d) { d->SetOptions(d->Options() + O::fdTabsAtTop); },
       [](TqxFilterDlg* F) {
         EXPECT_EQ(F->FieldTabSet->TabPosition(), TTabPosition::tpTop);
         EXPECT_EQ(F->SelectNotebook->TabPosition(), TTabPosition::tpTop);
       }},
      {"case sensitive by default", [](TqxFilterDialog* d) { d->SetOptions(d->Options() + O::fdCaseSensitive); },
       [](TqxFilterDlg* F) { EXPECT_TRUE(F->CaseSensitive->Checked()); }},
      {"sorted by name, a default field",
       [](TqxFilterDialog* d) {
         d->SortBy = TqxFilterDialogSort::fdSortByFieldName;
         // The lower-case "city" still selects CITY, as 399 shows.
         d->DefaultField = u"city";
       },
       [](TqxFilterDlg* F) {
         EXPECT_EQ(F->FieldOrder->ItemIndex(), 0);
         EXPECT_EQ(F->FieldsListBox->Items()->Strings(F->FieldsListBox->ItemIndex()), u"城市");
       }},
      {"taller", [](TqxFilterDialog* d) { d->SetDlgHeight(400); },
       [](TqxFilterDlg* F) {
         EXPECT_EQ(F->Height(), 400);
         // The notebook is stretched so it ends 5 pixels above the button panel.
         EXPECT_EQ(F->SelectNotebook->Top() + F->SelectNotebook->Height(), F->ButtonPanel->Top() - 5);
       }},
  };
  // SCOPED_TRACE labels any failure with the case's name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new dialog per case keeps one case's options from reaching the next.
    dialog->Free();
    dialog = new TqxFilterDialog(form);
    dialog->SetDataSource(source);
    c.set(dialog);
    run([&](TqxFilterDlg* F) {
      c.check(F);
    });
  }
}

TEST_F(QxFilterForm, TheSearchedListShowsOnlyFieldsWithCriteriaAndDeleteRemovesThem) {
  criterion(u"城市", u"臺北");
  criterion(u"客戶名稱", u"王");
  const bool r = run([&](TqxFilterDlg* F) {
    // Tab 1 is "Searched", shown first because the dialog already holds criteria.
    EXPECT_EQ(F->FieldTabSet->TabIndex(), 1);
    // Only fields with criteria are listed, in logical order, even though 客戶名稱 was added second.
    EXPECT_EQ(items(F), (std::vector<String>{u"客戶名稱", u"城市"}));
    EXPECT_EQ(selected(F), u"客戶名稱");
    EXPECT_EQ(F->FilterValueEditControl->Text(), u"王");
    EXPECT_TRUE(F->ClearSearchButton->Enabled());
    F->FieldsListBox->SetFocus();
    // Delete works on the list itself. Focus stays there and the criterion is gone.
    key(VK_DELETE);
    EXPECT_EQ(items(F), (std::vector<String>{u"城市"}));
    EXPECT_EQ(F->FieldInfo->Count(), 1);
    EXPECT_EQ(F->ActiveControl(), F->FieldsListBox);
    shot(F, "qx-filter-searched");
    ok(F);
  });
  EXPECT_TRUE(r);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].DisplayLabel, u"城市");
  EXPECT_EQ(kept[0].FieldName, u"CITY");  // the copy finds the field again from its label
}

TEST_F(QxFilterForm, NewSearchClearsEverythingAndAnEmptySearchedTabIsRefused) {
  criterion(u"城市", u"臺北");
  run([&](TqxFilterDlg* F) {
    // After the clear, tab 0 shows all 7 non-graphic fields again.
    click(F->ClearSearchButton);
    EXPECT_EQ(F->FieldInfo->Count(), 0);
    EXPECT_EQ(F->FieldTabSet->TabIndex(), 0);
    EXPECT_EQ(items(F).size(), 7u);
    EXPECT_FALSE(F->ClearSearchButton->Enabled());
    EXPECT_TRUE(F->FilterChanged);
    const Integer before = boxes();
    F->FieldTabSet->SetFocus();
    // Moving to "Searched" with no criteria shows a message and leaves the tab at 0.
    key(VK_RIGHT);  // to "Searched": nothing searched
    EXPECT_EQ(boxes(), before + 1);
    EXPECT_EQ(dialogLog().back().Text, qxGlobalIntl->UserMessages()->FilterDlgNoCriteria());
    EXPECT_EQ(F->FieldTabSet->TabIndex(), 0);
    // The summary with nothing searched is refused with a message too.
    click(F->ViewButton);
    EXPECT_EQ(boxes(), before + 2);
  });
}

TEST_F(QxFilterForm, PageAndArrowKeysMoveTheFieldListFromTheEntries) {
  run([&](TqxFilterDlg* F) {
    pick(F, u"客戶名稱");
    enter(F->FilterValueEdit, u"王");
    // Down from the edit moves the list by one and stores the entry of the field left, while focus
    // stays in the edit.
    key(VK_DOWN);
    EXPECT_EQ(selected(F), u"城市");
    EXPECT_EQ(F->FieldInfo->Count(), 1);  // the entry of the field left is stored
    EXPECT_EQ(F->ActiveControl(), F->FilterValueEdit);
    key(VK_UP);
    EXPECT_EQ(selected(F), u"客戶名稱");
    EXPECT_EQ(F->FilterValueEdit->Text(), u"王");
    // Page Down stops at the last field, and Down at the end stays there.
    key(VK_NEXT);
    EXPECT_EQ(selected(F), u"備註");  // a page is more than the rest
    key(VK_DOWN);
    EXPECT_EQ(selected(F), u"備註");
    key(VK_PRIOR);
    EXPECT_EQ(selected(F), u"訂單編號");
    // Alt+Down does not move the list.
    key(VK_DOWN, {ssAlt});
    EXPECT_EQ(selected(F), u"訂單編號");
  });
}

TEST_F(QxFilterForm, TheValuePageShowsTheCriterionOfAField) {
  // The criterion sets every value-page control, so 492 to 494 can check each one. The option at
  // 488 is needed for Nonmatching to be visible.
  TqxFieldInfo* c = criterion(u"城市", u"臺北 or 高雄", M::fdMatchAny);
  c->NonMatching = true;
  c->CaseSensitive = true;
  dialog->SetOptions(dialog->Options() + O::fdShowNonMatching);
  run([&](TqxFilterDlg* F) {
    EXPECT_EQ(selected(F), u"城市");
    EXPECT_EQ(F->SelectNotebook->ActivePage(), F->TabSheet1);
    // Index 2 shows the fdMatchAny stored in the criterion.
    EXPECT_EQ(F->MatchTypeGroup->ItemIndex(), 2);
    EXPECT_TRUE(F->Nonmatching->Checked());
    EXPECT_TRUE(F->CaseSensitive->Checked());
    EXPECT_FALSE(F->FilterChanged);  // the data set is open: nothing differs yet
    shot(F, "qx-filter-value");
  });
}

}  // namespace

namespace {

// Unlike the other tests this one uses Execute, so the filter is really applied to cds.
TEST_F(QxFilterForm, AnOperatorFiltersByAValueAndADateRangeAndFindsBothAgain) {
  const struct {
    Integer no;
    const char16_t *name, *city;
    Integer day;  // of March 2023
  } rows[] = {{2, u"李大同", u"高雄", 5}, {3, u"王美麗", u"臺北", 20}, {4, u"王大明", u"花蓮", 28}};
  // Orders 2 to 4 are added with the same day in ORDERED and UPDATED; only ORDERED is filtered on.
  for (const auto& r : rows)
    cds->AppendRecord({Variant(r.no), Variant(String(r.name)), Variant(String(r.city)), Variant(1.0),
                       Variant(EncodeDate(2023, 3, r.day)), Variant(EncodeDate(2023, 3, r.day)), Variant(), Variant()});
  TqxFilterDlg* shown = nullptr;
  // Each step is queued to run when idle. It reads dialog->Form at that moment, since the form
  // exists only while Execute runs.
  auto steps = [&](std::vector<std::function<void(TqxFilterDlg*)>> Steps) {
    // The dialog makes its form when Execute runs: find it then.
    std::vector<std::function<void()>> v;
    for (auto& s : Steps)
      v.push_back([&, s] {
        shown = dialog->Form;
        // A missing form fails here and skips only this step.
        ASSERT_NE(shown, nullptr);
        s(shown);
      });
    whenIdle(v);
  };
  // The steps choose the customer, type the name, move to the order date (which stores the name),
  // then set the range and press OK.
  steps({[&](TqxFilterDlg* F) { pick(F, u"客戶名稱"); },
         [&](TqxFilterDlg* F) { enter(F->FilterValueEdit, u"王"); },
         [&](TqxFilterDlg* F) {
           EXPECT_EQ(F->FieldCriteria->Caption(), u"客戶名稱");
           pick(F, u"訂購日");
         },
         [&](TqxFilterDlg* F) {
           EXPECT_EQ(F->FieldInfo->Count(), 1);
           EXPECT_EQ(F->SelectNotebook->ActivePage(), F->TabSheet2);
           F->MinDateEdit->SetDateTime(EncodeDate(2023, 3, 10));
           F->MaxDateEdit->SetDateTime(EncodeDate(2023, 3, 31));
           shot(F, "qx-filter-range-page");
           click(F->OKBtn);
         }});
  // Execute runs the queued steps and answers true on OK. Both criteria are then held by the
  // dialog.
  ASSERT_TRUE(dialog->Execute());
  ASSERT_EQ(dialog->FieldInfo()->Count(), 2);
  std::vector<Integer> found;
  for (cds->First(); !cds->Eof(); cds->Next()) found.push_back(cds->FieldByName(u"ORDER_NO")->AsInteger());
  // Order 2 fails both the name and the date. Orders 3 and 4 match the name with dates inside 10
  // to 31 March.
  EXPECT_EQ(found, (std::vector<Integer>{1, 3, 4}));  // the first was ordered on 15 March
  // Reopened, the form starts on "Searched" with both criteria. Cancel makes Execute answer false
  // and leaves them as they were.
  steps({[&](TqxFilterDlg* F) {
    EXPECT_EQ(F->FieldTabSet->TabIndex(), 1);
    EXPECT_EQ(items(F), (std::vector<String>{u"客戶名稱", u"訂購日"}));
    EXPECT_EQ(F->FilterValueEditControl->Text(), u"王");
    shot(F, "qx-filter-value-page");
    click(F->CancelBtn);
  }});
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->FieldInfo()->Count(), 2);
}

TEST_F(QxFilterForm, ViewSummaryShowsTheFormsOwnCriteria) {
  run([&](TqxFilterDlg* F) {
    pick(F, u"城市");
    enter(F->FilterValueEdit, u"臺北 or 高雄");
    std::vector<String> cells;
    // Queued before the click so that it finds the summary view among Application's components,
    // reads row 1, and closes it with OK.
    whenIdle({[&] {
      for (Integer i = 0; i < Application->ComponentCount(); ++i)
        if (auto* v = DynCast<TqxFilterDialogView>(Application->Components(i))) {
          // Three cells of row 1 are read: the label, the match type text and the value.
          for (Integer c = 0; c < 3; ++c) cells.push_back(v->StringGrid1->Cells(c, 1));
          click(v->OKBtn);
        }
    }});
    click(F->ViewButton);
    // The value shown was typed but not yet stored by leaving the field, so the summary takes the
    // form's current entries. The match type shown is the default.
    EXPECT_EQ(cells, (std::vector<String>{u"城市", u"Partial Match at Beginning", u"臺北 or 高雄"}));
    // Focus returns to the value edit after the summary closes.
    EXPECT_EQ(F->ActiveControl(), F->FilterValueEdit);
  });
}

}  // namespace
