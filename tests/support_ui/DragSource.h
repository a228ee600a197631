// A drop source for drag tests: it follows the left button and Escape as
// the program's own sources do (Escape cancels, the button's release
// drops) and keeps every effect its feedback was given. Header only.
#pragma once

#include <vector>

#include "platform/ui/OleDrag.h"

namespace testsupport {

class TButtonSource : public TInterfacedImpl<IDropSource, &IID_IDropSource> {
 public:
  std::vector<DWORD> Feedback;
  HRESULT QueryContinueDrag(BOOL esc, DWORD keys) override {
    if (esc) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD e) override {
    Feedback.push_back(e);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
};

}  // namespace testsupport
