// Internal to source/windows/richtext: what the rich edit's window, pop-up
// and painting files share.
#pragma once

#include <utility>

#include "platform/core/System.h"

class TqxCustomRichEdit;

namespace qxrichtext {

// Sets a value for a scope and puts the earlier one back when the scope
// ends, exceptions included.
template <class T>
class TKeepValue {
 public:
  TKeepValue(T& Value, T During) : value_(Value), saved_(std::exchange(Value, std::move(During))) {}
  ~TKeepValue() { value_ = std::move(saved_); }
  TKeepValue(const TKeepValue&) = delete;
  TKeepValue& operator=(const TKeepValue&) = delete;

 private:
  T& value_;
  T saved_;
};

// A switch of the control's Patch array; false when the control has no
// array or the element is not set.
bool PatchOn(const TqxCustomRichEdit* Edit, Integer Index);

}  // namespace qxrichtext
