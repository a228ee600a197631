// Dialogs: message dialogs (MessageDlg, ShowMessage), input prompts
// (InputBox, InputQuery) and the open and save file dialogs.
//
// Every dialog first asks the back end's dialog script for an answer (the
// headless back end's scripted answers; kinds "MessageDlg", "InputBox",
// "OpenDialog", "SaveDialog") and logs what it showed and the answer given:
//   - message dialogs: Caption the title, Text the message, Result the modal
//     result; unscripted they take their default button (OK, else Yes, else
//     Retry) headless, and wait for the user otherwise;
//   - input prompts: Text the prompt, Value the text; Result mrOk or
//     mrCancel; unscripted and headless they take OK with the value as it
//     was;
//   - file dialogs: Text the filter, Value the chosen file (several: one per
//     line); Result mrOk or mrCancel; unscripted, the back end's file
//     chooser answers (see ui::SetFileDialogProc); without one (headless)
//     they are cancelled.
// Message dialogs and prompts are modal forms of the layer: they take the
// activation while they are up, so the form under them is activated again
// afterwards (its OnActivate runs).
#pragma once

#include <vector>

#include "platform/core/StringList.h"
#include "platform/ui/Forms.h"

// ---- Message dialogs ----------------------------------------------------------

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
DECLARE_ENUM_INFO(TMsgDlgType)
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
DECLARE_ENUM_INFO(TMsgDlgBtn)
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
constexpr TMsgDlgType mtWarning = TMsgDlgType::mtWarning, mtError = TMsgDlgType::mtError,
                      mtInformation = TMsgDlgType::mtInformation, mtConfirmation = TMsgDlgType::mtConfirmation,
                      mtCustom = TMsgDlgType::mtCustom;
constexpr TMsgDlgBtn mbYes = TMsgDlgBtn::mbYes, mbNo = TMsgDlgBtn::mbNo, mbOK = TMsgDlgBtn::mbOK,
                     mbCancel = TMsgDlgBtn::mbCancel, mbAbort = TMsgDlgBtn::mbAbort, mbRetry = TMsgDlgBtn::mbRetry,
                     mbIgnore = TMsgDlgBtn::mbIgnore, mbAll = TMsgDlgBtn::mbAll, mbNoToAll = TMsgDlgBtn::mbNoToAll,
                     mbYesToAll = TMsgDlgBtn::mbYesToAll, mbHelp = TMsgDlgBtn::mbHelp, mbClose = TMsgDlgBtn::mbClose;
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline const TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// The dialog form itself (not shown): title by type ("Warning", "Error",
// "Information", "Confirm"; the application's title for mtCustom), the
// message, one button per member of Buttons in the order above. An empty
// set gives an OK button.
TForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// The modal result of the button pressed (mrOk, mrYes, ...).
Integer MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, LongInt HelpCtx);
// At screen point X, Y (-1, -1: centred on the screen).
Integer MessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, LongInt HelpCtx, Integer X,
                      Integer Y);
Integer MessageDlgPosHelp(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, LongInt HelpCtx,
                          Integer X, Integer Y, const String& HelpFileName);
void ShowMessage(const String& Msg);
void ShowMessagePos(const String& Msg, Integer X, Integer Y);

// ---- Input prompts ------------------------------------------------------------

// Shows Prompt with an edit holding Value: true and the edited text on OK,
// false and Value unchanged on Cancel.
bool InputQuery(const String& ACaption, const String& APrompt, String& Value);
// The text entered, or ADefault when the prompt is cancelled.
String InputBox(const String& ACaption, const String& APrompt, const String& ADefault);

// ---- File dialogs --------------------------------------------------------------

enum class TOpenOption {
  ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
  ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
  ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify,
  ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
DECLARE_ENUM_INFO(TOpenOption)
using TOpenOptions = TSet<TOpenOption>;

// One "description|pattern" pair of a filter string.
struct TFileFilter {
  String Description;
  String Pattern;  // "*.xls" or "*.txt;*.log"
};
// The pairs of a filter ("Excel|*.xls|All|*.*"); a description without its
// pattern at the end is dropped, empty parts are kept as they are.
std::vector<TFileFilter> ParseFileFilter(const String& Filter);

class TCommonDialog : public TComponent {
  DECLARE_CLASS(TCommonDialog, TComponent)
 public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  virtual bool Execute() { return false; }
  THelpContext HelpContext() const { return helpContext_; }
  void SetHelpContext(THelpContext V) { helpContext_ = V; }
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  THelpContext helpContext_ = 0;
};

class TOpenDialog : public TCommonDialog {
  DECLARE_CLASS(TOpenDialog, TCommonDialog)
 public:
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;
  // True with FileName (and Files) set to the choice; false on cancel, with
  // FileName, Files and FilterIndex as they were.
  bool Execute() override;
  const String& FileName() const { return fileName_; }
  void SetFileName(const String& V) { fileName_ = V; }
  TStrings* Files() const { return files_; }
  const String& Filter() const { return filter_; }
  void SetFilter(const String& V) { filter_ = V; }
  // 1-based; out of range shows the first filter.
  Integer FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(Integer V) { filterIndex_ = V; }
  const String& InitialDir() const { return initialDir_; }
  void SetInitialDir(const String& V) { initialDir_ = V; }
  // Added (with ".") to a chosen name that has no extension.
  const String& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const String& V) { defaultExt_ = V; }
  const String& Title() const { return title_; }
  void SetTitle(const String& V) { title_ = V; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions V) { options_ = V; }

 protected:
  virtual bool IsSave() const { return false; }
  String fileName_;
  String filter_;
  String initialDir_;
  String defaultExt_;
  String title_;
  Integer filterIndex_ = 1;
  TOpenOptions options_{TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing};
  TStrings* files_ = nullptr;
};

class TSaveDialog : public TOpenDialog {
  DECLARE_CLASS(TSaveDialog, TOpenDialog)
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

 protected:
  bool IsSave() const override { return true; }
};

void RegisterDialogClasses();

// ---- The back end's file chooser --------------------------------------------------

namespace ui {

struct TFileDialogRequest {
  bool Save = false;
  HWND Owner = 0;  // the active form's window
  String Title;
  String InitialDir;
  String FileName;
  std::vector<TFileFilter> Filters;
  Integer FilterIndex = 1;  // 1-based, within Filters (1 when there are none)
  String DefaultExt;
  bool MultiSelect = false;
  bool OverwritePrompt = false;
  bool FileMustExist = false;
};
struct TFileDialogAnswer {
  std::vector<String> Files;  // full paths; empty: cancelled
  Integer FilterIndex = 1;
};
// A file chooser of the back end (GTK: GtkFileChooserNative). It runs modal
// to the owner and keeps the layer's timers and painting going meanwhile;
// true when files were chosen.
using TFileDialogProc = bool (*)(const TFileDialogRequest& Request, TFileDialogAnswer& Answer);
// Installs the chooser; returns the previous one (nullptr: none).
TFileDialogProc SetFileDialogProc(TFileDialogProc Proc);

}  // namespace ui

// ---- Find, replace and font dialogs ------------------------------------------------

#include "platform/ui/CommonDialogs.h"  // IWYU pragma: export

// The print and page-setup dialogs.
#include "platform/ui/PrintDialogs.h"  // IWYU pragma: export
