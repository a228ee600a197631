// The data controls' messages, worded as the framework words them.
#pragma once

namespace DBCtrlConsts {
// Asked before a record is deleted from a data grid or a navigator.
inline constexpr const char16_t* SDeleteRecordQuestion = u"Delete record?";
}  // namespace DBCtrlConsts
