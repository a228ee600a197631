// The library's rich-text edit: TqxCustomRichEdit on the platform's rich
// edit (the same control, grown), and TqxDBRichEdit bound to one field.
//
// What callers rely on:
// - Lines is a TqxRichEditStrings over the control: Count leaves out an
//   empty last line; a line is read whole, whatever its length; Put and
//   Insert do nothing for a negative index or a missing line (Insert one
//   past an empty last line does nothing); SetText fires no change event;
//   AddStrings detaches OnSelectionChange while it adds. Both put back what
//   they switched off, also when the load fails.
// - StreamIn reads RTF (SF_RTF, which itself takes bytes not starting
//   "{\rtf" as plain text) or, with PlainText, plain text; after a read
//   error it retries as plain text, and a second failure raises
//   EOutOfResources "Failed to Load Stream". Line breaks are normalised to
//   CR LF, also across block boundaries (a CR ending one block is decided
//   with the next).
// - A Firebird text blob (ftWideMemo) moves as a string, everywhere,
//   LoadBlobStart included; other blobs through their streams.
//   TqxDBRichEdit writes RTF into a blob (plain text with PlainText), the
//   plain text into other fields, only when modified and loaded.
// - A bound control loads a blob on display with AutoDisplay, else shows
//   the field's label in parentheses until Enter or a double click; a load
//   that fails shows the error in parentheses. The data change caused by
//   the control's own entry into edit mode does not reload the text.
// - Form files: "RichEditVersion" is always written as 2; "Data" (a 32-bit
//   count and the lines' bytes) only without a field. A form without the
//   version reads as version 1. A "Data" count beyond the property's bytes
//   raises EReadError and changes nothing.
// - TqxDBRichEdit is the data-aware grid's rich edit (IqxGridRichEdit).
// - TqxRichMemoryStream grows in 128 KB steps on movable global memory and
//   raises EStreamError "Out of memory while expanding memory stream".
// - Patch (a variant array 0..11) holds run-time switches; Patch[11]
//   starts as 3 and the window's class choice writes it.
// - Find and replace run from the caret to the end, wrap once to the start
//   and stop where the run began with "No more matches found"; an empty
//   search text finds nothing, and Replace All always ends (a replacement
//   holding the search text is never searched again).
// - Execute opens the editor window (qxrich.h) on a copy of the text and
//   answers whether it closed with OK; then, when the copy was changed, the
//   text goes back: a blob field takes it directly (a wide memo as a
//   string), any other field and a control without a field get it back in
//   the control (which writes a plain field as its text). The margins and
//   the paper come back on every OK. The window, the cursor and
//   DialogRichEdit/RichEditForm are put back also when it fails. Print and
//   PrintPreview print and preview (qxrichedPrint.cpp).
#pragma once

#include <memory>

#include "platform/core/Interfaced.h"
#include "platform/core/Lists.h"
#include "platform/core/Sets.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/core/Threads.h"
#include "platform/core/TypInfo.h"
#include "platform/core/Variant.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/RichEdit.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/Qxtypes.h"
#include "source/windows/foundation/qxframe.h"
#include "source/windows/grid/QxGridFactory.h"

class TBitmap;
class TControlCanvas;
class TDataSource;
class TField;
class TFieldDataLink;
class TFindDialog;
class TFontDialog;
class TForm;
class TMenuItem;
class TPopupMenu;
class TReplaceDialog;
class TSpeedButton;
class TFiler;
class TReader;
class TWriter;
class IRichEditOle;
class IRichEditOleCallback;
class IOleObject;
class TqxDBRichEdit;
struct PARAFORMAT2;

namespace qxrichtext {
struct TRichEditCompanions;
}

// ---- Enumerations and sets ----------------------------------------------------------

enum class TqxRichEditWidth : Byte { rewWindowSize, rewPrinterSize };
DECLARE_ENUM_INFO(TqxRichEditWidth)
enum class TqxMeasurementUnits : Byte { muInches, muCentimeters };
DECLARE_ENUM_INFO(TqxMeasurementUnits)
enum class TqxRichEditParaOption : Byte {
  rpoAlignment,
  rpoBullet,
  rpoLeftIndent,
  rpoRightIndent,
  rpoFirstLineIndent,
  rpoTabs,
  rpoSpaceBefore,
  rpoSpaceAfter,
  rpoLineSpacing
};
DECLARE_ENUM_INFO(TqxRichEditParaOption)
enum class TqxRichEditOleOption : Byte { reoAdjustPopupMenu, reoDisableOLE };
DECLARE_ENUM_INFO(TqxRichEditOleOption)
enum class TqxRichEditCopyMethod : Byte { recmByMemory, recmByTempFile };
DECLARE_ENUM_INFO(TqxRichEditCopyMethod)
// Values 0 to 7: the control's paragraph numbering codes.
enum class TqxRichEditNumberingLetter : Byte {
  renNone,
  renBullet,
  renArabic,
  renLowercaseLetter,
  renUppercaseLetter,
  renLowercaseRoman,
  renUppercaseRoman,
  renCharacterSequence
};
DECLARE_ENUM_INFO(TqxRichEditNumberingLetter)
enum class TqxRichEditPopupOption : Byte {
  rpoPopupEdit,
  rpoPopupCut,
  rpoPopupCopy,
  rpoPopupPaste,
  rpoPopupBold,
  rpoPopupItalic,
  rpoPopupUnderline,
  rpoPopupFont,
  rpoPopupBullet,
  rpoPopupParagraph,
  rpoPopupTabs,
  rpoPopupFind,
  rpoPopupReplace,
  rpoPopupInsertObject,
  rpoPopupMSWordSpellCheck
};
DECLARE_ENUM_INFO(TqxRichEditPopupOption)
enum class TqxRichEditOption : Byte {
  reoShowLoad,
  reoShowSaveAs,
  reoShowSaveExit,
  reoShowPrint,
  reoShowPrintPreview,
  reoShowPageSetup,
  reoShowFormatBar,
  reoShowToolBar,
  reoShowStatusBar,
  reoShowHints,
  reoShowRuler,
  reoShowInsertObject,
  reoCloseOnEscape,
  reoFlatButtons,
  reoShowSpellCheck,
  reoShowMainMenuIcons,
  reoShowJustifyButton,
  reoUseBackColor,
  reoNoConfirmation
};
DECLARE_ENUM_INFO(TqxRichEditOption)
enum class TqxRichSelection : Byte { qxstText, qxstObject, qxstMultiChar, qxstMultiObject };
DECLARE_ENUM_INFO(TqxRichSelection)

using TqxRichEditPopupOptions = TSet<TqxRichEditPopupOption>;
using TqxRichEditOptions = TSet<TqxRichEditOption>;
using TqxRichEditOleOptions = TSet<TqxRichEditOleOption>;
using TqxRichEditParaOptions = TSet<TqxRichEditParaOption>;
using TqxRichSelectionType = TSet<TqxRichSelection>;

// The find options of FindText and FindTextBefore.
enum class TSearchType : Byte { stWholeWord, stMatchCase };
DECLARE_ENUM_INFO(TSearchType)
using TSearchTypes = TSet<TSearchType>;

// The 188-byte paragraph record under the library's name.
using TqxParaFormat2 = PARAFORMAT2;

// Starting values.
constexpr TqxRichEditPopupOptions qxDefaultRichPopupOptions{
    TqxRichEditPopupOption::rpoPopupEdit,      TqxRichEditPopupOption::rpoPopupCut,
    TqxRichEditPopupOption::rpoPopupCopy,      TqxRichEditPopupOption::rpoPopupPaste,
    TqxRichEditPopupOption::rpoPopupFont,      TqxRichEditPopupOption::rpoPopupBullet,
    TqxRichEditPopupOption::rpoPopupParagraph, TqxRichEditPopupOption::rpoPopupTabs,
    TqxRichEditPopupOption::rpoPopupFind,      TqxRichEditPopupOption::rpoPopupReplace,
    TqxRichEditPopupOption::rpoPopupInsertObject, TqxRichEditPopupOption::rpoPopupMSWordSpellCheck};
constexpr TqxRichEditOptions qxDefaultRichEditorOptions{
    TqxRichEditOption::reoShowSaveExit,   TqxRichEditOption::reoShowPrint,
    TqxRichEditOption::reoShowPrintPreview, TqxRichEditOption::reoShowPageSetup,
    TqxRichEditOption::reoShowFormatBar,  TqxRichEditOption::reoShowToolBar,
    TqxRichEditOption::reoShowStatusBar,  TqxRichEditOption::reoShowHints,
    TqxRichEditOption::reoShowRuler,      TqxRichEditOption::reoShowInsertObject,
    TqxRichEditOption::reoCloseOnEscape,  TqxRichEditOption::reoFlatButtons,
    TqxRichEditOption::reoShowSpellCheck, TqxRichEditOption::reoShowMainMenuIcons};
// No colour: the colour is not applied.
constexpr TColor qxRichNoColor = static_cast<TColor>(0x1FFFFFFF);

// ---- Event types ----------------------------------------------------------------------

class TqxCustomRichEdit;
using TqxOnRichEditDlgEvent = TEvent<void(TForm* Form)>;
using TqxURLOpenEvent = TEvent<void(TObject* Sender, const String& URLLink, bool& UseDefault)>;
using TqxRTFDrawHeaderFooter =
    TEvent<void(TObject* Sender, TRect DrawRect, Integer PageNumber, String& LeftText, String& CenterText,
                String& RightText, bool& DoDefault)>;
using TqxRTFNotifyEvent = TEvent<void(TForm* Form, TqxCustomRichEdit* RichEdit, bool& DoDefault)>;

// ---- TqxRichMemoryStream --------------------------------------------------------------

// The stream of every rich-text copy: capacity in multiples of 128 KB
// ($20000), taken as movable global memory with the run-time's allocation
// flags; memory that cannot be had raises EStreamError "Out of memory while
// expanding memory stream".
class TqxRichMemoryStream : public TMemoryStream {
  DECLARE_CLASS(TqxRichMemoryStream, TMemoryStream)
 public:
  TqxRichMemoryStream() = default;
  ~TqxRichMemoryStream() override;

 protected:
  void* Realloc(Int64& NewCapacity) override;

 private:
  HGLOBAL handle_ = 0;
};

// A new, empty file with the prefix "_QX" in the system's temporary folder;
// false (Name untouched) when the folder or the file cannot be had.
bool qxRichEditTempFileName(String& Name);

// ---- Printing records -------------------------------------------------------------------

// Page margins in the owning rich edit's MeasurementUnits, 1.0 each at
// creation. Assign copies from another TqxPrintMargins only.
class TqxPrintMargins : public TPersistent {
  DECLARE_CLASS(TqxPrintMargins, TPersistent)
 public:
  TqxPrintMargins() = default;
  void Assign(TPersistent* Source) override;
  double Top() const { return FTop; }
  void SetTop(double V) { FTop = V; }
  double Bottom() const { return FBottom; }
  void SetBottom(double V) { FBottom = V; }
  double Left() const { return FLeft; }
  void SetLeft(double V) { FLeft = V; }
  double Right() const { return FRight; }
  void SetRight(double V) { FRight = V; }

 private:
  double FTop = 1.0;
  double FBottom = 1.0;
  double FLeft = 1.0;
  double FRight = 1.0;
};

// A printed header or footer: three texts, an owned font, a separator line
// and its distance from the page edge (inches). Assign copies from another
// TqxRTFHeaderFooter only (the font by assignment).
class TqxRTFHeaderFooter : public TPersistent {
  DECLARE_CLASS(TqxRTFHeaderFooter, TPersistent)
 public:
  TqxRTFHeaderFooter();
  ~TqxRTFHeaderFooter() override;
  void Assign(TPersistent* Source) override;
  double VertMargin() const { return FVertMargin; }
  void SetVertMargin(double V) { FVertMargin = V; }
  const String& LeftText() const { return FLeftText; }
  void SetLeftText(const String& V) { FLeftText = V; }
  const String& CenterText() const { return FCenterText; }
  void SetCenterText(const String& V) { FCenterText = V; }
  const String& RightText() const { return FRightText; }
  void SetRightText(const String& V) { FRightText = V; }
  TFont* Font() const { return FFont; }
  void SetFont(TFont* V);
  bool LineSeparator() const { return FLineSeparator; }
  void SetLineSeparator(bool V) { FLineSeparator = V; }

 private:
  double FVertMargin = 0.5;
  String FLeftText;
  String FCenterText;
  String FRightText;
  TFont* FFont;
  bool FLineSeparator = false;
};

// ---- TqxRichEditStrings -------------------------------------------------------------

// The lines of a TqxCustomRichEdit, read and written through its messages
// (see the opening comment for the edges).
class TqxRichEditStrings : public TStrings {
  DECLARE_CLASS(TqxRichEditStrings, TStrings)
 public:
  explicit TqxRichEditStrings(TqxCustomRichEdit* RichEdit) : RichEdit(RichEdit) {}

  void Clear() override;
  void Delete(Integer Index) override;
  void Insert(Integer Index, const String& S) override;
  void AddStrings(TStrings* Strings) override;
  void LoadFromFile(const String& FileName, TEncoding* Encoding = nullptr) override;
  void LoadFromStream(TStream* Stream, TEncoding* Encoding = nullptr) override;
  void SaveToFile(const String& FileName, TEncoding* Encoding = nullptr) override;
  void SaveToStream(TStream* Stream, TEncoding* Encoding = nullptr) override;

 protected:
  String Get(Integer Index) const override;
  Integer GetCount() const override;
  void Put(Integer Index, const String& S) override;
  void SetTextStr(const String& Value) override;
  void SetUpdateState(bool Updating) override;

 private:
  // The platform's line list of the control.
  TStrings* PlatformLines() const;
  TqxCustomRichEdit* RichEdit;
};

// ---- TqxCustomRichEdit ----------------------------------------------------------------

class TqxCustomRichEdit : public TCustomRichEdit {
  DECLARE_CLASS(TqxCustomRichEdit, TCustomRichEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxCustomRichEdit(TComponent* AOwner);
  ~TqxCustomRichEdit() override;

  // ---- Introduced virtual operations, in slot order ----
  virtual void ClearHighlight();
  virtual bool GetReadOnly();
  virtual void BeginEditing() {}
  virtual void WriteFieldData(TObject* Sender) { (void)Sender; }
  virtual bool IsMemoLoaded() { return true; }
  virtual TField* GetField() { return nullptr; }
  virtual void DoURLOpen(const String& URL, bool& UseDefault);
  virtual void StreamIn(TStream* Stream, bool Selection, TEncoding* Encoding);
  virtual bool isTransparentEffective();
  virtual void LoadMemo() {}
  virtual void CreateDefaultPopupMenu();
  virtual void CreateDialogs();
  virtual void SetSelText(const String& Value);
  virtual Integer FindText(const String& SearchStr, Integer StartPos, Integer Length, TSearchTypes Options);
  virtual Integer FindTextBefore(const String& SearchStr, Integer StartPos, Integer Length, TSearchTypes Options);
  virtual bool InsertObjectDialog();
  virtual bool ObjectPropertiesDialog();
  virtual bool Execute();
  virtual bool ExecuteFindDialog();
  virtual bool ExecuteReplaceDialog();
  virtual bool ExecuteFontDialog();
  virtual bool ExecuteParagraphDialog();
  virtual bool ExecuteTabDialog();
  virtual bool FindNextMatch();
  virtual bool FindReplace();
  virtual bool FindReplaceText(const String& SearchText, const String& ReplaceText, TSearchTypes SearchTypes);
  virtual void DoInitDialog(TForm* Form);
  virtual void DoCloseDialog(TForm* Form);
  virtual void DoCreateDialog(TForm* Form);
  virtual bool MSWordSpellChecker();
  virtual bool MSWordPrintDocument(const String& TemplateFileName);
  virtual void DoPrintHeader(const TRect& DrawRect, Integer PageNumber, String& LeftText, String& CenterText,
                             String& RightText, bool& DoDefault);
  virtual void DoPrintFooter(const TRect& DrawRect, Integer PageNumber, String& LeftText, String& CenterText,
                             String& RightText, bool& DoDefault);
  // Prints the text with the header, footer, margins and the page range of
  // Patch[8]..Patch[9] (0: open); see qxrichedPrint.cpp. No printer raises
  // EPrinter; a failing footer event or printer drops the job (Abort) and
  // passes the failure on; the range slots are 0 again afterwards.
  void Print(const String& Caption) override;

  // ---- Rich text of the selection, streams, blobs ----
  // The stream-in callback's cookie (see StreamIn).
  struct TStreamInCookie;
  void GetRTFSelection(TStream* DestStream);
  void PutRTFSelection(TStream* SourceStream);
  void CopyRichEditFromBlob(TField* Field);
  void CopyRichEdittoBlob(TField* Field);
  // This control's rich text (plain text with PlainText) into another rich
  // edit, by RichEditCopyMethod: through a TqxRichMemoryStream (Dest's
  // MaxLength raised by one while it loads) or a temporary file (deleted
  // on every path; "Fail to create temporary file." when none can be had).
  // A bound control whose blob is not loaded copies straight from the blob.
  void CopyRichEditTo(TCustomRichEdit* Dest);
  // Appends Source's rich text, formats kept, at the end of this control;
  // Source must be a TqxCustomRichEdit (another class raises EInvalidCast;
  // none appends nothing) and is switched to rich text first.
  void AppendRichEditFrom(TCustomRichEdit* Source);
  String GetRTFText();
  void SetRtfText(const String& InsertText);
  void InsertBitmap(TBitmap* Pict);

  // ---- Window, OLE, pop-up ----
  TqxRichSelectionType SelectionType();
  String GetSelText();
  void DoVerb(Integer Verb);

  // ---- Formatting, find, undo and clipboard queries ----
  bool CanPaste();
  bool CanCut();
  bool CanUndo();
  bool CanRedo();
  void Undo();
  void Redo();
  bool CanFindNext() { return !LastSearchText.empty(); }
  void SetStyleAttribute(TFontStyle Attr, bool AttrOn);
  void SetBold(bool Value);
  void SetItalic(bool Value);
  void SetUnderline(bool Value);
  void GetParaFormat(TqxParaFormat2& Format);
  void GetParaIndent(Integer& LeftIndent, Integer& RightIndent, Integer& FirstIndent);
  void SetParaFormat(TqxRichEditParaOptions Options, const String& Alignment, bool BulletStyle, Integer LeftIndent,
                     Integer RightIndent = 0, Integer FirstLineIndent = 0, Integer TabCount = 0,
                     const Integer* TabArray = nullptr, Integer SpaceBefore = 0, Integer SpaceAfter = 0,
                     Integer LineSpacing = 0, Integer LineSpacingRule = 0);
  void SetBullet(bool Value);

  // ---- Find and replace, character format, highlight, units ----
  // The find dialog's and the replace dialog's buttons (wired by
  // CreateDialogs): Find Next, Replace or Replace All, and closing.
  void FindDialogFind(TObject* Sender);
  void ReplaceDialogReplace(TObject* Sender);
  void FindDialogClose(TObject* Sender);
  // The selection's character format: the face cut to 31 characters, its
  // character set by GetCharSetOfFontName, the size in points (height =
  // size x 20 twips), the style's four effects and, unless it is
  // qxRichNoColor, the colour.
  void SetRichEditFontAttributes(const String& FontName, Integer FontSize, TFontStyles FontStyle,
                                 TColor FontColor);
  // The control font's character set with Patch[4] on; else that of the
  // face's first font on the screen; else, for a face the screen lacks,
  // the control font's.
  TFontCharset GetCharSetOfFontName(const String& FaceName);
  // The selection's background: -1 clears the highlighting first and then
  // takes the control's colour; version 1 stops after that. The selection
  // is then collapsed to its start.
  void SetTextBackgroundColor(TColor BackColor);
  TColor GetTextBackgroundColor();
  // Lengths in MeasurementUnits (2.537 cm to the inch, 1440 twips):
  // FormatUnitStr writes the shortest number with "''" or " cm";
  // RoundedFormatUnitStr snaps to 1/Intervals of the unit first (0: 8 for
  // inches, 20 for centimetres); UnitStrToTwips drops trailing "' cmCM"
  // and reads the rest with the locale's decimal separator (EConvertError
  // for a text that is no number); TwipsToUnits rounds to two decimals.
  String FormatUnitStr(double Value);
  String RoundedFormatUnitStr(double Units, Integer Intervals);
  Integer UnitStrToTwips(const String& Str);
  Integer UnitsToTwips(double Value);
  double TwipsToUnits(Integer Value);

  // ---- Printing ----
  TqxRichEditWidth EffectiveEditWidth();
  void SetEditRect();
  void PrintPreview();
  // Hands PrintPageSize to the current printer's device mode as its paper.
  void UpdatePrinter();
  // The area the text prints into, in twips from the printable area's
  // top-left: the margins less the printer's offsets, never negative, never
  // beyond the paper; margins wider than the page give an empty width
  // (right equals left) and an empty height, never a negative one.
  TRect GetPrinterRect();

  // ---- Word processor and converters ----
  void StartMSWordMonitoring(const String& TempFileName);
  void StopMSWordMonitoring();
  void Import(const String& Format, const String& FileName);
  void Export(const String& Format, const String& FileName);

  // ---- Properties ----
  TqxRichEditStrings* Lines() const override { return FLines; }
  void SetLines(TStrings* Value);
  Integer RichEditVersion() const { return FRichEditVersion; }
  void SetRichEditVersion(Integer Value);
  Integer MSVersion() const { return FMSVersion; }
  void SetMSVersion(Integer Value) { FMSVersion = Value; }
  TqxRichEditPopupOptions PopupOptions() const { return FPopupOptions; }
  void SetPopupOptions(TqxRichEditPopupOptions Value) { FPopupOptions = Value; }
  TqxRichEditOptions EditorOptions() const { return FEditorOptions; }
  void SetEditorOptions(TqxRichEditOptions Value) { FEditorOptions = Value; }
  const String& EditorCaption() const { return FEditorCaption; }
  void SetEditorCaption(const String& Value) { FEditorCaption = Value; }
  TqxFormPosition* EditorPosition() const { return FEditorPosition; }
  void SetEditorPosition(TqxFormPosition* Value) { FEditorPosition->Assign(Value); }
  TqxMeasurementUnits MeasurementUnits() const { return FMeasurementUnits; }
  void SetMeasurementUnits(TqxMeasurementUnits Value) { FMeasurementUnits = Value; }
  TqxRichEditWidth EditWidth() const { return FEditWidth; }
  void SetEditWidth(TqxRichEditWidth Value);
  TqxPrintMargins* PrintMargins() const { return FPrintMargins; }
  void SetPrintMargins(TqxPrintMargins* Value) { FPrintMargins->Assign(Value); }
  TqxRTFHeaderFooter* PrintHeader() const { return FPrintHeader; }
  void SetPrintHeader(TqxRTFHeaderFooter* Value) { FPrintHeader->Assign(Value); }
  TqxRTFHeaderFooter* PrintFooter() const { return FPrintFooter; }
  void SetPrintFooter(TqxRTFHeaderFooter* Value) { FPrintFooter->Assign(Value); }
  Integer PrintPageSize() const { return FPrintPageSize; }
  void SetPrintPageSize(Integer Value);
  const String& PrintJobName() const { return FPrintJobName; }
  void SetPrintJobName(const String& Value) { FPrintJobName = Value; }
  const String& PrintPreviewCaption() const { return FPrintPreviewCaption; }
  void SetPrintPreviewCaption(const String& Value) { FPrintPreviewCaption = Value; }
  TqxRichEditOleOptions OleOptions() const { return FOleOptions; }
  void SetOleOptions(TqxRichEditOleOptions Value);
  TqxRichEditCopyMethod RichEditCopyMethod() const { return FRichEditCopyMethod; }
  void SetRichEditCopyMethod(TqxRichEditCopyMethod Value) { FRichEditCopyMethod = Value; }
  bool AutoURLDetect() const { return FAutoURLDetect; }
  void SetAutoURLDetect(bool Value);
  bool WordWrap() const { return TCustomMemo::WordWrap(); }
  void SetWordWrap(bool Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  TColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TColor Value) { FHighlightColor = Value; }
  Integer GutterWidth() const { return FGutterWidth; }
  void SetGutterWidth(Integer Value);
  bool WantNavigationKeys() const { return FWantNavigationKeys; }
  void SetWantNavigationKeys(bool Value) { FWantNavigationKeys = Value; }
  TqxEditFrame* Frame() const { return FFrame; }
  void SetFrame(TqxEditFrame* Value) { FFrame->Assign(Value); }
  TSpeedButton* UserSpeedButton1() const { return FUserSpeedButton1; }
  void SetUserSpeedButton1(TSpeedButton* Value);
  TSpeedButton* UserSpeedButton2() const { return FUserSpeedButton2; }
  void SetUserSpeedButton2(TSpeedButton* Value);
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value);
  TqxRichEditNumberingLetter Numbering();
  void SetNumbering(TqxRichEditNumberingLetter Value);
  Integer BulletIndent() const { return FBulletIndent; }
  void SetBulletIndent(Integer Value);
  TField* Field() { return GetField(); }
  IOleObject* OleSelObject() const { return FOleSelObject; }
  IRichEditOle* RichEditOle() const { return FRichEditOle; }
  IRichEditOleCallback* RichEditOleCallback() const { return FRichEditOleCallback; }
  Integer ClickTime() const { return FClickTime; }
  void SetClickTime(Integer Value) { FClickTime = Value; }

  TqxURLOpenEvent OnURLOpen;
  TqxRTFDrawHeaderFooter OnPrintHeader;
  TqxRTFDrawHeaderFooter OnPrintFooter;
  TqxOnRichEditDlgEvent OnInitDialog;
  TqxOnRichEditDlgEvent OnCloseDialog;
  TqxOnRichEditDlgEvent OnCreateDialog;
  TqxRTFNotifyEvent OnMenuLoadClick;
  TqxRTFNotifyEvent OnMenuPrintClick;
  TqxRTFNotifyEvent OnMenuSaveAsClick;
  TqxRTFNotifyEvent OnMenuSaveAndExitClick;
  TNotifyEvent OnSpellCheck;

  // The run-time switches (indices 0 to 11), public like the other
  // controls' Patch arrays: other code may change them.
  Variant Patch;

 protected:
  // ---- Internal state, in declared order ----
  Integer StartingFindPos = 0;
  bool InResetToStart = false;
  String LastSearchText;
  TMenuItem* PopupEdit = nullptr;
  TMenuItem* PopupCut = nullptr;
  TMenuItem* PopupCopy = nullptr;
  TMenuItem* PopupPaste = nullptr;
  TMenuItem* PopupBold = nullptr;
  TMenuItem* PopupItalic = nullptr;
  TMenuItem* PopupUnderline = nullptr;
  TMenuItem* PopupFont = nullptr;
  TMenuItem* PopupBullet = nullptr;
  TMenuItem* PopupParagraph = nullptr;
  TMenuItem* PopupTabs = nullptr;
  TMenuItem* PopupFind = nullptr;
  TMenuItem* PopupReplace = nullptr;
  TMenuItem* PopupInsertObject = nullptr;
  TMenuItem* PopupSpellCheck = nullptr;
  TMenuItem* PopupSep1 = nullptr;
  TMenuItem* PopupSep2 = nullptr;
  TMenuItem* PopupSep3 = nullptr;
  TMenuItem* PopupSep4 = nullptr;
  TMenuItem* PopupSep5 = nullptr;
  TPopupMenu* DefaultPopupMenu = nullptr;
  bool OrigHideSelection = false;
  TList* OleMenuItemList = nullptr;
  // The last monitor thread started; cleared by the thread when it ends, so
  // a stop after its end touches nothing.
  std::shared_ptr<TThread*> MSWordThread;
  bool InParentChanging = false;
  bool SkipChange = false;
  bool InMouseUp = false;
  bool SkipPaint = false;
  bool SkipErase = false;
  bool URLDetectButtonPressed = false;
  TStream* ReloadStream = nullptr;
  bool UseReloadStream = false;
  bool NewDataFormat = false;
  Integer OldLineCount = 0;
  Integer OldCharPos = 0;
  Integer OrigWin32MajorVersion = 0;
  bool BeforePopup = false;
  bool BoundMode = false;
  Integer ScreenPixelsPerInch = 0;
  TqxCustomRichEdit* DialogRichEdit = nullptr;
  TForm* RichEditForm = nullptr;
  TFindDialog* FindDialog1 = nullptr;
  TReplaceDialog* ReplaceDialog1 = nullptr;
  TFontDialog* FontDialog1 = nullptr;
  TColor LastColor = qxRichNoColor;
  Integer TotalPages = 0;

 protected:
  // ---- Platform overrides ----
  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  void ReadState(TReader* Reader) override;
  void WriteState(TWriter* Writer) override;
  void WndProc(TMessage& Message) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void DblClick() override;
  void SelectionChange() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TPopupMenu* GetPopupMenu() override;
  // The change notification follows the event mask's ENM_CHANGE, text set
  // from code included (Lines.SetText switches it off).
  void Change() override;
  bool ChangeNotified();

  // ---- Message handlers ----
  void WMNCDestroy(TMessage& Message);
  void WMRButtonUp(TMessage& Message);
  void WMVScroll(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMChar(TMessage& Message);
  void CNKeyDown(TWMKey& Message);
  void CMFontChanged(TMessage& Message);
  void CMShowingChanged(TMessage& Message);
  // The default pop-up menu's rules (the pop-up event).
  void DefaultPopupMenuPopup(TObject* Sender);
  // The actions of the default pop-up menu's items.
  void PopupItemClick(TObject* Sender);
  // An object verb of the pop-up menu (its tag is the verb index).
  void VerbItemClick(TObject* Sender);
  void ObjectPropertiesItemClick(TObject* Sender);
  // Fills FObjectVerbs from the selected object's verbs.
  void LoadVerbList();
  // The links (EN_LINK): true when the notification was one.
  bool HandleLinkNotify(TMessage& Message);
  // The window procedure's own cases; true when the message is done.
  bool PreviewMessage(TMessage& Message);

 private:
  friend class TqxRichEditStrings;
  // The few internal values the editor window, the print preview, the
  // ruler and the OLE callback use (qxrichedInternal.h).
  friend struct qxrichtext::TRichEditCompanions;
  // The default pop-up menu's items in their order, each with its caption
  // setting, the option that shows it and its action.
  struct TPopupRow;
  static const TPopupRow kPopupRows[];
  // Reads the default pop-up menu's captions again from the settings.
  void RefreshPopupCaptions();
  // Opens Dialog for a find run (Other is the second find dialog).
  bool OpenFindDialog(TFindDialog* Dialog, TFindDialog* Other);
  // One find run with the find or the replace dialog: replacing the match
  // at the caret first when Replace, then the next match, again while the
  // dialog asks for Replace All. True when a match was found or replaced.
  bool RunFind(TFindDialog* Dialog, bool Replace, const String& ReplaceText);
  void ReadRichEditVersion(TReader* Reader);
  void WriteRichEditVersion(TWriter* Writer);
  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream);

 protected:
  // ---- Internal state with an F name, in declared order ----
  HMODULE FLibHandle = 0;
  IOleObject* FOleSelObject = nullptr;
  IRichEditOle* FRichEditOle = nullptr;
  IRichEditOleCallback* FRichEditOleCallback = nullptr;
  TStringList* FObjectVerbs = nullptr;
  TPopupMenu* FVerbMenu = nullptr;
  TControlCanvas* FCanvas = nullptr;
  TqxDBRichEdit* FPaintControl = nullptr;
  Integer FBulletIndent = 0;
  Word FNumberingStyle = 0;
  bool FFocused = false;
  Integer FClickTime = 0;

  // ---- Property fields ----
  TqxRichEditStrings* FLines = nullptr;
  Integer FRichEditVersion = 2;
  Integer FMSVersion = 0;
  TqxRichEditPopupOptions FPopupOptions;
  TqxRichEditOptions FEditorOptions;
  String FEditorCaption;
  TqxFormPosition* FEditorPosition = nullptr;
  TqxMeasurementUnits FMeasurementUnits = TqxMeasurementUnits::muInches;
  TqxRichEditWidth FEditWidth = TqxRichEditWidth::rewWindowSize;
  TqxPrintMargins* FPrintMargins = nullptr;
  TqxRTFHeaderFooter* FPrintHeader = nullptr;
  TqxRTFHeaderFooter* FPrintFooter = nullptr;
  Integer FPrintPageSize = 0;
  String FPrintJobName;
  String FPrintPreviewCaption;
  TqxRichEditOleOptions FOleOptions;
  TqxRichEditCopyMethod FRichEditCopyMethod = TqxRichEditCopyMethod::recmByMemory;
  bool FAutoURLDetect = false;
  bool FHideSelection = false;
  TColor FHighlightColor = clYellow;
  Integer FGutterWidth = 0;
  bool FWantNavigationKeys = false;
  TqxEditFrame* FFrame = nullptr;
  TSpeedButton* FUserSpeedButton1 = nullptr;
  TSpeedButton* FUserSpeedButton2 = nullptr;
  String FTitle;
};

// ---- TqxDBRichEdit ------------------------------------------------------------------------

class TqxDBRichEdit : public TqxCustomRichEdit, public IqxGridRichEdit {
  DECLARE_CLASS(TqxDBRichEdit, TqxCustomRichEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxDBRichEdit(TComponent* AOwner);
  ~TqxDBRichEdit() override;

  // ---- Slot overrides ----
  bool GetReadOnly() override;
  void BeginEditing() override;
  void WriteFieldData(TObject* Sender) override;
  bool IsMemoLoaded() override { return FMemoLoaded; }
  TField* GetField() override;
  void LoadMemo() override;

  // Loads a blob field's content by streaming (the grid passes 2).
  void LoadBlobStart(TField* Field, Integer NumPackets) override;

  // ---- The grid's entry ----
  TWinControl* Control() override { return this; }
  void CopyRichEditFromBlob(TField* Field) override { TqxCustomRichEdit::CopyRichEditFromBlob(Field); }
  void LoadLinesFromStream(TStream* Stream) override;
  void AssignLinesFromField(TField* Field) override;
  String Text() override;
  void SetOnProtectChange(const TqxRichProtectChangeEvent& Handler) override;

  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  // A real change of parent: the content counts as not loaded after it.
  void SetParent(TWinControl* AParent) override;

  // ---- Properties ----
  TFieldDataLink* DataLink() const { return FDataLink; }
  String DataField() const;
  void SetDataField(const String& Value);
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  bool AutoDisplay() const { return FAutoDisplay; }
  void SetAutoDisplay(bool Value);
  TqxController* Controller() const { return FController; }
  void SetController(TqxController* Value);

 protected:
  TqxController* FController = nullptr;
  TFieldDataLink* FDataLink = nullptr;
  bool FAutoDisplay = false;
  bool FMemoLoaded = false;
  String FDataSave;

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateWnd() override;
  void Change() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;

  void CMGetDataLink(TMessage& Message);
  void CMEnter(TCMEnter& Message);
  void CMExit(TCMExit& Message);
  void WMCut(TMessage& Message);
  void WMPaste(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);
  void WMPaint(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);

 private:
  friend class TqxRichEditAdviseSink;
  void DataChange(TObject* Sender);
  void EditingChange(TObject* Sender);
  void UpdateData(TObject* Sender);
  // Focus flag changes: a non-blob field is shown again in its edit or
  // display form.
  void SetFocused(bool Value);
  // An advise sink's notification (0 data, 1 view, 2 rename, 3 save,
  // 4 close): a save marks the record edited.
  void AdviseNotify(Integer Code);
};

// ---- TqxRulerPanel -------------------------------------------------------------------------

class TqxTrackIcon;

// The editor window's ruler: a white scale in the measured rich edit's
// units (4 ticks a centimetre, 8 an inch, 2.537 cm to the inch) with three
// markers, the left indent of the following lines, the right indent and the
// first-line indent. The measured rich edit is the window's RichEdit1 when
// the panel's parent is a TqxRichEditForm, else the panel's RichEdit.
// Pixels and twips convert at that rich edit's ScreenPixelsPerInch,
// truncating. Without a measured rich edit the panel paints its white scale
// only; UpdateSize skips markers not made yet, and UpdateDragIcons and
// UpdateRulerProp do nothing until all three exist. A sender that is none
// of the markers changes nothing.
class TqxRulerPanel : public TPanel {
  DECLARE_CLASS(TqxRulerPanel, TPanel)
 public:
  explicit TqxRulerPanel(TComponent* AOwner);

  // The panel's width from the printable width (page less margins) of
  // DialogRichEdit; RulerRect and the markers' maxima follow.
  void UpdateSize(TqxCustomRichEdit* DialogRichEdit);
  // The markers placed from the selection's paragraph indents.
  void UpdateDragIcons();
  // A marker dropped (its end-of-drag handler): snapped to the unit's
  // ticks, kept 48 pixels apart, written to the selection's paragraphs.
  void UpdateRulerProp(TObject* Sender);
  // The rich edit the scale measures.
  TqxCustomRichEdit* MeasuredRichEdit();

  TRect RulerRect;
  TqxTrackIcon* LeftDragButton = nullptr;
  TqxTrackIcon* RightDragButton = nullptr;
  TqxTrackIcon* FirstLineDragButton = nullptr;
  TqxDBRichEdit* RichEdit = nullptr;

 protected:
  void Paint() override;
};

// Registers the unit's classes with their published properties (the record
// view and layouts find them by name). Called by InitializeQxRichText.
void RegisterQxRichEditClasses();
// The grid's entry: a TqxDBRichEdit owned by the grid.
IqxGridRichEdit* MakeGridRichEdit(TqxDBGrid* Grid);
