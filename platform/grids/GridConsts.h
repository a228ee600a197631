// The grids' messages, worded as the framework words them.
#pragma once

namespace GridConsts {
inline constexpr const char16_t* SIndexOutOfRange = u"Grid index out of range";
inline constexpr const char16_t* SFixedColTooBig = u"Fixed column count must be less than column count";
inline constexpr const char16_t* SFixedRowTooBig = u"Fixed row count must be less than row count";
// Raised by grids that show at most 256 columns.
inline constexpr const char16_t* SGridTooLarge = u"Grid requested to display more than 256 columns";
}  // namespace GridConsts
