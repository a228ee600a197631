// The grid editors' tests: the libraries started once for the program (as
// the program starts them), a form driven headless through the real input
// path, and the small test pickers (TestPickers.h). The tests of the
// pickers and of the grid's editors reuse them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestPickers.h"
#include "tests/support_ui/UiFixture.h"

class EditorsFixture : public UiFixture {
 protected:
  void SetUp() override;
  // A form of that client size at (100, 100) with a picker of class T at
  // (Left, Top), 200 x 21; shown when Show.
  template <class T = TEditPicker>
  T* onForm(Integer Left = 20, Integer Top = 20, bool Show = true, Integer ClientWidth = 400,
            Integer ClientHeight = 300) {
    form = newForm(ClientWidth, ClientHeight);
    auto* p = new T(form);
    p->SetParent(form);
    p->SetBounds(Left, Top, 200, 21);
    if (Show) show(form);
    return p;
  }
  // The drop button's centre, clicked on the screen.
  void clickButton(TVynCustomDropDown* D);
  // The back end's record of a window.
  const ui::THeadlessBackend::TWindowInfo* info(TCustomForm* F);
  TForm* form = nullptr;
};

std::string Text(const String& S);
String Str(const std::string& S);
