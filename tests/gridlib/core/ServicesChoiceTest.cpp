// A program that never chose between the grid's services and none: the
// calls only the services library answers raise an error naming
// InstallGridServices(); once the program declines the services the same
// calls do nothing, as before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "gridlib/core/VynGridServices.h"
#include "platform/ui/Windows.h"

namespace {

class ServicesChoiceTest : public CoreFixture {
 protected:
  // The unit started again, so that nothing is chosen yet.
  void SetUp() override {
    CoreFixture::SetUp();
    FinalizeVynGrid();
    InitializeVynGrid();
  }
  void TearDown() override {
    GridServicesDeclined();
    CoreFixture::TearDown();
  }

  // The messages of the errors an action raised, whether straight out of
  // the call or through the window's guard to the application.
  std::vector<std::string> errorsOf(const std::function<void()>& action) {
    std::vector<std::string> errors;
    auto onError =
        Handle(Application->OnException, [&](TObject*, Exception* e) { errors.push_back(Text(e->Message)); });
    try {
      action();
    } catch (const EGridServicesMissing& e) {
      errors.push_back(Text(e.Message));
    }
    Application->OnException = {};
    return errors;
  }

  struct Case {
    const char* name;
    std::function<void(ServicesChoiceTest&, TProbeVynGrid*)> act;
  };
  static std::vector<Case> cases() {
    return {
        {"Ctrl+C", [](ServicesChoiceTest& t, TProbeVynGrid*) { t.key('C', {ssCtrl}); }},
        {"Ctrl+X", [](ServicesChoiceTest& t, TProbeVynGrid*) { t.key('X', {ssCtrl}); }},
        {"Ctrl+V", [](ServicesChoiceTest& t, TProbeVynGrid*) { t.key('V', {ssCtrl}); }},
        {"text typed into the search footer",
         [](ServicesChoiceTest& t, TProbeVynGrid* g) {
           g->SearchFooter()->SetVisible(true);
           t.pump();
           g->SearchPanel()->EditControl->SetFocus();
           t.type(u"a");
         }},
        {"another grid's cells copied in",
         [](ServicesChoiceTest&, TProbeVynGrid* g) {
           auto* other = new TProbeVynGrid(g->Owner());
           g->AssignCells(other);
         }},
        {"the column widths' store at window creation",
         [](ServicesChoiceTest&, TProbeVynGrid* g) {
           g->ColumnSize()->SetSave(true);
           g->ColumnSize()->SetKey(u"ServicesChoiceTest.ini");
           g->RecreateWnd();
           g->HandleNeeded();
           g->ColumnSize()->SetSave(false);
         }},
    };
  }
};

TEST_F(ServicesChoiceTest, AServiceCallBeforeAnyChoiceNamesTheMissingStartUp) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = shown(3, 4);
    g->Navigation()->SetAllowClipboardShortCuts(true);
    g->SetFocus();
    const std::vector<std::string> errors = errorsOf([&] { c.act(*this, g); });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("InstallGridServices()"), std::string::npos) << errors[0];
    DropAllWindows();
  }
}

TEST_F(ServicesChoiceTest, AProgramThatDeclinesTheServicesGetsTheSilentDefaults) {
  GridServicesDeclined();
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = shown(3, 4);
    g->SetCells(1, 1, u"kept");
    g->Navigation()->SetAllowClipboardShortCuts(true);
    g->SetFocus();
    EXPECT_TRUE(errorsOf([&] { c.act(*this, g); }).empty());
    EXPECT_EQ(g->Cells(1, 1), u"kept");
    DropAllWindows();
  }
}

TEST_F(ServicesChoiceTest, TheUnitsLastStopForgetsTheChoice) {
  GridServicesDeclined();
  FinalizeVynGrid();
  InitializeVynGrid();
  TProbeVynGrid* g = shown(3, 4);
  g->Navigation()->SetAllowClipboardShortCuts(true);
  g->SetFocus();
  EXPECT_EQ(errorsOf([&] { key('C', {ssCtrl}); }).size(), 1u);
}

}  // namespace
