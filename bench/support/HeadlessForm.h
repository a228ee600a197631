// A shown form of a given client size for the window benchmarks, drawn by
// the headless back end whatever display there is. Include it in a program
// before any window is made: including it chooses the headless back end.
#pragma once

#include <cstdlib>

#include "platform/ui/Forms.h"

namespace headlessform {

// Chosen once per program, before Application's first window.
[[maybe_unused]] inline const bool kHeadless = setenv("FERROWICK_UI", "headless", 1) == 0;

// A shown headless form whose client area is w x h.
inline TForm* MakeForm(int w, int h) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetClientWidth(w);
  f->SetClientHeight(h);
  f->Show();
  Application->ProcessMessages();
  return f;
}

}  // namespace headlessform
