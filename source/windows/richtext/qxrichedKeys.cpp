// TqxDBRichEdit's keys, focus, clipboard messages, the double click on an
// embedded object and the advise sink.
#include "source/windows/richtext/qxriched.h"

void TqxDBRichEdit::KeyDown(Word& Key, TShiftState Shift) { TqxCustomRichEdit::KeyDown(Key, Shift); }
void TqxDBRichEdit::KeyPress(Char& Key) { TqxCustomRichEdit::KeyPress(Key); }
void TqxDBRichEdit::CMEnter(TCMEnter& Message) { InheritedMessage(Message); }
void TqxDBRichEdit::CMExit(TCMExit& Message) { InheritedMessage(Message); }
void TqxDBRichEdit::WMCut(TMessage& Message) { InheritedMessage(Message); }
void TqxDBRichEdit::WMPaste(TMessage& Message) { InheritedMessage(Message); }
void TqxDBRichEdit::WMLButtonDblClk(TMessage& Message) { InheritedMessage(Message); }
void TqxDBRichEdit::AdviseNotify(Integer Code) { (void)Code; }
