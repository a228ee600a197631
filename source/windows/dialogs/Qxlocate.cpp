#include "source/windows/dialogs/Qxlocate.h"

#include <cmath>

#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/graphics/RichText.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxScanners.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

using MT = TqxLocateMatchType;

bool IsMemo(TField* Field) {
  const TFieldType t = Field->DataType();
  return t == TFieldType::ftMemo || t == TFieldType::ftWideMemo || t == TFieldType::ftFmtMemo;
}

bool IsFloat(TField* Field) {
  const TFieldType t = Field->DataType();
  return t == TFieldType::ftFloat || t == TFieldType::ftCurrency || t == TFieldType::ftBCD ||
         t == TFieldType::ftFMTBcd;
}

bool ParseNumber(const String& Text, double& Value) {
  if (Text.empty() || !qxIsFloatText(Text)) return false;
  try {
    Value = StrToFloat(Text);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

// A memo's text as the search compares it: rich text as its plain text,
// the text a rich edit loaded with it shows. Rich text is read by the RTF
// reader's plain-text mode, straight from the characters; anything else a
// rich edit would load (a text marked rich that is not RTF, or one behind a
// byte-order mark) goes through one hidden rich edit kept for the whole
// search, which needs no window, so it has no owner and goes with the
// reader.
class TMemoReader {
 public:
  TMemoReader() = default;
  ~TMemoReader() {
    delete RichEdit_;
    delete Stream_;
  }
  TMemoReader(const TMemoReader&) = delete;
  // Whether the memo holds rich text, as qxIsRichTextField with content
  // inspection answers: a memo is a text blob, so its content is judged by
  // the text already read rather than read again.
  static bool HoldsRichText(TField* Field, StringView Text) {
    if (Text.substr(0, 5) == u"{\\rtf" && DynCast<TBlobField>(Field) && Field->DataSet()) return true;
    return qxIsRichTextField(Field, false);
  }
  TMemoReader& operator=(const TMemoReader&) = delete;
  String Text(TField* Field) {
    String text = Field->AsString();
    if (!HoldsRichText(Field, text)) return text;
    const StringView rich = StringView(text).substr(0, text.find(Char(0)));  // up to a terminating zero
    if (gdi::rich::IsRtf(rich)) return gdi::rich::RtfPlainText(rich);
    qxRtfToPlainText(nullptr, text, RichEdit_, Stream_);
    return text;
  }

 private:
  TCustomRichEdit* RichEdit_ = nullptr;
  TStringStream* Stream_ = nullptr;
};

// One search: the field, the working text and the per-record test.
struct TSearch {
  TField* Field;
  String Text;  // upper-cased when not case-sensitive; a memo's searched whole
  MT Match;
  bool CaseSensitive;
  bool Memo;
  bool NumericExact;
  bool HaveNumber = false;
  double Number = 0;
  TMemoReader* Reader = nullptr;

  bool Matches() const {
    if (Memo) {
      if (Text.empty()) return false;
      return qxLocateMatch(Reader->Text(Field), Text, Match, CaseSensitive);
    }
    if (NumericExact) {
      if (!HaveNumber || Field->IsNull()) return false;
      return Field->AsFloat() == Number;
    }
    return qxLocateMatch(Field->AsString(), Text, Match, CaseSensitive);
  }
};

// The library table's index paths. Answers True when they decided; Result
// is then the answer. Continue is set when the scan must test only the
// next record.
bool IndexShortcut(bool FromBeginning, TDataSet* DataSet, const TSearch& S, bool& Result, bool& Continue) {
  if (!qxIsKindOfNamed(DataSet, u"TqxTable") || S.Memo || qxIsQueryTable(DataSet)) return false;
  TIndexDefs* defs = nullptr;
  if (!qxGetIndexDefs(DataSet, defs) || !defs) return false;
  defs->Update();
  const Integer count = qxActiveIndexFieldCount(DataSet);
  const String first = qxGetFirstIndexField(DataSet);
  String current = S.Field->AsString();
  if (!S.CaseSensitive) current = AnsiUpperCase(current);
  TIndexDef* def = defs->FindDef(qxGetIndexName(DataSet));
  if (!def || !DataSet->FindField(qxStrBeforeChar(def->Fields() + u";", u';'))) return false;
  if (!SameText(first, S.Field->FieldName()) || count < 1) return false;
  const bool stringField = DynCast<TStringField>(S.Field) != nullptr;
  const bool caseAgrees = qxActiveIndexCaseSensitive(DataSet) == S.CaseSensitive;
  Variant answer;
  if (S.Match == MT::mtExactMatch && (FromBeginning || current != S.Text) && !DynCast<TBooleanField>(S.Field) &&
      (!stringField || caseAgrees)) {
    qxGetVariableWithParams2(DataSet, u"FindKey", {Variant(S.Text)}, {}, answer);
    Result = !answer.IsNull() && answer.AsBoolean();
    return true;
  }
  if (S.Match == MT::mtPartialMatchStart && stringField && caseAgrees) {
    if (!FromBeginning && qxLocateMatch(S.Field->AsString(), S.Text, S.Match, S.CaseSensitive)) {
      Continue = true;
      return false;
    }
    if (!FromBeginning && S.Text < current) {
      Result = false;
      return true;
    }
    qxGetVariableWithParams2(DataSet, u"FindNearest", {Variant(S.Text)}, {}, answer);
    Result = S.Matches();
    return true;
  }
  return false;
}

bool UsesLocate(TDataSet* DataSet, const TSearch& S, bool UseLocateMethod) {
  if (S.Match != MT::mtExactMatch && S.Match != MT::mtPartialMatchStart) return false;
  if (S.Field->FieldKind() == TFieldKind::fkCalculated || S.Field->FieldKind() == TFieldKind::fkLookup) return false;
  return UseLocateMethod || (qxGlobalIntl && qxGlobalIntl->ADO()->UseLocateWhenFindingValue() &&
                             qxIsKindOfNamed(DataSet, u"TCustomADODataSet"));
}

// Takes the data set back to the record the scan started on, whatever way
// the scan ends, unless it found its record.
class TBackToStart {
 public:
  explicit TBackToStart(TDataSet* DataSet) : ds_(DataSet), start_(DataSet->GetBookmark()) {}
  ~TBackToStart() {
    if (found_) return;
    try {
      if (!start_.Empty() && ds_->BookmarkValid(start_)) ds_->GotoBookmark(start_);
    } catch (const Exception&) {
      // The start record may be gone: staying elsewhere is all that is left.
    }
  }
  TBackToStart(const TBackToStart&) = delete;
  TBackToStart& operator=(const TBackToStart&) = delete;
  void Found() { found_ = true; }

 private:
  TDataSet* ds_;
  TBookmark start_;
  bool found_ = false;
};

}  // namespace

bool qxLocateMatch(const String& FieldText, const String& SearchText, TqxLocateMatchType MatchType,
                   bool CaseSensitive) {
  const String text = CaseSensitive ? FieldText : AnsiUpperCase(FieldText);
  switch (MatchType) {
    case MT::mtExactMatch:
      return text == SearchText;
    case MT::mtPartialMatchStart:
      return !SearchText.empty() && text.compare(0, SearchText.size(), SearchText) == 0 &&
             text.size() >= SearchText.size();
    case MT::mtPartialMatchAny:
      return !SearchText.empty() && text.find(SearchText) != String::npos;
  }
  return false;
}

bool qxLocateValue(bool FromBeginning, TDataSet* DataSet, const String& FieldName, const String& SearchValue,
                   TqxLocateMatchType MatchType, bool CaseSensitive, bool UseLocateMethod) {
  DataSet->CheckBrowseMode();
  TField* field = DataSet->FindField(FieldName);
  if (!field) {
    MessageDlg(u"Field " + FieldName + u" not found.", mtWarning, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  DataSet->UpdateCursorPos();
  const String text = CaseSensitive ? SearchValue : AnsiUpperCase(SearchValue);
  TSearch s{field, text, MatchType, CaseSensitive, IsMemo(field),
            MatchType == MT::mtExactMatch && IsFloat(field) && !SearchValue.empty()};
  TMemoReader reader;
  s.Reader = &reader;
  if (s.NumericExact) s.HaveNumber = ParseNumber(SearchValue, s.Number);

  bool result = false, nextOnly = false;
  if (IndexShortcut(FromBeginning, DataSet, s, result, nextOnly)) return result;

  // Left in reverse: the controls come back, then the cursor, then the
  // start record when nothing was found.
  TBackToStart back(DataSet);
  if (FromBeginning) DataSet->First();
  TBusyCursor busy(crDefault);
  bool found = FromBeginning && !DataSet->Eof() && s.Matches();
  const bool disable =
      !found && (s.Memo || field->FieldKind() == TFieldKind::fkCalculated ||
                 field->FieldKind() == TFieldKind::fkLookup || !qxIsKindOfNamed(DataSet, u"TBDEDataSet"));
  TControlsOff off(disable ? DataSet : nullptr);
  if (!found) {
    if (!s.Memo && FromBeginning && UsesLocate(DataSet, s, UseLocateMethod)) {
      TLocateOptions options;
      if (!CaseSensitive) options += TLocateOption::loCaseInsensitive;
      if (MatchType == MT::mtPartialMatchStart) options += TLocateOption::loPartialKey;
      found = DataSet->Locate(FieldName, Variant(SearchValue), options);
    } else {
      for (;;) {
        DataSet->Next();
        if (DataSet->Eof()) break;
        if (s.Matches()) {
          found = true;
          break;
        }
        if (nextOnly) break;
      }
    }
  }
  if (found) {
    back.Found();
    DataSet->UpdateCursorPos();
    DataSet->Resync({TResyncModeItem::rmExact, TResyncModeItem::rmCenter});
  }
  return found;
}
