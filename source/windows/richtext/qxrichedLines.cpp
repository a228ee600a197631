// TqxRichEditStrings: the control's lines through its messages.
#include "source/windows/richtext/qxriched.h"

TStrings* TqxRichEditStrings::PlatformLines() const { return RichEdit->TCustomRichEdit::Lines(); }

String TqxRichEditStrings::Get(Integer Index) const {
  (void)Index;
  return String();
}

Integer TqxRichEditStrings::GetCount() const { return 0; }

void TqxRichEditStrings::Put(Integer Index, const String& S) {
  (void)Index;
  (void)S;
}

void TqxRichEditStrings::Insert(Integer Index, const String& S) {
  (void)Index;
  (void)S;
}

void TqxRichEditStrings::Delete(Integer Index) { PlatformLines()->Delete(Index); }

void TqxRichEditStrings::Clear() { RichEdit->Clear(); }

void TqxRichEditStrings::AddStrings(TStrings* Strings) { TStrings::AddStrings(Strings); }

void TqxRichEditStrings::LoadFromFile(const String& FileName, TEncoding* Encoding) {
  PlatformLines()->LoadFromFile(FileName, Encoding);
}

void TqxRichEditStrings::LoadFromStream(TStream* Stream, TEncoding* Encoding) {
  PlatformLines()->LoadFromStream(Stream, Encoding);
}

void TqxRichEditStrings::SaveToFile(const String& FileName, TEncoding* Encoding) {
  PlatformLines()->SaveToFile(FileName, Encoding);
}

void TqxRichEditStrings::SaveToStream(TStream* Stream, TEncoding* Encoding) {
  PlatformLines()->SaveToStream(Stream, Encoding);
}

void TqxRichEditStrings::SetTextStr(const String& Value) { PlatformLines()->SetText(Value); }

void TqxRichEditStrings::SetUpdateState(bool Updating) { (void)Updating; }

void TqxCustomRichEdit::SetLines(TStrings* Value) { TCustomRichEdit::Lines()->Assign(Value); }
