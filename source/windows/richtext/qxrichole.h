// The control's OLE interfaces and two message wrappers.
//
// qxRichEditGetOleInterface clears RichEditOle and asks the window for its
// IRichEditOle (EM_GETOLEINTERFACE); true when the answer is not 0.
// qxRichEditSetOleCallback holds a reference to Callback during the call
// and gives it to the window (EM_SETOLECALLBACK); true when the answer is
// not 0.
#pragma once

#include "platform/ui/Windows.h"

class IRichEditOle;
class IRichEditOleCallback;

bool qxRichEditGetOleInterface(HWND Window, IRichEditOle*& RichEditOle);
bool qxRichEditSetOleCallback(HWND Window, IRichEditOleCallback* Callback);
