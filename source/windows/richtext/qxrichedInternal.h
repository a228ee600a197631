// Internal to source/windows/richtext: what the rich edit's source files
// share across their roles (with the window's helpers: the scoped value and
// the Patch switches), and the few internal values of the control that its
// companions outside the class use.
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

// What the control's companions read or write of its internal state, and
// nothing more: the editor window holds the control's painting while it
// lays itself out, the print preview counts the pages, the ruler scales at
// the screen's pixels per inch, and the OLE callback's context menu takes
// the pending pop-up.
struct TRichEditCompanions {
  static void SetSkipPaint(TqxCustomRichEdit& Edit, bool Value);
  static void SetTotalPages(TqxCustomRichEdit& Edit, Integer Value);
  static Integer ScreenPixelsPerInch(const TqxCustomRichEdit& Edit);
  static bool BeforePopup(const TqxCustomRichEdit& Edit);
  static void ClearBeforePopup(TqxCustomRichEdit& Edit);
};

}  // namespace qxrichtext
