// The data-aware rich edit's test fixture: the edits fixture (a fresh
// Application with the library's settings, the dialogs' and the edits'
// start-ups, the grid's classes and a form with a data source) plus the
// rich text start-up. The tear-down frees the test's forms first and stops
// the rich text library last, as the program does.
#pragma once

#include "source/windows/richtext/QxRichText.h"
#include "source/windows/richtext/qxriched.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

class QxRichTextFixture : public QxEditsFixture {
 protected:
  void SetUp() override {
    QxEditsFixture::SetUp();
    InitializeQxRichText();
  }
  void TearDown() override {
    QxEditsFixture::TearDown();
    FinalizeQxRichText();
  }
};
