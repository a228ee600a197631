// The published grid's export settings TqxExportOptions (the grid's
// ExportOptions), made by the grid's constructor through the grid's seam
// and freed with the grid.
//
// Defaults: ExportType qxgetTxt, Delimiter "," (stored only when it
// differs), Options esoShowHeader, esoShowTitle, esoDblQuoteFields and
// esoShowAlternating (0x0419), HTMLBorderWidth 1, the rest empty, 0 or
// False. FileName reads the program file's name without folder and
// extension + ".txt" while it is empty (except while the grid is
// designed). The setters store a value that differs.
//
// The export itself (Save, ExportToStream, the writers) comes with the
// dialogs' export work.
#pragma once

#include "platform/core/Components.h"
#include "platform/core/Sets.h"
#include "platform/ui/Windows.h"
#include "source/windows/grid/QxGridFactory.h"


enum class TqxGridExportType : Byte { qxgetTxt, qxgetHTML, qxgetSYLK, qxgetXML };
DECLARE_ENUM_INFO(TqxGridExportType)
enum class TqxExportSaveOption {
  esoShowHeader, esoShowFooter, esoDynamicColors, esoShowTitle, esoDblQuoteFields, esoSaveSelectedOnly,
  esoAddControls, esoBestColFit, esoShowRecordNo, esoEmbedURL, esoShowAlternating, esoTransparentGrid, esoClipboard
};
DECLARE_ENUM_INFO(TqxExportSaveOption)
// Thirteen options, held in 16 bits.
using TqxExportSaveOptions = TSet<TqxExportSaveOption>;
inline constexpr TqxExportSaveOptions DefaultQxExportSaveOptions{
    TqxExportSaveOption::esoShowHeader, TqxExportSaveOption::esoShowTitle, TqxExportSaveOption::esoDblQuoteFields,
    TqxExportSaveOption::esoShowAlternating};

class TqxExportOptions : public TPersistent, public IqxExportOptions {
  DECLARE_CLASS(TqxExportOptions, TPersistent)
 public:
  explicit TqxExportOptions(TComponent* AOwner);
  void Assign(TPersistent* Source) override;
  TPersistent* Persistent() override { return this; }

  String FileName() const;
  void SetFileName(const String& Value);
  TqxGridExportType ExportType() const { return FExportType; }
  void SetExportType(TqxGridExportType Value);
  const String& Delimiter() const { return FDelimiter; }
  void SetDelimiter(const String& Value);
  TqxExportSaveOptions Options() const { return FOptions; }
  void SetOptions(TqxExportSaveOptions Value);
  const String& TitleName() const { return FTitleName; }
  void SetTitleName(const String& Value);
  Integer OutputWidthinTwips() const { return FOutputWidthinTwips; }
  void SetOutputWidthinTwips(Integer Value);
  Integer HTMLBorderWidth() const { return FHTMLBorderWidth; }
  void SetHTMLBorderWidth(Integer Value);
  bool UseOldClipboardSaving = false;
  bool UseA1SYLKReference = false;

 private:
  String FFileName;
  TqxGridExportType FExportType = TqxGridExportType::qxgetTxt;
  String FDelimiter = u",";
  TqxExportSaveOptions FOptions = DefaultQxExportSaveOptions;
  String FTitleName;
  Integer FOutputWidthinTwips = 0;
  Integer FHTMLBorderWidth = 1;
  TComponent* FOwner;
};

// The identifier of the window message "OVEXPANDBUTTONDROPDOWN", kept by
// InitializeQxDialogs (0 before it).
UINT qxExpandButtonDropDownMessage();

namespace qxdialogs {
// The export unit's start: its classes and the window message.
void StartExportUnit();
}
