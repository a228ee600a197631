// The data-aware edits' test fixture: the grid fixture (a fresh Application
// with the library's settings, the dialogs' start-up, the grid's classes and
// a form with a data source) plus the edits' start-up. The tear-down frees
// the test's forms first and stops the edits last, as the program does.
#pragma once

#include "source/windows/edits/QxEdits.h"
#include "tests/source/windows/grid/QxGridTestSupport.h"

class QxEditsFixture : public QxGridFixture {
 protected:
  void SetUp() override {
    QxGridFixture::SetUp();
    InitializeQxEdits();
  }
  void TearDown() override {
    QxGridFixture::TearDown();
    FinalizeQxEdits();
  }
  // The component of F named Name, of class T (a failure when missing).
  template <class T>
  static T* find(TForm* F, const char16_t* Name) {
    auto* c = DynCast<T>(F->FindComponent(Name));
    EXPECT_NE(c, nullptr) << StringToUtf8(Name);
    return c;
  }
};
