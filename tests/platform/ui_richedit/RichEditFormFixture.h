// A form with rich edits on it, for the tests of formats, lines and
// scrolling: make one (with or without a window, borderless so its client
// area is its bounds), load RTF into it, save it as RTF, select a range.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Streams.h"
#include "platform/ui/ComCtrls.h"
#include "tests/support_ui/UiFixture.h"

class RichEditFormFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    form = newForm(400, 300);
  }

  TRichEdit* make(Integer w = 300, Integer h = 200, bool windowed = true) {
    auto* r = new TRichEdit(form);
    r->SetParent(form);
    r->SetBorderStyle(TBorderStyle::bsNone);
    r->SetBounds(10, 10, w, h);
    if (windowed) r->HandleNeeded();
    return r;
  }

  static void load(TRichEdit* r, std::string_view rtf) {
    TMemoryStream s;
    s.WriteBuffer(rtf.data(), static_cast<Integer>(rtf.size()));
    s.SetPosition(0);
    r->Lines()->LoadFromStream(&s);
  }

  static std::string rtfOf(TRichEdit* r) {
    TMemoryStream s;
    r->Lines()->SaveToStream(&s);
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
  }

  static void select(TRichEdit* r, Integer from, Integer to) {
    CHARRANGE cr{from, to};
    r->Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  }

  TForm* form = nullptr;
};

// Both ways of running a check: the control without a window, and with one.
inline constexpr bool kWindowed[] = {false, true};
