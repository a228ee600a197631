// A list that moves its window to the desktop as soon as it has one, the
// way a drop-down of an edit does: a bordered tool window whose control
// stays a child of its edit.
#pragma once

#include "platform/ui/StdCtrls.h"

class TDropList : public TListBox {
 public:
  explicit TDropList(TComponent* o) : TListBox(o) {}

 protected:
  void CreateParams(TCreateParams& Params) override {
    TListBox::CreateParams(Params);
    Params.Style |= WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW;
  }
  void CreateWnd() override {
    TListBox::CreateWnd();
    ::SetParent(Handle(), 0);
  }
};
