// What the paragraph and the tab-stop dialogs share: reading a typed
// length, registering and preparing the dialog forms.
#include <cmath>

#include "ferrowick_qx_richtextLayouts.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/richtext/qxrchdlg.h"
#include "source/windows/richtext/qxrichdlgInternal.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichtb.h"

namespace qxrichtext {

bool ReadDialogLength(TqxCustomRichEdit* Edit, const String& Text, Integer& Twips) {
  String number = Text;
  qxStrTrimRightChars(number, u"' cmCM");
  if (number.empty()) {
    // Blanks alone are an empty field; a unit suffix alone is no length.
    if (Text.find_first_not_of(u' ') != String::npos) return false;
    Twips = 0;
    return true;
  }
  double value = 0;
  if (!TryStrToFloat(number, value) || !std::isfinite(value)) return false;
  const Integer twips = Edit->UnitsToTwips(value);
  if (twips < -MaxDialogTwips || twips > MaxDialogTwips) return false;
  Twips = twips;
  return true;
}

void RegisterRichDialogs() {
  static TRegisterOnce once;
  if (!once.First()) return;
  RegisterUiClasses();
  RegisterLayouts_ferrowick_qx_richtext();
  RegisterClass(TqxRichTabDialog::StaticClass());
  RegisterClass(TqxRichParagraphDialog::StaticClass());
}

void PrepareRichDialog(TForm* Form, THelpContext HelpContext) {
  Form->SetHelpContext(HelpContext);
  if (qxGlobalIntl) Form->Font()->SetStyle(qxGlobalIntl->DialogFontStyle());
}

}  // namespace qxrichtext
