// The rich edit's editor window in the benchmarks that open it (headless
// back end): the window while it is up, and a step run inside its modal
// loop the first time that loop waits with nothing to do, which is when
// the window has been shown and drawn.
#pragma once

#include <functional>

#include "platform/ui/Forms.h"
#include "platform/ui/headless/Headless.h"
#include "source/windows/richtext/qxrich.h"

namespace editorwindow {

// The editor window while it is up, else null.
inline TqxRichEditForm* Shown() {
  for (Integer i = 0; i < Screen->CustomFormCount(); ++i)
    if (Screen->CustomForms(i)->ClassName() == u"TqxRichEditForm")
      return static_cast<TqxRichEditForm*>(Screen->CustomForms(i));
  return nullptr;
}

// Step runs with the window once its modal loop first waits; a window
// that never comes up leaves the step unrun.
inline void WhenUp(std::function<void(TqxRichEditForm*)> Step) {
  ui::HeadlessBackend()->WhenIdle(
      [](HWND Modal) {
        TqxRichEditForm* w = Shown();
        return w && w->HandleAllocated() && Modal == w->Handle();
      },
      [Step = std::move(Step)] { Step(Shown()); });
}

}  // namespace editorwindow
