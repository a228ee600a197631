// The fixture of the text-entry control tests: the window layer's UiFixture
// with an empty clipboard and a shown form to put controls on.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Clipbrd.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/clipboard/ClipboardBackend.h"
#include "tests/support_ui/UiFixture.h"

class EditsFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ui::ResetClipboard();
    form = newForm(400, 300);
  }
  void TearDown() override {
    ui::ResetClipboard();
    UiFixture::TearDown();
  }

  // A control on the form at (x, y), w by h.
  template <class T>
  T* make(Integer x, Integer y, Integer w, Integer h) {
    T* c = new T(form);
    c->SetParent(form);
    c->SetBounds(x, y, w, h);
    return c;
  }

  // The clipboard's Unicode text (empty without text).
  String clipboardText() { return Clipboard()->AsText(); }
  void setClipboardText(const String& s) { Clipboard()->SetAsText(s); }

  // EM_GETSEL as (start, end).
  static std::pair<Integer, Integer> sel(HWND h) {
    DWORD s = 0, e = 0;
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return {static_cast<Integer>(s), static_cast<Integer>(e)};
  }

  // Counts calls of a notify event.
  struct TCounter : TObject {
    Integer Count = 0;
    std::vector<String> Seen;
    TControl* Source = nullptr;
    void Hit(TObject*) {
      ++Count;
      if (Source) Seen.push_back(Source->Text());
    }
    TNotifyEvent Event() { return TNotifyEvent(this, &TCounter::Hit); }
  };

  TForm* form = nullptr;
};
