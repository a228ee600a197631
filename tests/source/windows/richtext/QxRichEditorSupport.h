// The editor window's test fixture: the rich text fixture with a rich edit
// on the test form and a modal run of its Execute whose steps see the
// editor window while it waits.
#pragma once

#include <functional>
#include <vector>

#include "source/windows/richtext/qxrich.h"
#include "tests/source/windows/richtext/OpenRichEdit.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"

class QxRichEditorFixture : public QxRichTextFixture {
 protected:
  // An unbound rich edit on the test form holding Text (an open one, so the
  // editor window's rich edit is open too).
  richtest::TOpenRichEdit* editor(const String& Text = u"臺北的客戶") {
    auto* e = new richtest::TOpenRichEdit(form);
    e->SetBounds(10, 10, 300, 80);
    e->SetParent(form);
    e->Lines()->SetText(Text);
    e->SetModified(false);
    return e;
  }
  // Runs R's Execute: each step runs once while the window waits (input
  // given in a step is handled after it); the last step should close it.
  // Answers Execute's answer.
  bool execute(richtest::TOpenRichEdit* R, std::vector<std::function<void(TqxRichEditForm*)>> Steps) {
    std::vector<std::function<void()>> run;
    for (auto& s : Steps)
      run.push_back([R, s] {
        auto* f = DynCast<TqxRichEditForm>(R->RichEditForm);
        ASSERT_NE(f, nullptr) << "the editor window is open";
        s(f);
      });
    whenIdle(run);
    return R->Execute();
  }
  // Closes the window with Result, its text counting as unchanged (no
  // closing question).
  static void close(TqxRichEditForm* F, TModalResult Result) {
    F->RichEdit1->SetModified(false);
    F->SetModalResult(Result);
  }
};
