// A form with a client data set of five codes behind a data source, and
// data-aware speed buttons on it, driven through the headless window layer.
#pragma once

#include <functional>
#include <gtest/gtest.h>

#include "dbbuttons/DBSBtn.h"
#include "platform/db/DBClient.h"
#include "tests/support_ui/UiFixture.h"

// Event handlers of the buttons as plain functions.
class ButtonHooks : public TObject {
 public:
  std::function<void(String&, TMsgDlgButtons&, Integer&)> question;
  std::function<void(bool&)> before;
  std::function<void(bool&)> after;
  std::function<void()> enabledChanged;
  std::function<void(TObject*)> click;

  void Question(TObject*, String& q, TMsgDlgButtons& b, Integer& h) {
    if (question) question(q, b, h);
  }
  void Before(TObject*, bool& done) {
    if (before) before(done);
  }
  void After(TObject*, bool& error) {
    if (after) after(error);
  }
  void EnabledChanged(TObject*) {
    if (enabledChanged) enabledChanged();
  }
  void Click(TObject* sender) {
    if (click) click(sender);
  }
};

class ButtonFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    form = newForm(400, 100);
    cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"CODE", TFieldType::ftString, 10);
    cds->CreateDataSet();
    for (const char16_t* code : {u"A", u"B", u"C", u"D", u"E"}) cds->AppendRecord({Variant(String(code))});
    cds->First();
    source = new TDataSource(form);
    source->SetDataSet(cds);
  }

  TDBSpeedButton* button(TDBButtonType type, Integer left = 10) {
    auto* b = new TDBSpeedButton(form);
    b->SetParent(form);
    b->SetBounds(left, 10, 25, 25);
    b->SetDataButtonType(type);
    b->SetDataSource(source);
    return b;
  }

  String current() const { return cds->FieldByName(u"CODE")->AsString(); }

  TForm* form = nullptr;
  TClientDataSet* cds = nullptr;
  TDataSource* source = nullptr;
  ButtonHooks hooks;
};
