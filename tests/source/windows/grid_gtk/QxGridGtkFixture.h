// The GTK fixture with the data-aware libraries started: their settings,
// the dialogs' seam entries and the grid's classes, stopped again after
// each test.
#pragma once

#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "tests/support_gtk/GtkFixture.h"

class QxGridGtkFixture : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    if (IsSkipped()) return;
    InitializeQxIntl();
    InitializeQxDialogs();
    RegisterQxGridClasses();
  }
  void TearDown() override {
    GtkFixture::TearDown();
    FinalizeQxDialogs();
    FinalizeQxIntl();
  }
};
