// Day counting shared by the value type and the message encoding.
#pragma once

#include "platform/db/fb/FbClient.h"

namespace fb::detail {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
Int64 DaysFromCivil(Integer year, Integer month, Integer day);
void CivilFromDays(Int64 days, Integer& year, Integer& month, Integer& day);
bool ValidDate(Integer year, Integer month, Integer day);
bool ValidTime(Integer hour, Integer minute, Integer second, Integer fraction);

// The server counts dates in days since 1858-11-17 and times in 1/10000 s.
constexpr Int64 kServerEpochFromUnix = -40587;  // 1858-11-17 relative to 1970-01-01
constexpr Int64 kDateTimeEpochFromUnix = -25569;  // 1899-12-30 relative to 1970-01-01
constexpr Int64 kTicksPerDay = 864000000;

}  // namespace fb::detail
