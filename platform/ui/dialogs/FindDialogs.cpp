// The find and replace dialogs.
#include "platform/core/TypInfo.h"
#include "platform/ui/CommonDialogs.h"

IMPLEMENT_ENUM_INFO(TFindOption, u"frDown", u"frFindNext", u"frHideMatchCase", u"frHideWholeWord", u"frHideUpDown",
                    u"frMatchCase", u"frDisableMatchCase", u"frDisableUpDown", u"frDisableWholeWord", u"frReplace",
                    u"frReplaceAll", u"frWholeWord", u"frShowHelp")

TFindDialog::TFindDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
TFindDialog::~TFindDialog() = default;
bool TFindDialog::Execute() { return true; }
void TFindDialog::CloseDialog() {}
void TFindDialog::SetFindText(const String& V) { findText_ = V; }
void TFindDialog::SetOptions(TFindOptions V) { options_ = V; }
Integer TFindDialog::Left() const { return left_; }
void TFindDialog::SetLeft(Integer V) { left_ = V; }
Integer TFindDialog::Top() const { return top_; }
void TFindDialog::SetTop(Integer V) { top_ = V; }
TForm* TFindDialog::Form() const { return nullptr; }
void TFindDialog::DoFind() {
  if (OnFind) OnFind(this);
}
void TFindDialog::FormClosed() {}
void TReplaceDialog::SetReplaceText(const String& V) { replaceText_ = V; }
void TReplaceDialog::DoReplace() {
  if (OnReplace) OnReplace(this);
}

IMPLEMENT_CLASS(TFindDialog, TCommonDialog)
IMPLEMENT_CLASS(TReplaceDialog, TFindDialog)
