// Masked edits: TCustomMaskEdit, TMaskEdit and the edit-mask routines.
//
// An edit mask is "mask;save;blank":
//   mask   characters that stand for what may be typed:
//            0 a digit (required)       9 a digit (optional)
//            # a digit, + or - (optional)
//            L a letter (required)      l a letter (optional)
//            A a letter or digit        a a letter or digit (optional)
//            C any character            c any character (optional)
//          literals: \x takes x as it is; ":" and "/" are the locale's time
//          and date separators; "_" is a space; anything else stands for
//          itself. Directives: ">" upper case follows, "<" lower case,
//          "<>" no conversion, "!" optional characters are blanks on the
//          left (right-aligned) instead of the right.
//   save   "0": Text leaves the literals out; anything else keeps them.
//   blank  the character shown for a position not yet typed ("_").
// Fields after the first unescaped ";" may be left out. A mask that cannot
// make sense (a trailing "\", empty fields, no positions) is taken as far
// as it goes and never fails.
//
// EditText is what the window shows: every position, literals included,
// blanks as the blank character. Text is the value: with literals saved it
// is EditText with blanks as spaces; without, the characters typed, blanks
// as spaces, trimmed on the blank side.
#pragma once

#include "platform/ui/StdCtrls.h"

using TEditMask = String;
using TMaskedText = String;

enum class TMaskCharType { mcNone, mcLiteral, mcIntlLiteral, mcDirective, mcMask, mcMaskOpt, mcFieldSeparator, mcField };
enum class TMaskedStateItem { msMasked, msReEnter, msDBSetText };
using TMaskedState = TSet<TMaskedStateItem>;

constexpr Char mDirReverse = u'!', mDirUpperCase = u'>', mDirLowerCase = u'<', mDirLiteral = u'\\',
               mMskAlpha = u'L', mMskAlphaOpt = u'l', mMskAlphaNum = u'A', mMskAlphaNumOpt = u'a',
               mMskAscii = u'C', mMskAsciiOpt = u'c', mMskNumeric = u'0', mMskNumericOpt = u'9',
               mMskNumSymOpt = u'#', mMskTimeSeparator = u':', mMskDateSeparator = u'/', mMskSpace = u'_',
               MaskFieldSeparator = u';', MaskNoSave = u'0', DefaultBlank = u'_';

DECLARE_EXCEPTION(EDBEditError, Exception)

// Whether Text keeps the mask's literals, and the blank character.
bool MaskGetMaskSave(const TEditMask& EditMask);
Char MaskGetMaskBlank(const TEditMask& EditMask);
// The number of positions (characters of EditText) of a mask.
Integer MaskGetMaxChars(const TEditMask& EditMask);
// Text formatted through a mask, with its literals, blanks as spaces.
String FormatMaskText(const TEditMask& EditMask, const String& Value);

class TCustomMaskEdit : public TCustomEdit {
  DECLARE_CLASS(TCustomMaskEdit, TCustomEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomMaskEdit(TComponent* AOwner);

  // Raises EDBEditError "Invalid input value.  Use escape key to abandon
  // changes" (after a beep, the caret on the first bad position and the
  // focus kept) when a modified text does not fill the mask.
  virtual void ValidateEdit();
  bool IsMasked() const { return maskState_.Contains(TMaskedStateItem::msMasked); }
  const TEditMask& EditMask() const { return editMask_; }
  void SetEditMask(const TEditMask& V);
  TMaskedText EditText();
  void SetEditText(const TMaskedText& V);
  String GetText() override;
  void SetText(const String& V) override;

 protected:
  // Asked before keys, paste and cut change a masked text.
  virtual bool EditCanModify();
  // Escape: the text the edit had when it got the focus, unmodified.
  virtual void Reset();
  // True when Value fills the mask; otherwise Pos is the first bad position.
  virtual bool Validate(const String& Value, Integer& Pos);
  virtual void ValidateError();
  TMaskedState MaskState() const { return maskState_; }
  void SetMaskState(TMaskedState V) { maskState_ = V; }
  Integer MaxChars() const { return maxChars_; }
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void DoSetMaxLength(Integer Value) override;
  // Puts the caret on position Pos as the masked edit shows it: the one
  // character there selected.
  void SetCursor(Integer Pos);
  void CheckCursor();

  void CMEnter(TCMEnter& Message);
  void CMExit(TCMExit& Message);
  void WMCut(TMessage& Message);
  void WMPaste(TMessage& Message);
  void WMClear(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMLButtonUp(TWMMouse& Message);

 private:
  void GetSel(Integer& Start, Integer& Stop);
  void SetSel(Integer Start, Integer Stop);
  // Replaces the positions [Start, Stop) of the edit text by Chars (the
  // same length) as an edit of the user's.
  void ReplacePositions(Integer Start, const String& Chars);
  void ArrowKeys(Word Key, TShiftState Shift);
  void HomeEndKeys(Word Key, TShiftState Shift);
  void DeleteKeys(Word Key);
  void CharKey(Char C);

  TEditMask editMask_;
  TMaskedState maskState_;
  Integer maxChars_ = 0;
  String oldValue_;
  bool settingCursor_ = false;
};

class TMaskEdit : public TCustomMaskEdit {
  DECLARE_CLASS(TMaskEdit, TCustomMaskEdit)
 public:
  explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};
