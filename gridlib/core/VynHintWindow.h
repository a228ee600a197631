// THTMLHintWindow: the hint window of the string grid's cell, sizing and
// scroll hints. It shows markup through the grid's markup renderer, and
// wide-encoded texts as one line in the hint font.
#pragma once

#include "platform/ui/Forms.h"

class THTMLHintWindow : public THintWindow {
  DECLARE_CLASS(THTMLHintWindow, THintWindow)
 public:
  explicit THTMLHintWindow(TComponent* AOwner);
};
