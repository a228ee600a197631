// The data module's business routines: number checks, rounding, bill
// numbers, name and right look-ups, parameter splitting and the local
// network address (see FrmSimpleDataMod.h for what each promises).
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/FrmSimpleDataMod.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/Params.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Dialogs.h"

namespace {

// The longest text a UTF8 column can hold.
constexpr std::size_t kMaxText = 8191;

bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }
bool IsCapital(Char c) { return c >= u'A' && c <= u'Z'; }
bool AllDigits(StringView s) { return std::all_of(s.begin(), s.end(), IsDigit); }

// A name that may go into a statement's text: a letter, then letters,
// digits or "_", at most 31 characters (the server's limit for names).
bool IsName(StringView s) {
  if (s.empty() || s.size() > 31) return false;
  auto letter = [](Char c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
  return letter(s[0]) && std::all_of(s.begin(), s.end(), [&](Char c) { return letter(c) || IsDigit(c) || c == u'_'; });
}

// A whole number as an item number: blanks around it, an optional sign,
// decimal digits, within Integer.
bool ParseItemNo(const String& s, Integer& value) {
  const String t = Trim(s);
  const std::size_t digits = !t.empty() && (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
  if (t.size() == digits || !AllDigits(StringView(t).substr(digits))) return false;
  return TryStrToInt(t, value);
}

// The letter values of the national identity number, A to Z.
constexpr Integer kRocLetterValue[26] = {10, 11, 12, 13, 14, 15, 16, 17, 34, 18, 19, 20, 21,
                                         22, 35, 23, 24, 25, 26, 27, 28, 29, 32, 30, 31, 33};

void ReportBadRight() { MessageDlg(u"輸入異常..!", mtWarning, {mbOK}, 0); }

}  // namespace

bool PowerFlagFromInt(Integer value) {
  if (value == 0) return false;
  if (value == 1) return true;
  ReportBadRight();
  return false;
}

// ---- Statements ------------------------------------------------------------------------------------

void TSimpleDataMod::Statement(TSQLQuery* Query, std::initializer_list<String> Lines) {
  Query->Close();
  TStrings* sql = Query->SQL();
  // Emptied first, so that the statement starts with parameters of its own
  // (no values left from the last one); then its lines arrive as one change,
  // so that the query reads the text once.
  sql->Clear();
  sql->BeginUpdate();
  try {
    for (const String& line : Lines) sql->Add(line);
  } catch (...) {
    sql->EndUpdate();
    throw;
  }
  sql->EndUpdate();
}

String TSimpleDataMod::TextParam(const char16_t* Name, const String& Value) {
  const std::size_t width = std::clamp<std::size_t>(Value.size(), 1, kMaxText);
  return u"CAST(:" + String(Name) + u" AS VARCHAR(" + IntToStr(static_cast<Integer>(width)) + u"))";
}

void TSimpleDataMod::BindText(TSQLQuery* Query, const char16_t* Name, const String& Value) {
  TParam* p = Query->ParamByName(Name);
  if (Value.size() <= kMaxText) {
    p->SetAsString(Value);
    return;
  }
  p->SetDataType(TFieldType::ftString);
  p->Clear();
}

// ---- Checks ------------------------------------------------------------------------------------------

bool TSimpleDataMod::CheckBANO(const String& BANO) {
  if (BANO.size() != 8 || BANO == u"00000000" || !AllDigits(BANO)) return false;
  constexpr Integer kWeights[8] = {1, 2, 1, 2, 1, 2, 4, 1};
  Integer sum = 0, seventh = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const Integer p = (BANO[i] - u'0') * kWeights[i];
    const Integer digitSum = p / 10 + p % 10;
    sum += digitSum;
    if (i == 6) seventh = digitSum;
  }
  if (sum % 10 == 0) return true;
  // A 7 in the seventh place gives 4 x 7 = 28, whose digits make 10; that
  // place may also count as 1.
  return BANO[6] == u'7' && (sum - seventh + seventh / 10) % 10 == 0;
}

bool TSimpleDataMod::CheckRocID(const String& ID) {
  if (ID.empty()) return true;
  if (ID.size() != 10) return false;
  const String id = UpperCase(ID);
  if (!IsCapital(id[0]) || !AllDigits(StringView(id).substr(1))) return false;
  const Integer v = kRocLetterValue[id[0] - u'A'];
  Integer sum = v / 10 + 9 * (v % 10);
  constexpr Integer kWeights[9] = {8, 7, 6, 5, 4, 3, 2, 1, 1};
  for (std::size_t i = 0; i < 9; ++i) sum += (id[i + 1] - u'0') * kWeights[i];
  return sum % 10 == 0;
}

bool TSimpleDataMod::InvoiceNumCheck(const String& s) {
  if (s.empty()) return true;
  return s.size() == 10 && IsCapital(s[0]) && IsCapital(s[1]) && AllDigits(StringView(s).substr(2));
}

void TSimpleDataMod::SplitParams(const String& Params, TStrings* Dest) {
  if (!Dest) return;
  Dest->Clear();
  std::size_t start = 0;
  for (std::size_t amp = Params.find(u'&'); amp != String::npos; amp = Params.find(u'&', start)) {
    Dest->Add(Params.substr(start, amp - start));
    start = amp + 1;
  }
  Dest->Add(Params.substr(start));
}

// ---- Rounding ---------------------------------------------------------------------------------------

double TSimpleDataMod::RoundPrice(double _fv) { return RoundNum(_fv, price_dot); }

// Format and StrToFloat use the same decimal separator, whatever the
// locale, so the text always reads back.
double TSimpleDataMod::RoundNum(double _fv, Integer _iDot) {
  if (!std::isfinite(_fv) || _iDot < 0 || _iDot > 15) return _fv;
  const double addend = _iDot <= 4 ? 0.00001 : std::pow(10.0, -(_iDot + 1));
  return StrToFloatDef(Format(u"%.*f", {_iDot, _fv + addend}), 0);
}

// ---- Bill numbers ------------------------------------------------------------------------------------

// The counter is advanced and read in one statement, so that two clients
// never draw the same number; the number issued is the counter before the
// increment (a NULL counter counts as 1).
String TSimpleDataMod::GetMaxBillID(const String& sTable, const String& sDate, const String& sFlag) {
  if (!IsName(sTable)) DatabaseError(u"Invalid day-counter table name: " + sTable);
  Connect();
  auto advance = [&] {
    Statement(SQL_ID, {u"UPDATE " + sTable + u" SET LAST_ID = COALESCE(LAST_ID, 1) + 1",
                       u" WHERE BILL_DATE = " + TextParam(u"BILL_DATE", sDate),
                       u" RETURNING OLD.LAST_ID, NEW.BILL_DATE"});
    BindText(SQL_ID, u"BILL_DATE", sDate);
    Open(SQL_ID);
    // No row updated: the returned values are NULL.
    return !SQL_ID->Fields()->Fields(1)->IsNull();
  };
  const bool own = !SQLConnection1->InTransaction();
  if (own) {
    TTransactionDesc desc;
    desc.TransactionID = 1;
    desc.IsolationLevel = TTransIsolationLevel::xilREADCOMMITTED;
    SQLConnection1->StartTransaction(desc);
  }
  Integer number = 1;
  try {
    if (!advance()) {
      // The day's first number: its row is made, unless another client has
      // just made it (then the insert fails and that row is advanced).
      Statement(SQLQuery1, {u"INSERT INTO " + sTable + u"(BILL_DATE,LAST_ID,CHG_DATE) ",
                            u" VALUES(:BILL_DATE,:LAST_ID,:CHG_DATE) "});
      SQLQuery1->ParamByName(u"BILL_DATE")->SetAsString(sDate);
      SQLQuery1->ParamByName(u"LAST_ID")->SetAsInteger(1);
      SQLQuery1->ParamByName(u"CHG_DATE")->SetAsString(sDate);
      std::exception_ptr insertError;
      try {
        Exec(SQLQuery1);
      } catch (...) {
        insertError = std::current_exception();
      }
      if (!advance()) {
        if (insertError) std::rethrow_exception(insertError);
        DatabaseError(u"The day counter of " + sDate + u" cannot be advanced in " + sTable);
      }
    }
    number = StrToIntDef(SQL_ID->Fields()->Fields(0)->AsString(), 1);
    if (own) SQLConnection1->Commit();
  } catch (...) {
    if (own) {
      try {
        if (SQLConnection1->InTransaction()) SQLConnection1->Rollback();
      } catch (...) {
      }
    }
    throw;
  }
  return sFlag + Copy(sDate, 1, 4) + Copy(sDate, 6, 2) + Copy(sDate, 9, 2) + Format(u"%.4d", {number});
}

// ---- Look-ups ------------------------------------------------------------------------------------------

namespace {
String FirstText(TSQLQuery* q) { return q->IsEmpty() ? String() : q->Fields()->Fields(0)->AsString(); }
}  // namespace

String TSimpleDataMod::GetProjName(const String& sProj_id) {
  Connect();
  Statement(SQLQuery2, {u"SELECT first 1 PROJ_NAME FROM PROJ_ITEM WHERE PROJ_ID = " + TextParam(u"PROJ_ID", sProj_id)});
  BindText(SQLQuery2, u"PROJ_ID", sProj_id);
  Open(SQLQuery2);
  return FirstText(SQLQuery2);
}

String TSimpleDataMod::GetCustName(const String& sCorp_id) {
  Connect();
  Statement(SQLQuery2, {u"SELECT first 1 CORP_NAME FROM CUSTOMER WHERE CORP_ID = " + TextParam(u"CORP_ID", sCorp_id)});
  BindText(SQLQuery2, u"CORP_ID", sCorp_id);
  Open(SQLQuery2);
  return FirstText(SQLQuery2);
}

bool TSimpleDataMod::GetOrgPowerState(const String& sOrg_id, const String& sItem_no, const String& sCol) {
  return ReadRight(u"ORG_POWER", sOrg_id, sItem_no, sCol);
}

bool TSimpleDataMod::GetOrgPowerReportState(const String& sOrg_id, const String& sItem_no, const String& sCol) {
  return ReadRight(u"ORG_POWER_REPORT", sOrg_id, sItem_no, sCol);
}

// The column name goes into the statement's text, so it must be a column of
// the table (asked of the catalogue first); the values are bound.
bool TSimpleDataMod::ReadRight(const String& Table, const String& sOrg_id, const String& sItem_no,
                               const String& sCol) {
  Integer item = 0;
  if (!IsName(sCol) || !ParseItemNo(sItem_no, item)) return false;
  Connect();
  Statement(SQLQuery1, {u"SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS",
                        u" WHERE RDB$RELATION_NAME = :RELATION_NAME AND RDB$FIELD_NAME = :FIELD_NAME"});
  SQLQuery1->ParamByName(u"RELATION_NAME")->SetAsString(Table);
  SQLQuery1->ParamByName(u"FIELD_NAME")->SetAsString(UpperCase(sCol));
  Open(SQLQuery1);
  if (SQLQuery1->IsEmpty()) return false;
  Statement(SQLQuery1,
            {u"SELECT " + sCol + u" FROM " + Table + u" ", u" WHERE ORG_ID=" + TextParam(u"ORG_ID", sOrg_id),
             u" AND  ITEM_NO=:ITEM_NO"});
  BindText(SQLQuery1, u"ORG_ID", sOrg_id);
  SQLQuery1->ParamByName(u"ITEM_NO")->SetAsInteger(item);
  Open(SQLQuery1);
  const String text = Trim(FirstText(SQLQuery1));
  if (text.empty()) return PowerFlagFromInt(0);
  Integer value = 0;
  if (TryStrToInt(text, value)) return PowerFlagFromInt(value);
  // A right that is no whole number is as wrong as one outside 0 and 1.
  ReportBadRight();
  return false;
}

// ---- The local address -----------------------------------------------------------------------------

String TSimpleDataMod::LocalIP() {
  try {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return String();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0) return String();
    String last;
    for (const addrinfo* a = found; a; a = a->ai_next) {
      char text[INET_ADDRSTRLEN] = {};
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
      if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) last = Utf8ToString(text);
    }
    freeaddrinfo(found);
    return last;
  } catch (...) {
    return String();
  }
}
