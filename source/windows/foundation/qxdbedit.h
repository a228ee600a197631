// The library's single-line edits and their two validation objects.
//
// TqxRegexMask (a regular expression the whole text must match) and
// TqxDBPicture (a picture mask, matched by TqxPictureValidator, with its
// auto-fill and exit rules) validate the edits and the grid's cell editor.
//
// TqxDBPicture is "data-set sourced" when PictureMaskFromDataSet is set, the
// related component is a TqxDBCustomEdit (by class name) whose DataSource
// has a data set, its DataField is not empty and the data set publishes a
// PictureMasks list. Then:
// - PictureMask answers the data set's entry for the field (the table's own
//   picture first, when the data set has one); AutoFill the entry's flag
//   when it gives a mask, else the plain field; AllowInvalidExit False, and
//   setting it is ignored;
// - setting PictureMask when the data set defines a picture of its own
//   shows "Picture mask already defined in Paradox table. " and changes
//   nothing; otherwise the field and the entry take the mask; setting
//   AutoFill writes the field and the entry's flag.
// Otherwise the four properties are plain fields.
//
// Assign copies between objects of the same class only (other sources go
// to TPersistent, which raises EConvertError): the regular-expression mask
// copies Mask, CaseSensitive and ErrorMessage (not AllowInvalidExit); the
// picture copies PictureMask and AutoFill as their getters answer them, so
// a data-set mask arrives as a plain one.
//
// TqxCustomMaskEdit adds to the platform's masked edit the picture and
// regular-expression checks, OnCheckValue after every validation display,
// the error colours of qxGlobalIntl.ValidationFeedback, a frame and a
// controller. TqxDBCustomEdit binds it to one field through a field data
// link; TqxDBEdit publishes it. What callers rely on:
// - A bound edit's window is read-only until the link edits. ReadOnly is the
//   data link's flag; the window's own flag is TCustomEdit::ReadOnly.
// - DataChange shows the field's editing text while the edit counts itself
//   focused (SetFocused), its display text otherwise. MaxLength follows a
//   text field's declared characters (CharLength), never its byte size, so
//   the edit refuses what the column cannot hold.
// - Posting (WriteFieldData, the link's update) checks the regular
//   expression first (then not the picture), else the picture (a data set's
//   OnInvalidValue replacing the error report), else the platform edit mask
//   unless the text is only its literal template. A failed check raises
//   through DoValidationError; UpdateRecord then selects the text, takes
//   the focus and restores Modified. Only a modified text is stored.
// - A typed value is never dropped silently: a date text whose pivot scan
//   fails, and a display-formatted number that does not parse, raise the
//   standard validation error instead of leaving the old value in place.
//   A key that would make a numeric field's text a number no double holds
//   (a zero typed after the "1E20" a large value shows) beeps and is
//   swallowed, as a character the field refuses is.
// - Error colours: the first failure saves the colours, later failures keep
//   them saved, the first success restores them; with both feedback colours
//   at none only OnCheckValue reports.
#pragma once

#include <functional>

#include "platform/core/Persistent.h"
#include "platform/core/Variant.h"
#include "platform/ui/Mask.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxframe.h"

class TComponent;
class TControlCanvas;
class TDataSet;
class TDataSource;
class TField;
class TFieldDataLink;

class TqxRegexMask : public TPersistent {
  DECLARE_CLASS(TqxRegexMask, TPersistent)
 public:
  explicit TqxRegexMask(TComponent* Owner);
  void Assign(TPersistent* Source) override;

  // ---- Published ----
  const String& Mask() const { return FMask; }
  void SetMask(const String& Value) { FMask = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  bool AllowInvalidExit() const { return FAllowInvalidExit; }
  void SetAllowInvalidExit(bool Value) { FAllowInvalidExit = Value; }
  const String& ErrorMessage() const { return FErrorMessage; }
  void SetErrorMessage(const String& Value) { FErrorMessage = Value; }

  TComponent* RelatedComponent = nullptr;  // the owning edit, not owned

 private:
  String FMask;
  bool FCaseSensitive = true;
  bool FAllowInvalidExit = false;
  String FErrorMessage;
};

class TqxDBPicture : public TPersistent {
  DECLARE_CLASS(TqxDBPicture, TPersistent)
 public:
  explicit TqxDBPicture(TComponent* Owner);
  void Assign(TPersistent* Source) override;

  // ---- Published ----
  bool PictureMaskFromDataSet() const { return FPictureMaskFromDataSet; }
  void SetPictureMaskFromDataSet(bool Value) { FPictureMaskFromDataSet = Value; }
  String PictureMask() const;
  void SetPictureMask(const String& Value);
  bool AutoFill() const;
  void SetAutoFill(bool Value);
  bool AllowInvalidExit() const;
  void SetAllowInvalidExit(bool Value);

  bool IsDatasetMask() const;

  TComponent* RelatedComponent = nullptr;  // the owning edit, not owned

 private:
  // The edit's GetPicture refreshes a data-set sourced picture's plain
  // values from the data set's entry.
  friend class TqxDBCustomEdit;

  bool FPictureMaskFromDataSet = true;
  String FPictureMask;
  bool FAutoFill = true;
  bool FAllowInvalidExit = false;

  // The data set and field of a data-set sourced picture; False otherwise.
  bool Source(TDataSet*& DataSet, String& FieldName) const;
  // Writes the field's entry with the mask and/or the auto-fill flag of
  // this object's fields; nothing when the picture is not data-set sourced.
  void StoreInDataSet(bool SetMask, bool SetAutoFill);
};

// (Sender, PassesPictureTest): after every validation display refresh.
using TqxValidateEvent = TEvent<void(TObject* Sender, bool PassesPictureTest)>;

// An edit's colours after a validation error (the library's edits and the
// grid's cell editor share it): with ForeColor clNone the kept original
// colours come back, where kept; otherwise the given pair is set. Either
// way the kept colours are forgotten (clNone).
void qxResetValidationColors(TColor ForeColor, TColor BackColor, TColor& OrigForeColor, TColor& OrigBackColor,
                             const std::function<void(TColor)>& SetFontColor,
                             const std::function<void(TColor)>& SetColor);

class TqxCustomMaskEdit : public TCustomMaskEdit {
  DECLARE_CLASS(TqxCustomMaskEdit, TCustomMaskEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxCustomMaskEdit(TComponent* AOwner);
  ~TqxCustomMaskEdit() override;

  // ---- Introduced virtual operations, in slot order ----
  virtual bool IsOwnerDrawn() { return false; }
  virtual bool UseCustomTextPaint() { return false; }
  virtual void SetEditRect();
  virtual void DoCheckValue(bool Valid);
  virtual void DoValidationError(const String& Msg);
  virtual void ApplyValidationColors(bool Valid);
  // ForeColor none puts the saved colours back; otherwise both are set.
  virtual void ResetValidationColors(TColor ForeColor, TColor BackColor);
  virtual void DoRefreshValidationDisplay(bool Valid);
  // An empty Text means the edit's own text (pass String(), not u"").
  virtual void DoRefreshValidationDisplay(const String& Text);
  // Run before typing, pasting, cutting or clearing changes the text.
  virtual void StartFieldEdit() {}

  bool HasPictureMask();
  bool IsValidPictureValue(const String& Text);
  bool IsValidRegexValue(const String& Text);
  bool IsValidPictureMask();
  bool IsValidRegexMask(const String& Mask);
  // The text matched (and filled) through the picture, put back whatever
  // the answer.
  void ApplyMask();
  bool JustHaveLiteralTemplate();
  bool Is3DBorder() { return true; }
  // The text a key would leave: Backspace deletes the selection or the
  // character before the caret; any other key replaces the selection.
  String GetTextAfterKey(Char K);

  // ---- Public properties ----
  bool MaskStoreLiteralTemplate() const { return FMaskStoreLiteralTemplate; }
  void SetMaskStoreLiteralTemplate(bool Value) { FMaskStoreLiteralTemplate = Value; }
  TqxEditFrame* Frame() const { return FFrame; }
  void SetFrame(TqxEditFrame* Value) { FFrame->Assign(Value); }
  TqxController* Controller() const { return FController; }
  void SetController(TqxController* Value);
  TqxDBPicture* Picture() const { return FqxPicture; }
  TqxRegexMask* RegexMask() const { return FRegexMask; }
  void SetRegexMask(TqxRegexMask* Value) { FRegexMask->Assign(Value); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool UsePictureMask() const { return FUsePictureMask; }
  void SetUsePictureMask(bool Value) { FUsePictureMask = Value; }
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  bool ShowVertScrollBar() const { return FShowVertScrollBar; }
  void SetShowVertScrollBar(bool Value);
  TqxValidateEvent OnCheckValue;

  bool DoExitPictureError = false;
  TColor OrigForeColor = clNone;
  TColor OrigBackColor = clNone;
  bool ModifiedInKeyPress = false;
  bool SetModifiedInChangeEvent = false;
  // Extension flags [0..6], made by the data-aware edit.
  Variant Patch;

 protected:
  TqxDBPicture* FqxPicture;
  TqxRegexMask* FRegexMask;
  bool FWordWrap = false;
  bool FUsePictureMask = false;
  bool FWantReturns = false;
  bool FShowVertScrollBar = false;
  TqxEditFrame* FFrame;
  bool FMaskStoreLiteralTemplate = false;
  TqxController* FController = nullptr;

  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Picture typing: a key at the end is matched (and filled) through the
  // picture; a wrong key there beeps and is dropped, one inside the text is
  // let in and shown invalid. The regular expression only colours.
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  // Scrolling inside a data-aware grid focuses the edit first.
  void WMVScroll(TMessage& Message);
  // The window: no return or vertical scrolling of its own; a borderless
  // or word-wrapping edit is a multi-line window (its text rectangle can
  // be set); word wrap scrolls vertically only.
  void CreateParams(TCreateParams& Params) override;
  // A borderless, auto-sized edit outside a grid takes its height from the
  // frame; then the text rectangle.
  void CreateWnd() override;
  // The text rectangle again after every size change.
  void WMSize(TMessage& Message);
  // True when the parent is a TqxDBGrid whose published Options hold the
  // named option (looked up by name: the grid's enumeration is not ours).
  bool ParentDBGridHasOption(StringView Option);
  // A parent TqxDBGrid drawing row lines.
  bool InRowLineGrid();
  // The exit validation: after OnExit, a modified text the regular
  // expression or the picture refuses keeps the focus, selected (the
  // expression's error reported, the picture's only beeped), unless the
  // mask allows an invalid exit.
  void DoExit() override;
};

// The platform edit mask's text without its literals, trimmed of blanks on
// the blank side (the left under "!"), other blanks as spaces.
String StripMaskLiterals(const TEditMask& EditMask, const String& Text);

enum class TqxEditDataType : Byte { qxDefault, qxEdtDate, qxEdtTime, qxEdtDateTime };
DECLARE_ENUM_INFO(TqxEditDataType)
enum class TqxEditAlignment : Byte { eaLeftAlignEditing, eaRightAlignEditing };
DECLARE_ENUM_INFO(TqxEditAlignment)

class TqxDBCustomEdit : public TqxCustomMaskEdit {
  DECLARE_CLASS(TqxDBCustomEdit, TqxCustomMaskEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxDBCustomEdit(TComponent* AOwner);
  ~TqxDBCustomEdit() override;

  // ---- Introduced virtual operations, in slot order ----
  virtual void PaintAfterDefault() {}
  // The data link's update: validates, then stores a modified text.
  virtual void WriteFieldData(TObject* Sender);
  virtual bool UseThemedButtonHotTrack();
  virtual String GetEffectiveDisplayFormat();
  virtual void SetDisplayFormat(const String& Value) { FDisplayFormat = Value; }
  virtual bool IsEditForbidden();
  virtual void DataChange(TObject* Sender);
  virtual bool IsMemoField();
  virtual bool IsTextEditable() { return true; }
  virtual void GetEditClientRect(TRect& Rect);
  virtual void GetStoreText(String& Text) { Text = this->Text(); }
  virtual void PaintText(TCanvas* Canvas, const TRect& Rect, Integer Left, Integer Top, const String& Text,
                         bool NoFill);
  virtual bool GetShowButton() { return false; }
  virtual void SetShowButton(bool) {}
  virtual void DrawFrame(TCanvas* Canvas);
  virtual bool GetDroppedDown() { return false; }
  virtual void DoMouseEnter();
  virtual void DoMouseLeave();
  virtual void SetDisplayAlignment(TAlignment Value) { FAlignment = Value; }
  virtual void DrawFocusRect(TCanvas* Canvas, const TRect& Rect);
  virtual bool GetFieldMapText(const String& StoreValue, String& DisplayText);
  virtual Integer GetButtonWidth() { return 0; }
  virtual Integer GetButtonLeft() { return ClientWidth() - 1; }

  void DoValidationError(const String& Msg) override;
  void StartFieldEdit() override;

  bool IsDateEdit();
  bool IsTimeEdit();
  bool IsDateTimeEdit();
  bool isTransparentEffective();
  void SetEditModified(bool Value);
  bool IsAllSelected();
  TAlignment GetEffectiveAlignment();
  // The link's UpdateRecord; on an error the text is selected, the edit
  // takes the focus, Modified is restored and the error travels on.
  void UpdateRecord();
  void InitText(const String& Value);
  // FFocused follows CM_ENTER and CM_EXIT; the field is shown again.
  void SetFocused(bool Value);
  void ResetMaxLengthFromField();
  // A blank typed into an empty or complete-so-far date, time or date-time
  // edit adds the next part of the current date or time (the locale's
  // order, separators and AM/PM, read now); True when it took the blank.
  bool AutoFillDateTimePart(Char& Key);

  TqxDBPicture* GetPicture();
  void SetPicture(TqxDBPicture* Value);
  bool IsPictureStored();

  // Actions aimed at the edit itself first; the rest (data-set actions)
  // are offered to the data link, so they act on the bound data set.
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;

  // ---- Public properties ----
  Integer EpochYear() const { return FEpochYear; }
  void SetEpochYear(Integer Value) { FEpochYear = Value; }
  TFieldDataLink* DataLink() const { return FDataLink; }
  TField* Field() const;
  String DataField() const;
  void SetDataField(const String& Value);
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  bool AutoFillDate() const { return FAutoFillDate; }
  void SetAutoFillDate(bool Value) { FAutoFillDate = Value; }
  TqxEditDataType UnboundDataType() const { return FDataType; }
  void SetUnboundDataType(TqxEditDataType Value) { FDataType = Value; }
  TAlignment UnboundAlignment() const { return FUnboundAlignment; }
  void SetUnboundAlignment(TAlignment Value) { FUnboundAlignment = Value; }
  double UnboundValue();
  void SetUnboundValue(double Value);
  TqxEditAlignment EditAlignment() const { return FEditAlignment; }
  void SetEditAlignment(TqxEditAlignment Value) { FEditAlignment = Value; }
  const String& DisplayFormat() const { return FDisplayFormat; }
  bool DisableThemes() const { return FDisableThemes; }
  void SetDisableThemes(bool Value) { FDisableThemes = Value; }
  // The edit's own, fired by DoMouseEnter/DoMouseLeave (not the control's).
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  String StartValue;

 protected:
  TFieldDataLink* FDataLink;
  TControlCanvas* FCanvas = nullptr;
  TAlignment FAlignment = TAlignment::taLeftJustify;
  TAlignment FUnboundAlignment = TAlignment::taLeftJustify;
  bool FAutoFillDate = true;
  TqxEditDataType FDataType = TqxEditDataType::qxDefault;
  Integer FEpochYear = 0;
  TqxEditAlignment FEditAlignment = TqxEditAlignment::eaLeftAlignEditing;
  String FDisplayFormat;
  bool FDisableThemes = false;
  bool FMouseInControl = false;
  bool FFocused = false;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DoEnter() override;
  bool EditCanModify() override;
  void Reset() override;
  void Change() override;
  // Starts the field's edit, filters by field type, and handles Tab,
  // Enter, Escape and the editing keys.
  void KeyPress(Char& Key) override;
  // Inside a grid, navigation keys go to the grid (the table in the
  // source); then the masked edit's keys, and Delete or Shift+Insert start
  // the field's edit (or are refused on a forbidden edit).
  void KeyDown(Word& Key, TShiftState Shift) override;
  // WS_BORDER off under a frame, the one-line rules, WS_EX_RIGHT for
  // right-aligned editing or right-to-left reading, WS_EX_TRANSPARENT for
  // a transparent edit asked to be created so.
  void CreateParams(TCreateParams& Params) override;
  // A transparent edit lets its parent paint beneath it.
  void CreateWnd() override;

 private:
  // The edit's bounds, less the button, hold one text line of its font.
  bool BoundsHoldOneLine();
  bool IsInFocusedGrid();
  TControlCanvas* EditCanvas();
  // The edit paints itself while the window's own painting cannot show
  // its alignment, frame, highlight or field (unfocused, a list, in a
  // focused grid, or painted as a copy); otherwise the window paints and
  // the frame goes on top.
  void WMPaint(TMessage& Message);
  void PaintOwn(TMessage& Message);
  // GivenDC: the DC the message brought (nil when the edit began the paint).
  void PaintSelf(TCanvas* Canvas, HDC GivenDC, Integer CopyHeight);
  String PaintedText(bool Copy);
  TColor GridFontColor();
  void WMNCPaint(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void WMSetFont(TMessage& Message);
  void WMPaste(TMessage& Message);
  void WMCut(TMessage& Message);
  void WMClear(TMessage& Message);
  void EditingChange(TObject* Sender);
  void CMGetDataLink(TMessage& Message);
  // Tab (with goTabs) and Enter inside a grid go to the grid; Enter and
  // Escape of a multi-line window are offered to the parent first.
  void CNKeyDown(TWMKey& Message);
  // The caret stays hidden while the text cannot be edited.
  void WMSetFocus(TMessage& Message);
  // A transparent edit takes the focus before it scrolls.
  void WMVScroll(TMessage& Message);
  void CMEnter(TCMEnter& Message);
  void CMExit(TCMExit& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  // Stores the text in a bound field (steps after the validation).
  void StoreText();
};

class TqxDBEdit : public TqxDBCustomEdit {
  DECLARE_CLASS(TqxDBEdit, TqxDBCustomEdit)
 public:
  explicit TqxDBEdit(TComponent* AOwner) : TqxDBCustomEdit(AOwner) {}
};
