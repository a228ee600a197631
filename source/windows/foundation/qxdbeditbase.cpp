// The edits' base and binding: the masked edit's validation layer, the
// data-aware edit's link to its field, reading and writing the field.
#include <cmath>

#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/ui/Controls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxPict.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxRegexBinding.h"
#include "source/windows/foundation/QxScanners.h"
#include "source/windows/foundation/qxdbedit.h"

IMPLEMENT_ENUM_INFO(TqxEditDataType, u"qxDefault", u"qxEdtDate", u"qxEdtTime", u"qxEdtDateTime")
IMPLEMENT_ENUM_INFO(TqxEditAlignment, u"eaLeftAlignEditing", u"eaRightAlignEditing")

IMPLEMENT_CLASS(TqxCustomMaskEdit, TCustomMaskEdit)

static void PublishDBEdit(TClassInfo& ci) {
  using M = TqxCustomMaskEdit;
  using D = TqxDBCustomEdit;
  // The builder registers on TqxDBEdit, with getters taken from the two bases, so only the leaf
  // class publishes these members.
  TClassBuilder<TqxDBEdit> b(ci);
  b.Property(u"Controller", &M::Controller, &M::SetController);
  b.Property(u"DisableThemes", &D::DisableThemes, &D::SetDisableThemes).Default(false);
  b.Property(u"AutoFillDate", &D::AutoFillDate, &D::SetAutoFillDate).Default(true);
  // The default matches the constructor's SetAutoSize(true).
  b.Property(u"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(true);
  b.Property(u"BevelEdges", &TWinControl::BevelEdges, &TWinControl::SetBevelEdges)
      .Default(TBevelEdges{TBevelEdge::beLeft, TBevelEdge::beTop, TBevelEdge::beRight, TBevelEdge::beBottom});
  b.Property(u"BevelInner", &TWinControl::BevelInner, &TWinControl::SetBevelInner).Default(TBevelCut::bvRaised);
  b.Property(u"BevelKind", &TWinControl::BevelKind, &TWinControl::SetBevelKind).Default(TBevelKind::bkNone);
  b.Property(u"BevelOuter", &TWinControl::BevelOuter, &TWinControl::SetBevelOuter).Default(TBevelCut::bvLowered);
  b.Property(u"BevelWidth", &TWinControl::BevelWidth, &TWinControl::SetBevelWidth).Default(1);
  b.Property(u"DataField", &D::DataField, &D::SetDataField);
  b.Property(u"DataSource", &D::DataSource, &D::SetDataSource);
  b.Property(u"EditAlignment", &D::EditAlignment, &D::SetEditAlignment)
      .Default(TqxEditAlignment::eaLeftAlignEditing);
  b.Property(u"Frame", &M::Frame, &M::SetFrame);
  // Whether Picture is streamed is decided by IsPictureStored, so a data-set sourced picture with
  // an entry mask is written with the form.
  b.Property(u"Picture", &D::GetPicture, &D::SetPicture).Stored(&D::IsPictureStored);
  b.Property(u"RegexMask", &M::RegexMask, &M::SetRegexMask);
  b.Property(u"ReadOnly", &D::ReadOnly, &D::SetReadOnly).Default(false);
  b.Property(u"MaskStoreLiteralTemplate", &M::MaskStoreLiteralTemplate, &M::SetMaskStoreLiteralTemplate)
      .Default(false);
  b.Property(u"ShowVertScrollBar", &M::ShowVertScrollBar, &M::SetShowVertScrollBar).Default(false);
  b.Property(u"UnboundDataType", &D::UnboundDataType, &D::SetUnboundDataType).Default(TqxEditDataType::qxDefault);
  b.Property(u"UnboundAlignment", &D::UnboundAlignment, &D::SetUnboundAlignment)
      .Default(TAlignment::taLeftJustify);
  // The default true matches the data-aware constructor, which sets FUsePictureMask although the
  // base field starts false.
  b.Property(u"UsePictureMask", &M::UsePictureMask, &M::SetUsePictureMask).Default(true);
  b.Property(u"WantReturns", &M::WantReturns, &M::SetWantReturns);
  b.Property(u"WordWrap", &M::WordWrap, &M::SetWordWrap);
  b.Event(u"OnCheckValue", &M::OnCheckValue);
  b.Event(u"OnMouseEnter", &D::OnMouseEnter);
  b.Event(u"OnMouseLeave", &D::OnMouseLeave);
}
IMPLEMENT_CLASS(TqxDBCustomEdit, TqxCustomMaskEdit)
IMPLEMENT_CLASS_WITH(TqxDBEdit, TqxDBCustomEdit, PublishDBEdit)

namespace {

using DS = TDataSetState;
using TqxInvalidValueHandler = TEvent<void(TDataSet* DataSet, TField* Field)>;

// A null source is in no state; otherwise this is true when the current state equals any listed
// one.
bool InState(TDataSource* Source, std::initializer_list<DS> States) {
  if (!Source) return false;
  for (DS s : States)
    if (Source->State() == s) return true;
  return false;
}

bool IsDesigning(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }
bool IsLoading(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csLoading); }

// Only ftString and ftWideString count, so the MaxLength rules below touch no other field type.
bool IsTextFieldType(TFieldType T) { return T == TFieldType::ftString || T == TFieldType::ftWideString; }

}  // namespace

// ---- TqxCustomMaskEdit --------------------------------------------------------------------

TqxCustomMaskEdit::TqxCustomMaskEdit(TComponent* AOwner)
    : TCustomMaskEdit(AOwner),
      FqxPicture(new TqxDBPicture(this)),
      FRegexMask(new TqxRegexMask(this)),
      FFrame(new TqxEditFrame(this)) {}

// The edit owns these three objects; the controller and the related components are only referred
// to.
TqxCustomMaskEdit::~TqxCustomMaskEdit() {
  delete FqxPicture;
  delete FRegexMask;
  delete FFrame;
}

void TqxCustomMaskEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomMaskEdit::Notification(AComponent, Operation);
  // The controller asked for a free notification in qxSetController, so this clears the pointer
  // before it dangles.
  if (Operation == TOperation::opRemove && AComponent == FController) FController = nullptr;
}

void TqxCustomMaskEdit::SetController(TqxController* Value) {
  if (Value == FController) return;
  qxSetController(FController, Value, this);
  // Clearing the controller keeps the frame it last copied; only a new controller's frame is
  // taken.
  if (!Value) return;
  FFrame->Assign(Value->Frame());
  // The window is rebuilt only if it exists, so the copied frame takes effect on it.
  if (HandleAllocated()) RecreateWnd();
}

// The window is rebuilt even when the value does not change.
void TqxCustomMaskEdit::SetWordWrap(bool Value) {
  FWordWrap = Value;
  RecreateWnd();
}

void TqxCustomMaskEdit::SetShowVertScrollBar(bool Value) {
  if (FShowVertScrollBar == Value) return;
  FShowVertScrollBar = Value;
  RecreateWnd();
}

void TqxCustomMaskEdit::DoCheckValue(bool Valid) {
  if (OnCheckValue) OnCheckValue(this, Valid);
}

void TqxCustomMaskEdit::DoValidationError(const String& Msg) {
  // Without qxGlobalIntl nothing is reported or raised.
  if (qxGlobalIntl) qxGlobalIntl->ValidationErrorUsingMask(this, nullptr, Msg);
}

void TqxCustomMaskEdit::ApplyValidationColors(bool Valid) {
  // No colouring at design time or without qxGlobalIntl, and then nothing is saved either.
  if (IsDesigning(this) || !qxGlobalIntl) return;
  TqxValidationFeedback* e = qxGlobalIntl->ValidationFeedback();
  // The first failure saves the colour, later ones keep it saved, the
  // first success puts it back.
  auto apply = [&](TColor Error, TColor& Saved, TColor Current, auto Set) {
    // A feedback colour of clNone leaves that colour alone entirely, so fore and back colours are
    // handled independently.
    if (Error == clNone) return;
    // Example: error fore colour red, font black. The first failure saves black and sets red; a
    // second failure finds black saved and does nothing; the next success sets black and forgets
    // it. A success with nothing saved changes nothing.
    if (Valid && Saved != clNone) {
      Set(Saved);
      Saved = clNone;
    } else if (!Valid && Saved == clNone) {
      Saved = Current;
      Set(Error);
    }
  };
  // The current colour is read before the call, so it is saved only on the first failure.
  apply(e->ErrorForeColor(), OrigForeColor, Font()->Color(), [this](TColor c) { Font()->SetColor(c); });
  apply(e->ErrorBackColor(), OrigBackColor, Color(), [this](TColor c) { SetColor(c); });
}

void qxResetValidationColors(TColor ForeColor, TColor BackColor, TColor& OrigForeColor, TColor& OrigBackColor,
                             const std::function<void(TColor)>& SetFontColor,
                             const std::function<void(TColor)>& SetColor) {
  if (ForeColor == clNone) {
    if (OrigForeColor != clNone) SetFontColor(OrigForeColor);
    if (OrigBackColor != clNone) SetColor(OrigBackColor);
  } else {
    SetFontColor(ForeColor);
    SetColor(BackColor);
  }
  OrigForeColor = clNone;
  OrigBackColor = clNone;
}

void TqxCustomMaskEdit::ResetValidationColors(TColor ForeColor, TColor BackColor) {
  qxResetValidationColors(ForeColor, BackColor, OrigForeColor, OrigBackColor,
                          [this](TColor c) { Font()->SetColor(c); }, [this](TColor c) { SetColor(c); });
}

void TqxCustomMaskEdit::DoRefreshValidationDisplay(bool Valid) {
  DoCheckValue(Valid);
  ApplyValidationColors(Valid);
}

void TqxCustomMaskEdit::DoRefreshValidationDisplay(const String& Text) {
  String text = Text.empty() ? this->Text() : Text;
  // An empty text always counts as valid. Otherwise the picture must pass and, when an expression
  // is set, the text must match it; qxRegexMatch receives the negated CaseSensitive flag.
  bool valid = text.empty() ||
               (IsValidPictureValue(text) &&
                (FRegexMask->Mask().empty() || qxRegexMatch(FRegexMask->Mask(), !FRegexMask->CaseSensitive(), text)));
  // The result goes both to OnCheckValue and to the colours.
  DoRefreshValidationDisplay(valid);
}

// IsValidPictureValue below checks the picture's mask whether UsePictureMask is set or not; only
// this query honours it.
bool TqxCustomMaskEdit::HasPictureMask() { return FUsePictureMask && !FqxPicture->PictureMask().empty(); }

bool TqxCustomMaskEdit::IsValidPictureValue(const String& Text) {
  String mask = FqxPicture->PictureMask();
  // No text or no mask passes.
  if (Text.empty() || mask.empty()) return true;
  TqxPictureValidator validator(mask, FqxPicture->AutoFill());
  // The validator works on a copy without auto-fill, so checking never changes the text.
  String copy = Text;
  // Only a complete match passes; a text that is right so far but unfinished counts as invalid.
  return validator.Picture(copy, false) == prComplete;
}

bool TqxCustomMaskEdit::IsValidRegexValue(const String& Text) {
  return qxRegexMatch(FRegexMask->Mask(), !FRegexMask->CaseSensitive(), Text);
}

bool TqxCustomMaskEdit::IsValidPictureMask() {
  TqxPictureValidator validator(FqxPicture->PictureMask(), FqxPicture->AutoFill());
  // Tests only the mask's syntax, not any text.
  return !validator.isSyntaxError();
}

bool TqxCustomMaskEdit::IsValidRegexMask(const String& Mask) { return qxRegexSyntaxValid(Mask); }

void TqxCustomMaskEdit::ApplyMask() {
  TqxPictureValidator validator(FqxPicture->PictureMask(), FqxPicture->AutoFill());
  String text = Text();
  // Auto-fill follows the picture's flag, and the text is put back whether the match succeeded or
  // not.
  validator.Picture(text, FqxPicture->AutoFill());
  SetText(text);
}

bool TqxCustomMaskEdit::JustHaveLiteralTemplate() {
  // A picture mask, no platform edit mask, or a template that is stored on purpose means the text
  // is never just its template.
  if (FMaskStoreLiteralTemplate || HasPictureMask() || EditMask().empty()) return false;
  String stripped = StripMaskLiterals(EditMask(), Text());
  while (!stripped.empty() && stripped.back() == u' ') stripped.pop_back();
  return stripped.empty();
}

String StripMaskLiterals(const TEditMask& EditMask, const String& Text) {
  String text = Text;
  Char blank = MaskGetMaskBlank(EditMask);
  bool reverse = false;
  // pos only advances over mask characters; an erased literal leaves pos where it was, since the
  // next character slides into place.
  size_t pos = 0;  // the walk's place in the text
  for (size_t i = 0; i < EditMask.size(); ++i) {
    Char c = EditMask[i];
    // The walk stops at the field separator, so the mask's later sections are never read as
    // literals.
    if (c == MaskFieldSeparator) break;
    if (c == mDirReverse) {
      reverse = true;
    } else if (c == mDirUpperCase || c == mDirLowerCase) {
      // a directive takes no place
    } else if (c == mDirLiteral) {
      // The escaped character is skipped in the mask and its copy removed from the text, as any
      // literal is.
      ++i;  // the escaped character is a literal
      // A text shorter than the mask leaves nothing to erase, and the walk goes on harmlessly.
      if (pos < text.size()) text.erase(pos, 1);
    } else if (c == mMskAlpha || c == mMskAlphaOpt || c == mMskAlphaNum || c == mMskAlphaNumOpt || c == mMskAscii ||
               c == mMskAsciiOpt || c == mMskNumeric || c == mMskNumericOpt || c == mMskNumSymOpt) {
      // A mask character keeps its place in the text.
      ++pos;
    } else if (pos < text.size()) {
      text.erase(pos, 1);  // a literal or the locale's separators
    }
  }
  if (reverse) {
    size_t first = text.find_first_not_of(blank);
    // Under "!" the text is trimmed of blanks on the left; an all-blank text becomes empty either
    // way.
    text.erase(0, first == String::npos ? text.size() : first);
  } else {
    size_t last = text.find_last_not_of(blank);
    text.erase(last == String::npos ? 0 : last + 1);
  }
  // Remaining blanks inside the text become spaces, so callers can treat unfilled places as
  // spaces.
  if (blank != u' ')
    for (Char& ch : text)
      if (ch == blank) ch = u' ';
  return text;
}

// ---- TqxDBCustomEdit: construction and binding ------------------------------------------

TqxDBCustomEdit::TqxDBCustomEdit(TComponent* AOwner) : TqxCustomMaskEdit(AOwner), FDataLink(new TFieldDataLink()) {
  // The window stays read-only until the link edits or, unbound, until the
  // edit is unlocked.
  TCustomEdit::SetReadOnly(true);
  SetAutoSize(true);
  // csReplicatable lets the edit be painted as a copy, which PaintSelf's CopyHeight serves.
  SetControlStyle(ControlStyle() + TControlStyleItem::csReplicatable);
  FDataLink->SetControl(this);
  // The three link events route the data set's changes to DataChange, edit-state changes to
  // EditingChange and the update of the record to WriteFieldData.
  FDataLink->OnDataChange = TNotifyEvent(this, &TqxDBCustomEdit::DataChange);
  FDataLink->OnEditingChange = TNotifyEvent(this, &TqxDBCustomEdit::EditingChange);
  FDataLink->OnUpdateData = TNotifyEvent(this, &TqxDBCustomEdit::WriteFieldData);
  FUsePictureMask = true;
  FAutoFillDate = true;
  // Seven flags, all false but element 2; SetEditModified sets element 6 whenever it tells the
  // link of a change.
  Patch = VarArrayOf({false, false, true, false, false, false, false});
  FEpochYear = 0;
}

TqxDBCustomEdit::~TqxDBCustomEdit() {
  // The handler is cleared first, so deleting the link cannot call DataChange on an edit that is
  // being torn down.
  FDataLink->OnDataChange = TNotifyEvent();
  delete FDataLink;
  // Field() and DataSource() test FDataLink and answer null once it is gone; DataField() and
  // ReadOnly() do not test it.
  FDataLink = nullptr;
  if (FCanvas) FCanvas->Free();
}

TField* TqxDBCustomEdit::Field() const { return FDataLink ? FDataLink->Field() : nullptr; }
String TqxDBCustomEdit::DataField() const { return FDataLink->FieldName(); }
TDataSource* TqxDBCustomEdit::DataSource() const { return FDataLink ? FDataLink->DataSource() : nullptr; }
bool TqxDBCustomEdit::ReadOnly() const { return FDataLink->ReadOnly(); }

void TqxDBCustomEdit::SetDataSource(TDataSource* Value) {
  // A new, non-null source makes the window read-only until EditingChange sees the link edit;
  // clearing the source leaves the window's flag as it was.
  if (Value && Value != DataSource()) TCustomEdit::SetReadOnly(true);
  FDataLink->SetDataSource(Value);
  // The free notification lets Notification clear the source when it is freed.
  if (Value) Value->FreeNotification(this);
}

void TqxDBCustomEdit::SetDataField(const String& Value) {
  // This runs before the name changes, so it compares with the old field. Example: an old field
  // with CharLength 20 and MaxLength 20 resets MaxLength to 0, and DataChange then takes the new
  // field's CharLength.
  if (!IsDesigning(this)) ResetMaxLengthFromField();
  FDataLink->SetFieldName(Value);
}

void TqxDBCustomEdit::SetReadOnly(bool Value) {
  FDataLink->SetReadOnly(Value);
  // Unlocking always reaches the window; locking reaches it only while there is no data set, since
  // with one the window follows EditingChange. While loading, only the link's flag is set.
  if ((!Value || !FDataLink->DataSet()) && !IsLoading(this)) TCustomEdit::SetReadOnly(Value);
}

// MaxLength follows the declared characters (CharLength) of a text field,
// never its byte size: a UTF8 column reports three bytes per character.
void TqxDBCustomEdit::ResetMaxLengthFromField() {
  // A MaxLength of 0 or no data set leaves everything as it is.
  if (MaxLength() <= 0 || !FDataLink->DataSet()) return;
  TField* f = FDataLink->DataSet()->FindField(DataField());
  // Only a MaxLength equal to the field's CharLength is taken as derived and cleared; any other
  // value set by hand stays.
  if (f && IsTextFieldType(f->DataType()) && f->CharLength() == MaxLength()) SetMaxLength(0);
}

void TqxDBCustomEdit::Loaded() {
  TqxCustomMaskEdit::Loaded();
  ResetMaxLengthFromField();
  // An unbound edit that is not read-only unlocks the window here, which the constructor had
  // locked.
  if (!DataSource() && !ReadOnly()) SetReadOnly(false);
}

void TqxDBCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TqxCustomMaskEdit::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && FDataLink && AComponent == DataSource()) SetDataSource(nullptr);
}

// The window is writable exactly while the link edits.
void TqxDBCustomEdit::EditingChange(TObject*) { TCustomEdit::SetReadOnly(!FDataLink->Editing()); }

// The link's pointer travels back in the message's result.
void TqxDBCustomEdit::CMGetDataLink(TMessage& Message) { Message.Result = reinterpret_cast<LRESULT>(FDataLink); }

bool TqxDBCustomEdit::ExecuteAction(TBasicAction* Action) {
  // The edit's own handling is tried first; the link sees only actions the edit did not take.
  return TqxCustomMaskEdit::ExecuteAction(Action) || FDataLink->ExecuteAction(Action);
}

bool TqxDBCustomEdit::UpdateAction(TBasicAction* Action) {
  return TqxCustomMaskEdit::UpdateAction(Action) || FDataLink->UpdateAction(Action);
}

// ---- Kinds and queries ------------------------------------------------------------------

bool TqxDBCustomEdit::IsDateEdit() {
  // With a field, its class decides, but UnboundDataType still counts, so either one makes it a
  // date edit.
  return DynCast<TDateField>(Field()) || FDataType == TqxEditDataType::qxEdtDate;
}
bool TqxDBCustomEdit::IsTimeEdit() {
  return DynCast<TTimeField>(Field()) || FDataType == TqxEditDataType::qxEdtTime;
}
bool TqxDBCustomEdit::IsDateTimeEdit() {
  return DynCast<TDateTimeField>(Field()) || FDataType == TqxEditDataType::qxEdtDateTime;
}

bool TqxDBCustomEdit::UseThemedButtonHotTrack() {
  // Hot-tracking is themed only for a combo (tested by class name) that cannot be typed into and
  // has no frame of its own.
  return qxThemesActive(this) && qxIsVistaOrLater() && qxIsKindOfNamed(this, u"TqxDBCustomCombo") &&
         !IsTextEditable() && !FFrame->Enabled();
}

String TqxDBCustomEdit::GetEffectiveDisplayFormat() {
  // The edit's own format comes first, then a numeric field's; other fields answer an empty
  // format.
  if (!FDisplayFormat.empty()) return FDisplayFormat;
  if (auto* n = DynCast<TNumericField>(Field())) return n->DisplayFormat();
  return String();
}

bool TqxDBCustomEdit::IsEditForbidden() {
  TDataSource* source = DataSource();
  // A source without AutoEdit forbids editing unless its data set is already in edit or insert
  // state; otherwise editing is forbidden only for a bound field with a read-only link.
  if (source && !source->AutoEdit() && !InState(source, {DS::dsEdit, DS::dsInsert})) return true;
  return source && Field() && ReadOnly();
}

bool TqxDBCustomEdit::IsMemoField() {
  auto* blob = DynCast<TBlobField>(Field());
  if (!blob) return false;
  TFieldType t = blob->DataType();
  // Only these blob types are treated as memo text; other blobs go the normal way.
  return t == TFieldType::ftMemo || t == TFieldType::ftOraBlob || t == TFieldType::ftOraClob ||
         t == TFieldType::ftWideMemo;
}

void TqxDBCustomEdit::GetEditClientRect(TRect& Rect) {
  Rect = ClientRect();
  Integer width = GetButtonWidth();
  // No button, or a hidden one, leaves the whole client rectangle.
  if (width <= 0 || !GetShowButton()) return;
  // A frame adds one pixel to the button. Example: width 17 with a frame takes 18 from the right
  // edge, or from the left when reading right to left.
  if (FFrame->Enabled()) ++width;
  if (UseRightToLeftReading())
    Rect.Left += width;
  else
    Rect.Right -= width;
}

void TqxDBCustomEdit::PaintText(TCanvas* Canvas, const TRect& Rect, Integer Left, Integer Top, const String& Text,
                                bool) {
  // NoFill is not used by this base painting.
  Canvas->TextRect(Rect, Left, Top, Text);
}

void TqxDBCustomEdit::DrawFrame(TCanvas* Canvas) { qxDrawEditFrame(this, FFrame, Canvas, FFocused); }

void TqxDBCustomEdit::DrawFocusRect(TCanvas* Canvas, const TRect& Rect) { Canvas->DrawFocusRect(Rect); }

// The base edit maps no stored values, so callers use the field's text.
bool TqxDBCustomEdit::GetFieldMapText(const String&, String&) { return false; }

bool TqxDBCustomEdit::isTransparentEffective() {
  // At design time an edit is never transparent, so it paints normally in the designer.
  return FFrame->Transparent() && FFrame->IsFrameEffective() && !qxIsDesigning(this);
}

bool TqxDBCustomEdit::IsAllSelected() {
  // An empty text with no selection also counts as all selected.
  return SelStart() == 0 && SelLength() == static_cast<Integer>(Text().size());
}

TAlignment TqxDBCustomEdit::GetEffectiveAlignment() {
  // Inside an inspector the text is always left-aligned.
  if (qxParentIsInspector(this)) return TAlignment::taLeftJustify;
  return Field() ? FAlignment : FUnboundAlignment;
}

void TqxDBCustomEdit::InitText(const String& Value) {
  SetText(Value);
  // The text counts as modified, so the next update stores it.
  SetEditModified(true);
}

double TqxDBCustomEdit::UnboundValue() {
  String format = GetEffectiveDisplayFormat();
  // A bound edit, no format, or a text that does not parse all answer 0.
  if (Field() || format.empty()) return 0;
  Extended value = 0;
  return qxTryDisplayTextToFloat(Text(), value, format) ? static_cast<double>(value) : 0;
}

void TqxDBCustomEdit::SetUnboundValue(double Value) {
  String format = GetEffectiveDisplayFormat();
  // Only an unbound edit with a display format takes a value.
  if (Field() || format.empty()) return;
  SetText(FormatFloat(format, Value));
}

// ---- Reading the field and edit-state bookkeeping ----------------------------------------

void TqxDBCustomEdit::DataChange(TObject*) {
  TField* field = Field();
  if (!field) {
    FAlignment = TAlignment::taLeftJustify;
    SetEditMask(String());
    // Unbound at design time, the edit shows its own name.
    SetText(IsDesigning(this) ? Name() : String());
    return;
  }
  if (field->Alignment() != FAlignment) {
    SetText(String());
    FAlignment = field->Alignment();
  }
  // A picture mask keeps the platform edit mask off; otherwise the field's edit mask applies.
  if (!HasPictureMask()) SetEditMask(field->EditMask());
  // A text field sets MaxLength from its declared characters only while MaxLength is 0, so a
  // length set by hand stays.
  if (!IsDesigning(this) && IsTextFieldType(field->DataType()) && MaxLength() == 0)
    SetMaxLength(field->CharLength());
  bool memo = IsMemoField();
  // Editing text is shown only while focused and modifiable; memo fields always show the raw
  // string.
  if ((FFocused || memo) && FDataLink->CanModify()) {
    SetText(memo ? field->AsString() : field->Text());
    return;
  }
  SetText(memo ? field->AsString() : field->DisplayText());
}

void TqxDBCustomEdit::SetEditModified(bool Value) {
  TField* field = Field();
  // A read-only link or field refuses to mark the text modified; clearing the flag always passes.
  if (Value && field && (FDataLink->ReadOnly() || field->ReadOnly())) return;
  // Outside browse state the link is told of the change and Patch element 6 records it.
  if (Value && DataSource() && DataSource()->State() != DS::dsBrowse) {
    FDataLink->Modified();
    Patch.PutElement(6, true);
  }
  SetModified(Value);
}

void TqxDBCustomEdit::Change() {
  if (!IsLoading(this)) {
    // An edit with a link but no field marks every change as modified.
    if (FDataLink && !Field()) SetEditModified(true);
    if (SetModifiedInChangeEvent) SetModified(true);
    // A bound edit whose data set is editing or inserting marks the change, so the next update
    // stores it.
    if (Field() && InState(DataSource(), {DS::dsEdit, DS::dsInsert})) SetEditModified(true);
  }
  TqxCustomMaskEdit::Change();
}

void TqxDBCustomEdit::SetFocused(bool Value) {
  if (FFocused == Value) return;
  FFocused = Value;
  // Unfocused, a non-left alignment is painted by the edit itself, so a plain edit repaints when
  // its focus changes.
  if (GetEffectiveAlignment() != TAlignment::taLeftJustify && !IsMasked()) Invalidate();
  // The link's Reset calls DataChange, which shows the editing or display text to match FFocused;
  // an unbound edit gaining the focus records StartValue for Reset.
  if (Field())
    FDataLink->Reset();
  else if (Focused())
    StartValue = Text();
}

void TqxDBCustomEdit::Reset() {
  if (Field())
    FDataLink->Reset();
  else
    SetText(StartValue);
  // After restoring, the whole text is selected and counted unmodified, and the display is
  // refreshed from the edit's own text.
  SelectAll();
  SetEditModified(false);
  DoRefreshValidationDisplay(String());
}

bool TqxDBCustomEdit::EditCanModify() {
  TField* field = Field();
  if (!field) return true;
  // Edit is asked first, so the link tries to enter edit state even when a calculated or lookup
  // field is accepted below.
  bool editing = FDataLink->Edit();
  if (qxIsCalcOrLookupField(field) && !ReadOnly() && !field->ReadOnly() && field->DataSet() &&
      field->DataSet()->CanModify())
    return true;
  return editing;
}

void TqxDBCustomEdit::StartFieldEdit() {
  // Typing into a forbidden edit does not start an edit of the data set.
  if (!IsEditForbidden()) FDataLink->Edit();
}

void TqxDBCustomEdit::DoValidationError(const String& Msg) {
  if (qxGlobalIntl) qxGlobalIntl->ValidationErrorUsingMask(this, Field(), Msg);
}

// ---- Writing the field --------------------------------------------------------------------

void TqxDBCustomEdit::WriteFieldData(TObject*) {
  // While the window is read-only nothing is validated or stored.
  if (TCustomEdit::ReadOnly()) return;
  String text = Text();
  // A set regular expression is the only check; the picture and the platform mask are then
  // skipped.
  if (!FRegexMask->Mask().empty()) {
    // The expression's own ErrorMessage is passed, which may be empty.
    if (!qxRegexMatch(FRegexMask->Mask(), !FRegexMask->CaseSensitive(), text))
      DoValidationError(FRegexMask->ErrorMessage());
  } else if (!FqxPicture->PictureMask().empty()) {
    if (IsValidPictureValue(text)) {
      DoRefreshValidationDisplay(true);
    } else {
      DoRefreshValidationDisplay(false);
      TDataSet* dataSet = FDataLink->DataSet();
      TMethod handler = dataSet ? qxGetOnInvalidValue(dataSet) : TMethod();
      // A data-set handler replaces the error report; if it does not raise, the flow goes on to
      // store the text.
      if (handler.Assigned())
        TqxInvalidValueHandler::FromMethod(handler)(dataSet, Field());
      else
        DoValidationError(String());
    }
  } else if (!JustHaveLiteralTemplate()) {
    // The platform mask is validated only when the text is more than its literal template.
    ValidateEdit();
  }
  // An unmodified text is never written, even when valid.
  if (Modified()) StoreText();
}

void TqxDBCustomEdit::StoreText() {
  TField* field = Field();
  if (!field) return;
  String store;
  // GetStoreText is virtual, so a descendant can store a text other than the one shown.
  GetStoreText(store);
  if (IsMemoField()) {
    // A memo field is written even while the link is not editing.
    field->SetAsString(store);
    return;
  }
  // Apart from memos, only an editing link, or a calculated or lookup field, takes the text.
  if (!FDataLink->Editing() && !qxIsCalcOrLookupField(field)) return;
  if (store.empty()) {
    // An empty text goes to the field's SetText as it is.
    field->SetText(store);
    return;
  }
  if (DynCast<TDateTimeField>(field) && qxIsDateText(store)) {
    TDateTime date;
    // A date the scan accepts but the pivot refuses (29/2/00 with a pivot
    // of 1900) is told, not dropped in favour of the old value.
    if (!qxTryScanDateWithPivot(store, date, FEpochYear == 0 ? 1950 : FEpochYear)) {
      DoValidationError(String());
      return;
    }
    double whole;
    double time = std::modf(static_cast<double>(StrToDateTime(store)), &whole);
    // The date comes from the pivot scan and only the fraction from StrToDateTime; fabs keeps a
    // negative date's fraction as a positive time. Example: a time of 14:30 adds 0.6041….
    field->SetAsDateTime(static_cast<double>(date) + std::fabs(time));
    return;
  }
  if (JustHaveLiteralTemplate()) {
    // A text that is only its template clears the field rather than storing the template.
    field->Clear();
    return;
  }
  String format = GetEffectiveDisplayFormat();
  if (DynCast<TNumericField>(field) && !format.empty()) {
    Extended value = 0;
    // A display-formatted number that does not parse is told likewise.
    if (!qxTryDisplayTextToFloat(Text(), value, format)) {
      DoValidationError(String());
      return;
    }
    double v = static_cast<double>(value);
    if (DynCast<TFloatField>(field) || DynCast<TFMTBCDField>(field) || DynCast<TBCDField>(field)) {
      field->SetAsFloat(v);
      return;
    }
    // A whole number the field cannot hold is told as an unreadable one,
    // never cut to some other number.
    const double whole = std::nearbyint(v);
    const bool large = DynCast<TLargeintField>(field) != nullptr;
    const double limit = large ? 9223372036854775807.0 : 2147483647.0;
    if (!(whole >= -limit - 1 && whole < limit + 1)) {
      DoValidationError(String());
      return;
    }
    if (large)
      field->SetAsFloat(whole);
    else
      field->SetAsInteger(static_cast<Integer>(whole));
    return;
  }
  // Every other field parses the stored text itself.
  field->SetText(store);
}

// ---- The picture property -------------------------------------------------------------------

TqxDBPicture* TqxDBCustomEdit::GetPicture() {
  TDataSet* dataSet = FDataLink->DataSet();
  // A data-set sourced picture has its plain fields refreshed from the data set's entry, so
  // readers and the streaming system see the current mask; the "use" flag is ignored.
  if (FqxPicture->IsDatasetMask() && dataSet) {
    String mask;
    bool autoFill = true, use = true;
    qxGetPictureMask(dataSet, DataField(), true, mask, autoFill, use);
    FqxPicture->FPictureMask = mask;
    FqxPicture->FAutoFill = autoFill;
    // Invalid exit is never allowed for a data-set sourced picture.
    FqxPicture->FAllowInvalidExit = false;
  }
  return FqxPicture;
}

void TqxDBCustomEdit::SetPicture(TqxDBPicture* Value) {
  FqxPicture->Assign(Value);
  TField* field = Field();
  // With a picture mask, or without a field, the platform edit mask is cleared; otherwise the
  // field's edit mask comes back.
  SetEditMask(HasPictureMask() || !field ? String() : field->EditMask());
  // After the copy, a non-empty mask on a data-set sourced picture is written to the data set's
  // entry, mask and flag together, through the source's getters.
  if (Value && !Value->PictureMask().empty() && FqxPicture->IsDatasetMask()) {
    TDataSet* dataSet = FDataLink->DataSet();
    qxSetPictureMask(dataSet, DataField(), Value->PictureMask(), Value->AutoFill(), true, true, true, false);
    if (IsDesigning(this)) qxNotifyDesignerModified(this);
  }
}

bool TqxDBCustomEdit::IsPictureStored() {
  // A plain picture is always streamed; a data-set sourced one only when its entry has a mask. The
  // lookup here passes false where GetPicture passes true.
  if (!FqxPicture->IsDatasetMask()) return true;
  String mask;
  bool autoFill = true, use = true;
  qxGetPictureMask(FDataLink->DataSet(), DataField(), false, mask, autoFill, use);
  return !mask.empty();
}
