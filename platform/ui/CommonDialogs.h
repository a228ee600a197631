// The find, replace and font dialogs.
//
// TFindDialog and TReplaceDialog are modeless: Execute shows the dialog (or
// brings it forward when it is up) above the form that was active, and
// returns true at once. The buttons report through events while the
// dialog stays up:
//   - Find Next (and Enter in the edits) sets frFindNext and fires OnFind;
//   - Replace sets frReplace, Replace All sets frReplaceAll, and both fire
//     OnReplace (the replace dialog's Find Next fires OnFind as well);
//   - Cancel, Escape and the title bar's close close the dialog and fire
//     OnClose; CloseDialog closes it from the program, OnClose included.
// Each press clears the three action flags before setting its own, so a
// handler sees exactly one of them. FindText, ReplaceText and the check
// boxes (Match case, Whole word, the direction) are read back into the
// properties before an event fires. The frHide* flags leave a control out,
// the frDisable* flags grey it; frShowHelp adds a Help button that does
// nothing else here. Left and Top place the dialog (screen pixels; -1: the
// owner's centre) and follow it when the user moves it.
//
// TFontDialog is modal: Execute shows Font (face, size, style, colour,
// character set, pitch) and on OK writes the choice back into Font and
// returns true; Cancel leaves Font untouched. The face list comes from the
// Device: the screen's families, the printer's, or both (fdBoth, their
// union); with fdWysiwyg only the faces both have. fdEffects shows
// strike-out, underline and the sixteen-colour list; fdLimitSize keeps the
// size within MinFontSize..MaxFontSize (0: no bound); fdForceFontExist
// refuses a face that is not in the list. A size text that is not a whole
// number is refused with the conversion error in the standard message box,
// the size as it was. The sample shows the choice (Chinese included).
//
// Each dialog asks the back end's script first and logs what it showed,
// as the other dialogs of the layer do (see docs/platform-dialogs.md):
//   - "FindDialog" / "ReplaceDialog": Text the find text when shown. A
//     scripted answer is pressed once the dialog is up: Result mrOk is Find
//     Next, mrYes Replace, mrAll Replace All, mrCancel closes; its Value
//     ("FindText=...;ReplaceText=...") is typed in first. Unscripted, the
//     dialog waits for the user, headless too (it is modeless).
//   - "FontDialog": Text the face shown; Result mrOk or mrCancel; Value the
//     font the window showed as "Name=...;Size=...;Style=...;Color=..."
//     (styles from "BIUS", the colour as ColorToString gives it). A scripted
//     Value sets those it names; a scripted mrOk takes OK's check (a refused
//     size or face answers mrCancel), mrNone leaves the window to the input
//     that follows. Unscripted and headless it takes OK as it stands.
#pragma once

#include "platform/ui/Dialogs.h"

// ---- Find and replace -------------------------------------------------------

enum class TFindOption {
  frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown, frMatchCase, frDisableMatchCase,
  frDisableUpDown, frDisableWholeWord, frReplace, frReplaceAll, frWholeWord, frShowHelp
};
DECLARE_ENUM_INFO(TFindOption)
using TFindOptions = TSet<TFindOption>;
constexpr TFindOption frDown = TFindOption::frDown, frFindNext = TFindOption::frFindNext,
                      frHideMatchCase = TFindOption::frHideMatchCase, frHideWholeWord = TFindOption::frHideWholeWord,
                      frHideUpDown = TFindOption::frHideUpDown, frMatchCase = TFindOption::frMatchCase,
                      frDisableMatchCase = TFindOption::frDisableMatchCase,
                      frDisableUpDown = TFindOption::frDisableUpDown,
                      frDisableWholeWord = TFindOption::frDisableWholeWord, frReplace = TFindOption::frReplace,
                      frReplaceAll = TFindOption::frReplaceAll, frWholeWord = TFindOption::frWholeWord,
                      frShowHelp = TFindOption::frShowHelp;

class TFindDialogForm;

class TFindDialog : public TCommonDialog {
  DECLARE_CLASS(TFindDialog, TCommonDialog)
 public:
  explicit TFindDialog(TComponent* AOwner);
  ~TFindDialog() override;
  // Shows the dialog, or brings it forward with its edit focused; true.
  bool Execute() override;
  // Closes the dialog (OnClose fires); nothing when it is not up.
  void CloseDialog();
  const String& FindText() const { return findText_; }
  void SetFindText(const String& V);
  TFindOptions Options() const { return options_; }
  void SetOptions(TFindOptions V);
  Integer Left() const;
  void SetLeft(Integer V);
  Integer Top() const;
  void SetTop(Integer V);
  // The dialog's form while it is up, else nullptr.
  TForm* Form() const;
  TNotifyEvent OnFind;

  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  friend class TFindDialogForm;
  virtual bool IsReplace() const { return false; }
  virtual void DoFind();
  virtual void DoReplace() {}
  // The dialog window was taken down (by a button, Escape or CloseDialog).
  void FormClosed();
  String findText_;
  String replaceText_;
  TFindOptions options_{frDown};
  Integer left_ = -1;
  Integer top_ = -1;
  TFindDialogForm* form_ = nullptr;
};

class TReplaceDialog : public TFindDialog {
  DECLARE_CLASS(TReplaceDialog, TFindDialog)
 public:
  explicit TReplaceDialog(TComponent* AOwner) : TFindDialog(AOwner) {}
  const String& ReplaceText() const { return replaceText_; }
  void SetReplaceText(const String& V);
  TNotifyEvent OnReplace;

 protected:
  bool IsReplace() const override { return true; }
  void DoReplace() override;
};

// ---- Font -----------------------------------------------------------------------

enum class TFontDialogDevice { fdScreen, fdPrinter, fdBoth };
DECLARE_ENUM_INFO(TFontDialogDevice)
constexpr TFontDialogDevice fdScreen = TFontDialogDevice::fdScreen, fdPrinter = TFontDialogDevice::fdPrinter,
                            fdBoth = TFontDialogDevice::fdBoth;

enum class TFontDialogOption {
  fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, fdNoOEMFonts,
  fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize, fdScalableOnly,
  fdApplyButton
};
DECLARE_ENUM_INFO(TFontDialogOption)
using TFontDialogOptions = TSet<TFontDialogOption>;
constexpr TFontDialogOption fdAnsiOnly = TFontDialogOption::fdAnsiOnly,
                            fdTrueTypeOnly = TFontDialogOption::fdTrueTypeOnly,
                            fdEffects = TFontDialogOption::fdEffects,
                            fdFixedPitchOnly = TFontDialogOption::fdFixedPitchOnly,
                            fdForceFontExist = TFontDialogOption::fdForceFontExist,
                            fdNoFaceSel = TFontDialogOption::fdNoFaceSel,
                            fdNoOEMFonts = TFontDialogOption::fdNoOEMFonts,
                            fdNoSimulations = TFontDialogOption::fdNoSimulations,
                            fdNoSizeSel = TFontDialogOption::fdNoSizeSel,
                            fdNoStyleSel = TFontDialogOption::fdNoStyleSel,
                            fdNoVectorFonts = TFontDialogOption::fdNoVectorFonts,
                            fdShowHelp = TFontDialogOption::fdShowHelp, fdWysiwyg = TFontDialogOption::fdWysiwyg,
                            fdLimitSize = TFontDialogOption::fdLimitSize,
                            fdScalableOnly = TFontDialogOption::fdScalableOnly,
                            fdApplyButton = TFontDialogOption::fdApplyButton;

class TFontDialog : public TCommonDialog {
  DECLARE_CLASS(TFontDialog, TCommonDialog)
 public:
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;
  // Modal: true with Font set to the choice on OK, false and Font as it
  // was on Cancel.
  bool Execute() override;
  TFont* Font() const { return font_; }
  void SetFont(TFont* V);
  TFontDialogDevice Device() const { return device_; }
  void SetDevice(TFontDialogDevice V) { device_ = V; }
  TFontDialogOptions Options() const { return options_; }
  void SetOptions(TFontDialogOptions V) { options_ = V; }
  Integer MinFontSize() const { return minFontSize_; }
  void SetMinFontSize(Integer V) { minFontSize_ = V; }
  Integer MaxFontSize() const { return maxFontSize_; }
  void SetMaxFontSize(Integer V) { maxFontSize_ = V; }
  // The faces the dialog lists for its Device and Options, sorted.
  std::vector<String> FaceNames() const;

 private:
  TFont* font_ = nullptr;
  TFontDialogDevice device_ = fdScreen;
  TFontDialogOptions options_{fdEffects};
  Integer minFontSize_ = 0;
  Integer maxFontSize_ = 0;
};

void RegisterCommonDialogClasses();
