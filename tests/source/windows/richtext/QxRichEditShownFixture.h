// The rich text fixture with a shown rich edit: a TqxDBRichEdit without a
// field on the fixture's form (an open one, its internal state in reach),
// its window made, holding the text given and the caret at the start.
#pragma once

#include "tests/source/windows/richtext/OpenRichEdit.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"

class QxRichEditShownFixture : public QxRichTextFixture {
 protected:
  richtest::TOpenRichEdit* edit(const String& Text) {
    auto* e = new richtest::TOpenRichEdit(form);
    e->SetBounds(10, 10, 400, 120);
    e->SetParent(form);
    show(form);
    e->HandleNeeded();
    e->Lines()->SetText(Text);
    e->SetSelStart(0);
    return e;
  }
  static PARAFORMAT2 para(TqxCustomRichEdit* e) {
    PARAFORMAT2 f;
    e->GetParaFormat(f);
    return f;
  }
};
