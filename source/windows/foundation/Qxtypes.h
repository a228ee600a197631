// TqxFormPosition: where and how large a dialog's form is to be, as stored
// with the dialog. Left, Top, Width and Height are plain integers, 0 by
// default, meaning "computed" to the dialogs that use it; nothing is
// checked or clipped here. Assign copies all four from another
// TqxFormPosition; any other source raises the persistent's conversion
// error. InitializeQxIntl registers the class for layouts.
#pragma once

#include "platform/core/Persistent.h"

class TqxFormPosition : public TPersistent {
  DECLARE_CLASS(TqxFormPosition, TPersistent)
 public:
  TqxFormPosition() = default;
  void Assign(TPersistent* Source) override;

  Integer Left() const { return FLeft; }
  void SetLeft(Integer Value) { FLeft = Value; }
  Integer Top() const { return FTop; }
  void SetTop(Integer Value) { FTop = Value; }
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value) { FWidth = Value; }
  Integer Height() const { return FHeight; }
  void SetHeight(Integer Value) { FHeight = Value; }

 private:
  Integer FLeft = 0;
  Integer FTop = 0;
  Integer FWidth = 0;
  Integer FHeight = 0;
};
