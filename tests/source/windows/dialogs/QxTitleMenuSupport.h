// The title menu's tests: a client data set with a field of each kind the
// menu tells apart, the grid's hidden title-menu form, and the menu read
// back as text.
#pragma once

#include "platform/db/DBClient.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxgridfilter.h"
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
  // (date), STAMP (date-time), ACTIVE (Boolean), with Chinese labels and
  // Rows records: 客戶i, QTY i, OPENED 2012-10-01 + i - 1, STAMP the same
  // day at i hours.
  TClientDataSet* kinds(Integer Rows = 6) {
    cds = new TClientDataSet(form);
    struct {
      const char16_t* Name;
      TFieldType Type;
      Integer Size;
      const char16_t* Label;
    } const fields[] = {{u"NAME", TFieldType::ftString, 20, u"名稱"},  {u"NOTE", TFieldType::ftMemo, 0, u"備註"},
                        {u"QTY", TFieldType::ftInteger, 0, u"數量"},   {u"PRICE", TFieldType::ftCurrency, 0, u"價格"},
                        {u"OPENED", TFieldType::ftDate, 0, u"開戶日"}, {u"STAMP", TFieldType::ftDateTime, 0, u"時間"},
                        {u"ACTIVE", TFieldType::ftBoolean, 0, u"有效"}};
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
