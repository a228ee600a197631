// Internal to app: field lists the main window's units share. The audit
// fields, which the list hides and the export leaves out of its records,
// and the print header's company fields with the parameters they are read
// from.
#pragma once

#include <array>
#include <vector>

#include "platform/core/System.h"

class TClientDataSet;

namespace ferrowick_window {

// True for the seven audit fields, by lower-cased name.
bool IsAuditField(const String& LowerName);

// The print header's company fields and their parameters, in the same order.
inline constexpr std::array<const Char*, 6> kCompanyFields{u"CORP_TITLE", u"CORP_ADDR",  u"CORP_TEL",
                                                           u"CORP_FAX",   u"CORP_EMAIL", u"CORP_IDNO"};
using TCompanyValues = std::array<String, 6>;

// The six company parameters, all read before anything is written, so that
// a failing read (the database cannot be reached) changes nothing.
TCompanyValues CompanyValues();
// Sets the company fields of Header's current row (in edit or insert).
void SetCompanyFields(TClientDataSet* Header, const TCompanyValues& Values);

}  // namespace ferrowick_window

namespace ferrowick_window {

// The most values Firebird takes in one IN list.
inline constexpr std::size_t kInListLimit = 1500;
// Codes per statement when the filter reads more than kInListLimit picks.
inline constexpr std::size_t kPickGroup = 100;

// True when the server orders customer code A before B: CORP_ID is a UTF8
// column under its default collation, ordered by the bytes of its UTF-8 text
// with trailing blanks ignored.
bool ServerCodeOrder(const String& A, const String& B);

// The filter's statement for the picked customer codes: each code quoted
// with its apostrophes doubled, in groups of at most kInListLimit OR-ed
// inside one pair of parentheses when there are more. Fields is the field
// list, already followed by its blank.
String PickedCustomersStatement(const String& Fields, const std::vector<String>& Codes);

}  // namespace ferrowick_window
