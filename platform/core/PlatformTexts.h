// The platform's own texts that reach the user (message box captions and
// buttons, the input prompt's buttons, the file dialogs' default titles,
// the spreadsheet and word-processing servers' notices, the month
// calendar's today line, the database connection's errors, the OLE
// dialogs' pages, labels and buttons, the find, replace and font dialogs) in
// the program's language, and the locale the toolkit's own dialogs (the
// GTK file chooser) run under. They live in the core so that every floor
// that reports to the user (the data sets, the windows, the automation
// servers) reads the one table.
//
// The program selects its language once at start, before the first window
// (English until it does; the Traditional Chinese tool selects it first
// thing in main). Each language is one table of every text. The locale
// covers only what the toolkit needs for its words and characters (LC_CTYPE,
// LC_MESSAGES, LC_TIME); numbers and dates the framework formats follow its
// own FormatSettings whatever the locale, and LC_NUMERIC and LC_COLLATE stay
// "C". The component libraries' own texts are theirs and stay English.
#pragma once

#include "platform/core/SysRoutines.h"

enum class TPlatformLanguage { English, TraditionalChinese };

enum class TPlatformText {
  // Message dialog captions by type.
  MsgDlgWarning,
  MsgDlgError,
  MsgDlgInformation,
  MsgDlgConfirm,
  // Button captions, with their accelerator marks.
  MsgDlgYes,
  MsgDlgNo,
  MsgDlgOK,
  MsgDlgCancel,
  MsgDlgAbort,
  MsgDlgRetry,
  MsgDlgIgnore,
  MsgDlgAll,
  MsgDlgNoToAll,
  MsgDlgYesToAll,
  MsgDlgHelp,
  MsgDlgClose,
  // The file dialogs' titles when they have none of their own.
  OpenDialogTitle,
  SaveDialogTitle,
  // The spreadsheet server saved a visible workbook that no program of the
  // desktop opened; "%s" is the file.
  WorkbookNotOpened,
  // The same for a document of the word-processing server.
  DocumentNotOpened,
  // The month calendar's today line, before today's date.
  MonthCalToday,
  // The first line of a database error, before the server's own text on
  // the next line: what happened and what the operator can do.
  DbConnectionLost,     // the link to the server broke or the server ended it
  DbServerUnreachable,  // no server answered at the address
  DbCannotOpen,         // the server cannot open the database file
  DbLoginRefused,       // user name or password refused
  DbStatementFailed,    // the server refused a statement ("" : no first line)
  // The OLE dialogs: insert object (which lists nothing here) and the
  // object-properties sheet with its three pages. OleSizeBytes has "%s"
  // for the number; OleObjectLabel labels a generic object icon.
  OleInsertObjectCaption,
  OleObjectTypeLabel,
  OleNoObjectTypes,
  OlePageGeneral,
  OlePageView,
  OlePageLink,
  OleTypeLabel,
  OleSizeLabel,
  OleLocationLabel,
  OleSizeUnknown,
  OleSizeBytes,
  OleDisplayContent,
  OleDisplayIcon,
  OleScaleLabel,
  OleLinkSourceLabel,
  OleUpdateLabel,
  OleUpdateAutomatic,
  OleUpdateManual,
  OleLastUpdateLabel,
  OleOpenSource,
  OleUpdateNow,
  OleBreakLink,
  OleObjectLabel,
  // The find dialog's title, the replace dialog's and their labels, buttons and check boxes.
  FindDialogCaption,
  ReplaceDialogCaption,
  FindWhatLabel,
  ReplaceWithLabel,
  FindNextButton,
  ReplaceButton,
  ReplaceAllButton,
  MatchWholeWordCheck,
  MatchCaseCheck,
  DirectionGroup,
  DirectionUp,
  DirectionDown,
  // The font dialog: title, labels, the four styles, the effects and the sample ("%s" the sample's Chinese part when the font has Chinese characters, else empty).
  FontDialogCaption,
  FontFaceLabel,
  FontStyleLabel,
  FontSizeLabel,
  FontStyleRegular,
  FontStyleItalic,
  FontStyleBold,
  FontStyleBoldItalic,
  FontEffectsGroup,
  FontStrikeOut,
  FontUnderline,
  FontColorLabel,
  FontSampleGroup,
  FontSampleText,
  // A face typed in the font dialog that is not in its list.
  FontNotInList,
  // A size outside the dialog's limits; the two "%d" are the limits.
  FontSizeRange,
  // The sixteen colours of the font dialog's list, in its order.
  FontColorBlack,
  FontColorMaroon,
  FontColorGreen,
  FontColorOlive,
  FontColorNavy,
  FontColorPurple,
  FontColorTeal,
  FontColorGray,
  FontColorSilver,
  FontColorRed,
  FontColorLime,
  FontColorYellow,
  FontColorBlue,
  FontColorFuchsia,
  FontColorAqua,
  FontColorWhite,
  // The print dialog (PrintDlgPageRangeError has "%d" for the first and
  // the last page) and the page-setup dialog.
  PrintDlgCaption,
  PrintDlgPrinter,
  PrintDlgName,
  PrintDlgPrintToFile,
  PrintDlgRange,
  PrintDlgAll,
  PrintDlgPages,
  PrintDlgSelection,
  PrintDlgFrom,
  PrintDlgTo,
  PrintDlgCopies,
  PrintDlgNumberOfCopies,
  PrintDlgCollate,
  PrintDlgPageRangeError,
  PrintDlgCopiesError,
  PageSetupCaption,
  PageSetupPaper,
  PageSetupSize,
  PageSetupOrientation,
  PageSetupPortrait,
  PageSetupLandscape,
  PageSetupMarginsInches,
  PageSetupMarginsMillimeters,
  PageSetupLeft,
  PageSetupRight,
  PageSetupTop,
  PageSetupBottom,
  PageSetupMarginError,
  Count
};

void SelectPlatformLanguage(TPlatformLanguage Language);
TPlatformLanguage PlatformLanguage();
// The text in the selected language (never null).
const Char* PlatformText(TPlatformText Text);
// The locale the toolkit's dialogs run under for the selected language
// ("zh_TW.UTF-8"), or "" to leave the process's locale alone (English).
const char* PlatformToolkitLocale();
