// The font dialog.
#include "platform/core/TypInfo.h"
#include "platform/ui/CommonDialogs.h"

IMPLEMENT_ENUM_INFO(TFontDialogDevice, u"fdScreen", u"fdPrinter", u"fdBoth")
IMPLEMENT_ENUM_INFO(TFontDialogOption, u"fdAnsiOnly", u"fdTrueTypeOnly", u"fdEffects", u"fdFixedPitchOnly",
                    u"fdForceFontExist", u"fdNoFaceSel", u"fdNoOEMFonts", u"fdNoSimulations", u"fdNoSizeSel",
                    u"fdNoStyleSel", u"fdNoVectorFonts", u"fdShowHelp", u"fdWysiwyg", u"fdLimitSize",
                    u"fdScalableOnly", u"fdApplyButton")

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner) { font_ = new TFont; }
TFontDialog::~TFontDialog() { delete font_; }
void TFontDialog::SetFont(TFont* V) { font_->Assign(V); }
bool TFontDialog::Execute() { return false; }
std::vector<String> TFontDialog::FaceNames() const { return {}; }

IMPLEMENT_CLASS(TFontDialog, TCommonDialog)

void RegisterCommonDialogClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TFindDialog::StaticClass(), TReplaceDialog::StaticClass(), TFontDialog::StaticClass()});
}
