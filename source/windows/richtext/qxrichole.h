// The rich edit control's OLE side as the data-aware rich edit uses it: the
// control's interfaces (IRichEditOle, IRichEditOleCallback, from the
// platform), two message wrappers, the display-aspect switch shared by the
// insert-object and the object-properties paths, and the task-allocator
// string copies every OLE text passes through.
//
//  - qxRichEditGetOleInterface clears RichEditOle and asks the window for
//    the control's interface (EM_GETOLEINTERFACE): true when it answers.
//  - qxRichEditSetOleCallback hands the window the callback
//    (EM_SETOLECALLBACK), holding a reference during the call: true when
//    the control takes it.
//  - qxOleSetDisplayAspect shows Object as its icon (ToIcon) or its
//    content. Aspect is the object's current aspect and becomes the new
//    one. A changed aspect gets a cache entry (icon: no data; content:
//    primed at once) and the old aspect's entries go; the icon aspect
//    stores IconPicture (a METAFILEPICT block, not taken over) or, without
//    one, the icon of the object's class in the cache; the content aspect
//    updates the object. The answer is the last failure, else S_OK.
#pragma once

#include "platform/core/System.h"
#include "platform/ui/OleObj.h"
#include "platform/ui/RichOle.h"
#include "platform/ui/Windows.h"

bool qxRichEditGetOleInterface(HWND Window, IRichEditOle*& RichEditOle);
bool qxRichEditSetOleCallback(HWND Window, IRichEditOleCallback* Callback);

HRESULT qxOleSetDisplayAspect(IOleObject* Object, bool ToIcon, HGLOBAL IconPicture, DWORD& Aspect);

// Text as a zero-ended wide string from the task allocator (nil when Text
// cannot be allocated).
LPWSTR qxTaskString(const String& Text);
// The text of a task-allocated string, which is freed (nil gives "").
String qxTakeTaskString(LPWSTR Text);
