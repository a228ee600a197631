// A bound rich edit with the internal state the tests read and set in
// reach. It is a class of its own, so the editor window's rich edit, which
// the window makes of the caller's class, is one too when a test opens the
// window over it (Opened reaches it).
#pragma once

#include "source/windows/richtext/qxriched.h"

namespace richtest {

class TOpenRichEdit : public TqxDBRichEdit {
  DECLARE_CLASS(TOpenRichEdit, TqxDBRichEdit)
 public:
  using TqxCustomRichEdit::DefaultPopupMenu;
  using TqxCustomRichEdit::DialogRichEdit;
  using TqxCustomRichEdit::FindDialog1;
  using TqxCustomRichEdit::FontDialog1;
  using TqxCustomRichEdit::InResetToStart;
  using TqxCustomRichEdit::LastColor;
  using TqxCustomRichEdit::LastSearchText;
  using TqxCustomRichEdit::OrigWin32MajorVersion;
  using TqxCustomRichEdit::PopupBold;
  using TqxCustomRichEdit::PopupCopy;
  using TqxCustomRichEdit::PopupCut;
  using TqxCustomRichEdit::PopupInsertObject;
  using TqxCustomRichEdit::PopupItalic;
  using TqxCustomRichEdit::PopupPaste;
  using TqxCustomRichEdit::PopupUnderline;
  using TqxCustomRichEdit::ReplaceDialog1;
  using TqxCustomRichEdit::RichEditForm;
  using TqxCustomRichEdit::ScreenPixelsPerInch;
  using TqxCustomRichEdit::SkipChange;
  using TqxCustomRichEdit::SkipPaint;
  using TqxCustomRichEdit::StartingFindPos;
  using TqxCustomRichEdit::TotalPages;
  using TqxDBRichEdit::TqxDBRichEdit;
};

// E as a TOpenRichEdit: the rich edits the tests made as one and the
// editor windows' rich edits over them; nil for any other.
inline TOpenRichEdit* Opened(TqxCustomRichEdit* E) { return DynCast<TOpenRichEdit>(E); }

}  // namespace richtest
