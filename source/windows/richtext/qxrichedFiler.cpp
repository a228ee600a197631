// The rich edit's form-file persistence: "RichEditVersion" and "Data",
// ReadState, WriteState and Loaded.
#include "platform/core/Filer.h"
#include "source/windows/richtext/qxriched.h"

void TqxCustomRichEdit::DefineProperties(TFiler* Filer) { TCustomRichEdit::DefineProperties(Filer); }
void TqxCustomRichEdit::ReadState(TReader* Reader) { TCustomRichEdit::ReadState(Reader); }
void TqxCustomRichEdit::WriteState(TWriter* Writer) { TCustomRichEdit::WriteState(Writer); }
void TqxCustomRichEdit::Loaded() { TCustomRichEdit::Loaded(); }
void TqxCustomRichEdit::ReadRichEditVersion(TReader* Reader) { (void)Reader; }
void TqxCustomRichEdit::WriteRichEditVersion(TWriter* Writer) { (void)Writer; }
void TqxCustomRichEdit::ReadData(TStream* Stream) { (void)Stream; }
void TqxCustomRichEdit::WriteData(TStream* Stream) { (void)Stream; }
