// The rich edit's pop-up menus: the default menu and its rules, the OLE
// object's items and verbs, the insert-object and object-properties
// dialogs.
#include "source/windows/richtext/qxriched.h"

void TqxCustomRichEdit::CreateDefaultPopupMenu() {}

void TqxCustomRichEdit::DefaultPopupMenuPopup(TObject* Sender) { (void)Sender; }

void TqxCustomRichEdit::PopupItemClick(TObject* Sender) { (void)Sender; }

void TqxCustomRichEdit::VerbItemClick(TObject* Sender) { (void)Sender; }

void TqxCustomRichEdit::ObjectPropertiesItemClick(TObject* Sender) { (void)Sender; }

void TqxCustomRichEdit::LoadVerbList() {}

TPopupMenu* TqxCustomRichEdit::GetPopupMenu() { return TCustomRichEdit::GetPopupMenu(); }

void TqxCustomRichEdit::DoVerb(Integer Verb) { (void)Verb; }

bool TqxCustomRichEdit::InsertObjectDialog() { return false; }

bool TqxCustomRichEdit::ObjectPropertiesDialog() { return false; }
