// The title menu's tests: a client data set with a field of each kind the
// menu tells apart, the grid's hidden title-menu form, and the menu read
// back as text.
#pragma once

#include <functional>
#include <string>

#include "platform/core/DateUtils.h"
#include "platform/db/DBClient.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxgridfilter.h"
#include "source/windows/dialogs/qxinputstring.h"
#include "source/windows/dialogs/qxinputstring2.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/qxdbedit.h"
#include "tests/source/windows/dialogs/QxMenuPositions.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

// The visible items of a menu level by name, "-" after a disabled one
// and "*" after a checked one.
inline std::string MenuText(TMenuItem* Level) {
  std::string s;
  for (Integer i = 0; i < Level->Count(); ++i) {
    TMenuItem* item = Level->Items(i);
    if (!item->Visible()) continue;
    if (!s.empty()) s += ' ';
    s += StringToUtf8(item->Name());
    if (!item->Enabled()) s += '-';
    if (item->Checked()) s += '*';
  }
  return s;
}
// The checked items of a menu level.
inline std::string CheckedItems(TMenuItem* Level) {
  std::string s;
  for (Integer i = 0; i < Level->Count(); ++i)
    if (Level->Items(i)->Checked()) s += (s.empty() ? "" : " ") + StringToUtf8(Level->Items(i)->Name());
  return s;
}

class QxTitleMenuFixture : public QxEditsFixture {
 protected:
  // NAME (string), NOTE (memo), QTY (integer), PRICE (currency), OPENED
  // (date), STAMP (date-time), ACTIVE (Boolean), AT (time), with Chinese
  // labels and Rows records: 客戶i, QTY i, OPENED 2012-10-01 + i - 1, STAMP
  // the same day at i hours, AT 8 + i o'clock.
  TClientDataSet* kinds(Integer Rows = 6) {
    cds = new TClientDataSet(form);
    struct {
      const char16_t* Name;
      TFieldType Type;
      Integer Size;
      const char16_t* Label;
    } const fields[] = {{u"NAME", TFieldType::ftString, 20, u"名稱"},   {u"NOTE", TFieldType::ftMemo, 0, u"備註"},
                        {u"QTY", TFieldType::ftInteger, 0, u"數量"},    {u"PRICE", TFieldType::ftCurrency, 0, u"價格"},
                        {u"OPENED", TFieldType::ftDate, 0, u"開戶日"},  {u"STAMP", TFieldType::ftDateTime, 0, u"時間"},
                        {u"ACTIVE", TFieldType::ftBoolean, 0, u"有效"}, {u"AT", TFieldType::ftTime, 0, u"時刻"}};
    for (const auto& f : fields) cds->FieldDefs()->Add(f.Name, f.Type, f.Size);
    cds->CreateDataSet();
    cds->SetLogChanges(false);
    const TDateTime first = EncodeDate(2012, 10, 1);
    for (Integer i = 1; i <= Rows; ++i)
      cds->AppendRecord({Variant(u"客戶" + IntToStr(i)), Variant(u"備註" + IntToStr(i)), Variant(i), Variant(i * 1.5),
                         Variant(first + i - 1), Variant(first + i - 1 + i / 24.0), Variant(i % 2 == 0)});
    cds->First();
    for (const auto& f : fields) cds->FieldByName(f.Name)->SetDisplayLabel(f.Label);
    source->SetDataSet(cds);
    return cds;
  }

  // A grid on the form, shown, so that it has its columns.
  TqxDBGrid* shownGrid() {
    TqxDBGrid* g = makeGrid();
    show(form);
    return g;
  }
  static TqxFormGridFilterTypes* menuForm(TqxDBGrid* g) {
    for (Integer i = 0; i < g->ComponentCount(); ++i)
      if (auto* f = DynCast<TqxFormGridFilterTypes>(g->Components(i))) return f;
    return nullptr;
  }
  // The menu of the grid as it opens on the field's column.
  static TqxFormGridFilterTypes* openOn(TqxDBGrid* g, const String& Field) {
    TqxFormGridFilterTypes* f = menuForm(g);
    f->SetColumn(g->ColumnByName(Field));
    f->PopupFilterMenuPopup(f->PopupFilterMenu());
    return f;
  }
  // A criterion added to the grid's filter dialog.
  static TqxFieldInfo* criterion(TqxFormGridFilterTypes* f, const String& Field, TqxFilterMatchType Kind,
                                 const String& Value, const String& Min = String(), const String& Max = String(),
                                 bool NonMatching = false) {
    TqxFieldInfo* info = f->FilterDialog()->AddFieldInfo();
    info->FieldName = Field;
    info->MatchType = Kind;
    info->FilterValue = Value;
    info->MinValue = Min;
    info->MaxValue = Max;
    info->NonMatching = NonMatching;
    return info;
  }
};

// A shown grid on kinds() and its title menu, with the menu driven as a
// user drives it.
class QxTitleMenuItems : public QxTitleMenuFixture {
 protected:
  void SetUp() override {
    QxTitleMenuFixture::SetUp();
    kinds();
    grid = shownGrid();
    menu = menuForm(grid);
  }
  // The QTY of the records the data set shows, in its order.
  std::vector<Integer> shownQty() {
    std::vector<Integer> v;
    const TBookmark at = cds->GetBookmark();
    cds->DisableControls();
    for (cds->First(); !cds->Eof(); cds->Next()) v.push_back(cds->FieldByName(u"QTY")->AsInteger());
    if (cds->BookmarkValid(at)) cds->GotoBookmark(at);
    cds->EnableControls();
    return v;
  }
  // The column's criterion as "kind value [min..max] !" (! when it selects
  // the records that do not match), or "none".
  std::string criterionOf(const String& Field) {
    auto* p = static_cast<TqxFieldInfo*>(menu->FindItem(Field));
    if (!p) return "none";
    static const char* const kKinds[] = {"start", "any", "exact", "end", "range", "keyword", "none"};
    std::string s = kKinds[static_cast<int>(p->MatchType)];
    if (p->MatchType == TqxFilterMatchType::fdMatchRange)
      s += " [" + StringToUtf8(p->MinValue) + ".." + StringToUtf8(p->MaxValue) + "]";
    else s += " " + StringToUtf8(p->FilterValue);
    if (p->NonMatching) s += " !";
    return s;
  }
  // Chooses the item of the menu opened on the field's column; while its
  // prompt is open, Prompt runs on its values (which it may change) and
  // then OK or (Confirm false) Cancel is clicked. Answers the values the
  // prompt opened with, "a|b" for a range.
  std::string choose(const String& Field, TMenuItem* Item, std::function<void(String&, String&)> Prompt = nullptr,
                     bool Confirm = true) {
    openOn(grid, Field);
    std::string prefill = "no prompt";
    whenIdle({[&] {
      TButton *ok = nullptr, *cancel = nullptr;
      String a, b;
      for (Integer i = 0; i < menu->ComponentCount(); ++i) {
        if (auto* f = DynCast<TqxInputStringForm>(menu->Components(i))) {
          const bool picker = f->FilterDateEdit->Visible();
          caption = f->FilterLabel->Caption();
          a = picker ? f->FilterDateEdit->Text() : f->filtervalue->Text();
          prefill = StringToUtf8(a);
          if (Prompt) Prompt(a, b);
          if (picker) f->FilterDateEdit->SetDateTime(a.empty() ? 0 : StrToDateTime(a));
          else f->filtervalue->SetText(a);
          ok = f->OKBtn, cancel = f->CancelBtn;
        } else if (auto* f2 = DynCast<TqxInputTwoStringForm>(menu->Components(i))) {
          const bool picker = f2->FilterDateEdit->Visible();
          caption = f2->FieldLabel->Caption() + u"|" + f2->FilterLabel->Caption() + u"|" + f2->FilterLabel2->Caption();
          a = picker ? f2->FilterDateEdit->Text() : f2->filtervalue->Text();
          b = picker ? f2->FilterDateEdit2->Text() : f2->filterValue2->Text();
          prefill = StringToUtf8(a) + "|" + StringToUtf8(b);
          if (Prompt) Prompt(a, b);
          if (picker) {
            f2->FilterDateEdit->SetDateTime(a.empty() ? 0 : StrToDateTime(a));
            f2->FilterDateEdit2->SetDateTime(b.empty() ? 0 : StrToDateTime(b));
          } else {
            f2->filtervalue->SetText(a);
            f2->filterValue2->SetText(b);
          }
          ok = f2->OKBtn, cancel = f2->CancelBtn;
        }
      }
      ASSERT_NE(ok, nullptr) << "a prompt is open";
      click(Confirm ? ok : cancel);
    }});
    Item->Click();
    return prefill;
  }
  // Replaces the field's criterion.
  void given(const String& Field, TqxFilterMatchType Kind, const String& Value, const String& Min = String(),
             const String& Max = String(), bool NonMatching = false) {
    auto* p = static_cast<TqxFieldInfo*>(menu->FindItem(Field));
    if (p) {
      menu->FilterDialog()->FieldInfo()->Remove(p);
      p->Free();
    }
    criterion(menu, Field, Kind, Value, Min, Max, NonMatching);
  }

  TqxDBGrid* grid = nullptr;
  TqxFormGridFilterTypes* menu = nullptr;
  // The caption of the last prompt choose() saw: FilterLabel's, or
  // "FieldLabel|FilterLabel|FilterLabel2" for a range.
  String caption;
};
