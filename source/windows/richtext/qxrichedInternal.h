// Internal to source/windows/richtext: what the rich edit's source files
// share across their roles (with the window's helpers: the scoped value,
// the Patch switches, the pop-up captions).
#pragma once

#include <utility>

#include "platform/core/System.h"
#include "platform/ui/RichEdit.h"
#include "source/windows/richtext/qxrichedWindowInternal.h"

class TField;
class TqxCustomRichEdit;
class TqxRulerPanel;
class IOleObject;
class IRichEditOleCallback;

namespace qxrichtext {

// The stream-in callback of StreamIn (its cookie is the control's
// TStreamInCookie).
DWORD StreamInCallback(DWORD_PTR Cookie, BYTE* Buffer, LONG Count, LONG* Done);

// The control's OLE callback object (owned by the control), holding one
// reference for the control; nil where the platform has none.
IRichEditOleCallback* CreateOleCallback(TqxCustomRichEdit* Owner);
// Drops the control's references to its selected object and to its
// callback, and clears both.
void ReleaseOleCallback(IOleObject*& SelObject, IRichEditOleCallback*& Callback);

// A Firebird text blob: moved as a string, never through its blob stream.
bool IsWideMemo(TField* Field);

// The ruler's scale spans the panel less 6 pixels at each end and 4 above
// and below, whatever its size.
void FitRulerRect(TqxRulerPanel* Ruler);

}  // namespace qxrichtext
