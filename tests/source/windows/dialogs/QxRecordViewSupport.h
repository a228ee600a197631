// The record view's test fixture: the edits fixture with a data set of the
// kinds the record view chooses controls for, dialogs made on it, and a
// modal run whose steps see the form once it shows.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

// The record view's events as plain functions.
struct RecordViewHooks : TObject {
  std::function<void(TForm*)> init, close, resize;
  std::function<void(TForm*, TField*, bool&)> before;
  std::function<void(TForm*, bool&)> cancel;
  void Init(TForm* f) {
    if (init) init(f);
  }
  void Close(TForm* f) {
    if (close) close(f);
  }
  void Resize(TForm* f) {
    if (resize) resize(f);
  }
  void Before(TForm* f, TField* field, bool& accept) {
    if (before) before(f, field, accept);
  }
  void Cancel(TForm* f, bool& can) {
    if (cancel) cancel(f, can);
  }
};

class QxRecordViewFixture : public QxEditsFixture {
 protected:
  // NAME (string 20, 名稱), CITY (string 10, 城市), PAID (string 1, a
  // check box under a control-type line), OPENED (date, 開戶日), AMOUNT
  // (float, 金額), NOTES (memo, 備註), PHOTO (graphic, 相片); two records.
  TClientDataSet* kinds() {
    cds = qxtest::MakeDataSet(form,
                              {{u"NAME", TFieldType::ftString, 20},
                               {u"CITY", TFieldType::ftString, 10},
                               {u"PAID", TFieldType::ftString, 1},
                               {u"OPENED", TFieldType::ftDate},
                               {u"AMOUNT", TFieldType::ftFloat},
                               {u"NOTES", TFieldType::ftMemo},
                               {u"PHOTO", TFieldType::ftGraphic}},
                              {{Variant(u"王小明"), Variant(u"臺北"), Variant(u"Y"), Variant(TDateTime(45000)),
                                Variant(12.5), Variant(u"第一行備註"), Variant()},
                               {Variant(u"陳大文"), Variant(u"高雄"), Variant(u"N"), Variant(TDateTime(45001)),
                                Variant(7.0), Variant(u"另一筆"), Variant()}});
    const char16_t* const labels[] = {u"名稱", u"城市", u"已付", u"開戶日", u"金額", u"備註", u"相片"};
    for (Integer i = 0; i < 7; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    source->SetDataSet(cds);
    return cds;
  }

  TqxRecordViewDialog* dialog(TqxRecordViewOptions Add = {}, TqxRecordViewOptions Remove = {}) {
    auto* d = new TqxRecordViewDialog(form);
    d->SetDataSource(source);
    d->Options = d->Options + Add - Remove;
    d->OnInitDialog = TqxOnInitFormEvent(&hooks, &RecordViewHooks::Init);
    return d;
  }

  // Runs a modal Execute: each step runs once while the form waits (input
  // given in a step is handled after it). Answers Execute's answer.
  bool run(TqxRecordViewDialog* D, std::vector<std::function<void(TqxRecordViewForm*)>> Steps) {
    hooks.init = [this, Steps](TForm* f) {
      auto* rv = static_cast<TqxRecordViewForm*>(f);
      std::vector<std::function<void()>> run;
      for (auto& s : Steps) run.push_back([rv, s] { s(rv); });
      whenModal(f, run);
    };
    const bool result = D->Execute();
    hooks.init = nullptr;
    return result;
  }

  // The control the form shows for a field (nil when its row has none).
  static TControl* controlOf(TqxRecordViewDialog* D, const String& Field) {
    for (TControl* c : D->Controls())
      if (qxGetDataFieldProp(c) == Field) return c;
    return nullptr;
  }
  static TControl* labelOf(TqxRecordViewDialog* D, const String& Field) {
    for (std::size_t i = 0; i < D->Controls().size(); ++i)
      if (qxGetDataFieldProp(D->Controls()[i]) == Field) return D->Labels()[i];
    return nullptr;
  }

  // The width and height of "0" in the font, as the form measures them.
  static TPoint zero(TCustomForm* F, TFont* Font) {
    F->Canvas()->Font()->Assign(Font);
    return {F->Canvas()->TextWidth(u"0"), F->Canvas()->TextHeight(u"0")};
  }
  static Integer textWidth(TCustomForm* F, TFont* Font, const String& Text) {
    F->Canvas()->Font()->Assign(Font);
    return F->Canvas()->TextWidth(Text);
  }
  static TRect workArea() {
    TRect r;
    qxGetWorkArea(r);
    return r;
  }

  std::vector<String> messages() {
    std::vector<String> v;
    for (const auto& r : dialogLog()) v.push_back(r.Text);
    return v;
  }

  RecordViewHooks hooks;
};
