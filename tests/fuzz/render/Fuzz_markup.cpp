// Markup string operations on any text: entities round-trip, hash tags
// unwrap as the repeated search does, visible positions agree with the
// stripped text, highlighting is undone by un-highlighting, and a control
// value written is the value read.
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"
#include "tests/fuzz/render/FuzzText.h"
#include "tests/gridlib/render/MarkupReference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<String> f = fuzz::Fields(data, size, 3);
  const String& text = f[0];
  const String& search = f[1];
  const String& value = f[2];
  const bool caseSensitive = size % 2 == 0;

  fuzz::Check(DecodeMarkupEntities(EncodeMarkupEntities(text)) == text);
  DecodeMarkupEntities(text);
  if (text.size() <= 2000) fuzz::Check(UnwrapHashTags(text) == UnwrapHashTagsByRepeatedSearch(text));
  MarkupToPlainText(text);
  const String visible = StripMarkupTags(text);
  if (visible.find(u'<') == String::npos && text.size() <= 500) {
    for (Integer n = 1; n <= Length(visible) + 1; ++n) {
      const Integer p = VisibleIndexToPos(text, n);
      fuzz::Check(p > 0 && StripMarkupTags(Copy(text, p, Length(text))) == Copy(visible, n, Length(visible)));
    }
  }
  Integer found = 0;
  FindVisibleText(search, text, static_cast<Integer>(size % 7) - 1, caseSensitive, found);
  fuzz::Check(found >= 0 && found <= Length(text));

  const String lit = HilightMarkupText(text, search, u"hi", caseSensitive);
  const bool plain = visible.find_first_of(u"<>") == String::npos && Pos(u"&lt;", text) == 0 &&
                     Pos(u"&gt;", text) == 0 && Pos(u"<HI>", AnsiUpperCase(text)) == 0 &&
                     Pos(u"</HI>", AnsiUpperCase(text)) == 0;
  if (plain) fuzz::Check(UnHilightMarkupText(lit, u"hi") == text);

  MarkupColorByName(search);
  MarkupHexColor(search);
  LineBreaksToBR(text, caseSensitive);
  String replaced = text;
  ReplaceFirstText(search, value, replaced);

  // Controls: the one with the given ID takes the value, once and for good.
  HasMarkupControl(text);
  NextMarkupControlID(text, search);
  GetMarkupControlProp(text, search);
  fuzz::Check(GetMarkupControlMaxLen(text, search) >= 0);
  ClearMarkupRadios(text);
  String once = text;
  if (SetMarkupControlValue(once, search, value)) {
    const String tag = u"<CONTROL ID=\"" + search + u"\" VALUE=\"" + EncodeMarkupEntities(value) + u"\"";
    const std::size_t at = once.find(tag);
    fuzz::Check(at != String::npos);
    fuzz::Check(ParseControlTag(StringView(once).substr(at)).Value == value);
    String twice = once;
    fuzz::Check(SetMarkupControlValue(twice, search, value) && twice == once);
  } else {
    fuzz::Check(once == text);
  }
  return 0;
}
