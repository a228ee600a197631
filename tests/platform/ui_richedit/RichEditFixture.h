// A shown form with a focused rich edit (TRichEdit or a test's subclass of
// it) for the rich edit's tests, with the selection, streams in and out
// through EDITSTREAM, and the text saved as RTF.
#pragma once

#include <algorithm>
#include <string>

#include "platform/core/Streams.h"
#include "platform/ui/ComCtrls.h"
#include "tests/support_ui/UiFixture.h"

template <class Edit = TRichEdit>
class RichEditFixtureOf : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    form = newForm(500, 300);
    edit = new Edit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 460, 250);
    show(form);
    edit->SetFocus();
    pump();
  }

  void select(Integer from, Integer to) {
    CHARRANGE cr{from, to};
    edit->Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  }
  bool boldAt(Integer pos) {
    select(pos, pos + 1);
    return edit->SelAttributes()->Style().Contains(TFontStyle::fsBold);
  }

  // EM_STREAMIN of Bytes handed over in pieces of at most 7 bytes (the
  // control joins them), and EM_STREAMOUT's bytes.
  void streamIn(std::string bytes, WPARAM format) {
    TPieces p{std::move(bytes)};
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&p);
    es.pfnCallback = &TPieces::In;
    edit->Perform(EM_STREAMIN, format, reinterpret_cast<LPARAM>(&es));
  }
  std::string streamOut(WPARAM format) {
    TPieces p;
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&p);
    es.pfnCallback = &TPieces::Out;
    edit->Perform(EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&es));
    return p.Data;
  }

  // Lines loaded from bytes, and saved (RTF unless PlainText).
  void load(std::string_view bytes) {
    TMemoryStream s;
    if (!bytes.empty()) s.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    s.SetPosition(0);
    edit->Lines()->LoadFromStream(&s);
  }
  std::string saved() {
    TMemoryStream s;
    edit->Lines()->SaveToStream(&s);
    std::string bytes(static_cast<std::size_t>(s.Size()), '\0');
    s.SetPosition(0);
    if (!bytes.empty()) s.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    return bytes;
  }

  TForm* form = nullptr;
  Edit* edit = nullptr;

 private:
  struct TPieces {
    std::string Data;
    std::size_t At = 0;
    static DWORD In(DWORD_PTR Cookie, BYTE* Buf, LONG Cb, LONG* Done) {
      auto* p = reinterpret_cast<TPieces*>(Cookie);
      const std::size_t n = std::min<std::size_t>({p->Data.size() - p->At, static_cast<std::size_t>(Cb), 7});
      std::copy_n(p->Data.data() + p->At, n, reinterpret_cast<char*>(Buf));
      p->At += n;
      *Done = static_cast<LONG>(n);
      return 0;
    }
    static DWORD Out(DWORD_PTR Cookie, BYTE* Buf, LONG Cb, LONG* Done) {
      reinterpret_cast<TPieces*>(Cookie)->Data.append(reinterpret_cast<const char*>(Buf), static_cast<std::size_t>(Cb));
      *Done = Cb;
      return 0;
    }
  };
};

using RichEditFixture = RichEditFixtureOf<>;
