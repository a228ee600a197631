// The rich edit's outside helpers: the external word processor ("Word.Basic"),
// the spell-check hook, the monitor thread and the text converters.
#include "source/windows/richtext/qxriched.h"

bool TqxCustomRichEdit::MSWordSpellChecker() {
  if (OnSpellCheck) OnSpellCheck(this);
  return true;
}

bool TqxCustomRichEdit::MSWordPrintDocument(const String& TemplateFileName) {
  (void)TemplateFileName;
  return false;
}

void TqxCustomRichEdit::StartMSWordMonitoring(const String& TempFileName) { (void)TempFileName; }

void TqxCustomRichEdit::StopMSWordMonitoring() {}

void TqxCustomRichEdit::Import(const String& Format, const String& FileName) {
  (void)Format;
  (void)FileName;
}

void TqxCustomRichEdit::Export(const String& Format, const String& FileName) {
  (void)Format;
  (void)FileName;
}
