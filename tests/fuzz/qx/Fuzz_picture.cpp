// Picture masks on any picture and text (UTF-8: a flag byte, the picture, a
// line break, the text): every match ends, answers a public result, keeps a
// malformed picture's text as it came, and only ever lengthens the text by
// auto-fill.
#include "source/windows/foundation/QxPict.h"
#include "tests/fuzz/FuzzTarget.h"

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const bool fill = (in.Byte() & 1) != 0;
  const String picture = Utf8ToString(in.Part());
  const String text = Utf8ToString(in.Rest());

  auto* v = new TqxPictureValidator(picture, fill);
  String s = text;
  const TqxPicResult r = v->Picture(s, fill);
  if (r > prSyntax) FuzzFail("an internal result was answered");
  if (v->isSyntaxError() && r != prSyntax) FuzzFail("a malformed picture matched");
  if (r == prSyntax && s != text) FuzzFail("a malformed picture changed the text");
  if (r == prEmpty && !text.empty()) FuzzFail("a text answered empty");
  if (s.size() < text.size() || (!fill && s.size() != text.size())) FuzzFail("the text lost characters");

  String again = text;
  v->IsValidInput(again, !fill);
  // Fill acts on incomplete texts only, so a valid text matched the same.
  if (v->IsValid(text) && !picture.empty() && r != prComplete && r != prEmpty)
    FuzzFail("valid without a complete match");
  v->Free();
}
