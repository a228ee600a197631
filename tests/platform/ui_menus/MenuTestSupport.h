// A focusable control that records the mouse and keys it gets, and a
// fixture with a shown form holding one of them, focused.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Menus.h"
#include "tests/support_ui/UiFixture.h"

class TMenuProbe : public TCustomControl {
  DECLARE_CLASS(TMenuProbe, TCustomControl)
 public:
  explicit TMenuProbe(TComponent* AOwner) : TCustomControl(AOwner) {
    SetTabStop(true);
    SetBounds(10, 10, 80, 40);
  }
  std::vector<std::string> Log;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    Log.push_back("Down");
    if (CanFocus() && !Focused()) SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
  }
  void KeyDown(Word& Key, TShiftState Shift) override {
    Log.push_back("KeyDown " + std::to_string(Key));
    TCustomControl::KeyDown(Key, Shift);
  }
};

class FormFixture : public UiFixture {
 protected:
  TForm* form = nullptr;
  TMenuProbe* probe = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    form = newForm(400, 300);
    probe = new TMenuProbe(form);
    probe->SetParent(form);
    show(form);
    probe->SetFocus();
    pump();
  }
};
