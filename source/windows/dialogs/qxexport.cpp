#include "source/windows/dialogs/qxexport.h"

#include "platform/core/FileUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Windows.h"

IMPLEMENT_ENUM_INFO(TqxGridExportType, u"qxgetTxt", u"qxgetHTML", u"qxgetSYLK", u"qxgetXML")
IMPLEMENT_ENUM_INFO(TqxExportSaveOption, u"esoShowHeader", u"esoShowFooter", u"esoDynamicColors", u"esoShowTitle",
                    u"esoDblQuoteFields", u"esoSaveSelectedOnly", u"esoAddControls", u"esoBestColFit",
                    u"esoShowRecordNo", u"esoEmbedURL", u"esoShowAlternating", u"esoTransparentGrid",
                    u"esoClipboard")

namespace qxdialogs {
namespace {

UINT expandButtonDropDown = 0;

bool IsDelimiterStored(TqxExportOptions* o) { return o->Delimiter() != u","; }
String GetDelimiter(TqxExportOptions* o) { return o->Delimiter(); }
String GetTitleName(TqxExportOptions* o) { return o->TitleName(); }

void PublishExportOptions(TClassInfo& ci) {
  using E = TqxExportOptions;
  TClassBuilder<TqxExportOptions> b(ci);
  b.Property(u"ExportType", &E::ExportType, &E::SetExportType).Default(TqxGridExportType::qxgetTxt);
  b.Property(u"Delimiter", &GetDelimiter, &E::SetDelimiter).Stored(&IsDelimiterStored);
  b.Property(u"FileName", &E::FileName, &E::SetFileName);
  b.Property(u"Options", &E::Options, &E::SetOptions).Default(DefaultQxExportSaveOptions);
  b.Property(u"TitleName", &GetTitleName, &E::SetTitleName);
  b.Property(u"OutputWidthinTwips", &E::OutputWidthinTwips, &E::SetOutputWidthinTwips).Default(0);
  b.Property(u"HTMLBorderWidth", &E::HTMLBorderWidth, &E::SetHTMLBorderWidth).Default(1);
}

}  // namespace

void StartExportUnit() {
  RegisterClasses({TqxExportOptions::StaticClass()});
  expandButtonDropDown = RegisterWindowMessage(u"OVEXPANDBUTTONDROPDOWN");
}

}  // namespace qxdialogs

IMPLEMENT_CLASS_WITH(TqxExportOptions, TPersistent, qxdialogs::PublishExportOptions)

UINT qxExpandButtonDropDownMessage() { return qxdialogs::expandButtonDropDown; }

TqxExportOptions::TqxExportOptions(TComponent* AOwner) : FOwner(AOwner) {}

void TqxExportOptions::Assign(TPersistent* Source) {
  if (auto* s = DynCast<TqxExportOptions>(Source)) {
    FFileName = s->FFileName;
    FExportType = s->FExportType;
    FDelimiter = s->FDelimiter;
    FOptions = s->FOptions;
    FTitleName = s->FTitleName;
    FOutputWidthinTwips = s->FOutputWidthinTwips;
    FHTMLBorderWidth = s->FHTMLBorderWidth;
    UseOldClipboardSaving = s->UseOldClipboardSaving;
    UseA1SYLKReference = s->UseA1SYLKReference;
    return;
  }
  TPersistent::Assign(Source);
}

String TqxExportOptions::FileName() const {
  if (!FFileName.empty()) return FFileName;
  if (FOwner && FOwner->ComponentState().Contains(TComponentStateItem::csDesigning)) return String();
  return ChangeFileExt(ExtractFileName(ParamStr(0)), u".txt");
}

void TqxExportOptions::SetFileName(const String& Value) {
  if (Value != FFileName) FFileName = Value;
}

void TqxExportOptions::SetExportType(TqxGridExportType Value) {
  if (Value != FExportType) FExportType = Value;
}

void TqxExportOptions::SetDelimiter(const String& Value) {
  if (Value != FDelimiter) FDelimiter = Value;
}

void TqxExportOptions::SetOptions(TqxExportSaveOptions Value) {
  if (!(Value == FOptions)) FOptions = Value;
}

void TqxExportOptions::SetTitleName(const String& Value) {
  if (Value != FTitleName) FTitleName = Value;
}

void TqxExportOptions::SetOutputWidthinTwips(Integer Value) {
  if (Value != FOutputWidthinTwips) FOutputWidthinTwips = Value;
}

void TqxExportOptions::SetHTMLBorderWidth(Integer Value) {
  if (Value != FHTMLBorderWidth) FHTMLBorderWidth = Value;
}
