#include "gridlib/core/VynHintWindow.h"

THTMLHintWindow::THTMLHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}
IMPLEMENT_CLASS(THTMLHintWindow, THintWindow)
