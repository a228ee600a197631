// Message dialogs, input prompts and file dialogs: scripted answers and the
// log through the back end's dialog script, modal forms of the layer for
// the message dialogs and prompts, and the back end's file chooser.
#include <algorithm>
#include <optional>

#include "platform/core/FileUtils.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/common/ControlText.h"
#include "platform/ui/dialogs/DialogForm.h"
#include "platform/ui/dialogs/DialogMessageBox.h"
#include "platform/ui/winsys/Backend.h"
#include "platform_uiLayouts.h"

// Registers the enumerators' names for the type-info system. The tables below index by enumerator
// value, so they assume the same order: looks in Paint for TMsgDlgType, and kButtons for
// TMsgDlgBtn.
IMPLEMENT_ENUM_INFO(TMsgDlgType, u"mtWarning", u"mtError", u"mtInformation", u"mtConfirmation", u"mtCustom")
IMPLEMENT_ENUM_INFO(TMsgDlgBtn, u"mbYes", u"mbNo", u"mbOK", u"mbCancel", u"mbAbort", u"mbRetry", u"mbIgnore", u"mbAll",
                    u"mbNoToAll", u"mbYesToAll", u"mbHelp", u"mbClose")
IMPLEMENT_ENUM_INFO(TOpenOption, u"ofReadOnly", u"ofOverwritePrompt", u"ofHideReadOnly", u"ofNoChangeDir",
                    u"ofShowHelp", u"ofNoValidate", u"ofAllowMultiSelect", u"ofExtensionDifferent",
                    u"ofPathMustExist", u"ofFileMustExist", u"ofCreatePrompt", u"ofShareAware",
                    u"ofNoReadOnlyReturn", u"ofNoTestFileCreate", u"ofNoNetworkButton", u"ofNoLongNames",
                    u"ofOldStyleDialog", u"ofNoDereferenceLinks", u"ofEnableIncludeNotify", u"ofEnableSizing",
                    u"ofDontAddToRecent", u"ofForceShowHidden")

namespace {

// The form every message dialog and input prompt of this file runs. It adds to the scripted form
// only the painted type mark.
class TDialogForm : public TScriptedDialogForm {
  DECLARE_CLASS(TDialogForm, TScriptedDialogForm)
 public:
  TDialogForm(TComponent* AOwner, Integer Dummy) : TScriptedDialogForm(AOwner, Dummy) {}
  // The type's mark drawn at the top left (none for mtCustom).
  TMsgDlgType Mark = TMsgDlgType::mtCustom;

 protected:
  void Paint() override {
    TForm::Paint();
    if (Mark == TMsgDlgType::mtCustom) return;
    struct TLook {
      COLORREF Fill;
      const Char* Glyph;
    };
    static const TLook looks[] = {{RGB(230, 170, 0), u"!"}, {RGB(200, 0, 0), u"X"},
                                  {RGB(0, 102, 204), u"i"}, {RGB(0, 102, 204), u"?"}};
    // Mark indexes looks by value, so mtWarning through mtConfirmation map to entries 0 to 3.
    // mtCustom returned early above, so the index never reaches 4.
    const TLook& l = looks[static_cast<int>(Mark)];
    HDC dc = Canvas()->Handle();
    HBRUSH b = CreateSolidBrush(l.Fill);
    HGDIOBJ ob = SelectObject(dc, b);
    HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
    // A 32 by 32 circle at (10, 10). MakeMessageDialog leaves room for it by starting the text at
    // 10 + 32 + 10 = 52.
    Ellipse(dc, 10, 10, 42, 42);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    // The brush is deselected above before it is deleted, because GDI does not free an object that
    // is still selected.
    DeleteObject(b);
    LOGFONTW lf{};
    GetObjectW(Font()->Handle(), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    // A negative lfHeight asks for a character height of 20 pixels, whatever the form font's size.
    lf.lfHeight = -20;
    HFONT f = CreateFontIndirectW(&lf);
    HGDIOBJ of = SelectObject(dc, f);
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old = SetTextColor(dc, RGB(255, 255, 255));
    RECT r{10, 10, 42, 42};
    DrawTextW(dc, l.Glyph, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, old);
    SetBkMode(dc, mode);
    SelectObject(dc, of);
    DeleteObject(f);
  }
};

struct TBtnInfo {
  const Char* Name;
  TPlatformText Caption;
  TModalResult Result;
};
// One row per TMsgDlgBtn, indexed by the button's value. Help has mrNone, so its button gives the
// form no modal result.
const TBtnInfo kButtons[] = {{u"Yes", TPlatformText::MsgDlgYes, mrYes},
                             {u"No", TPlatformText::MsgDlgNo, mrNo},
                             {u"OK", TPlatformText::MsgDlgOK, mrOk},
                             {u"Cancel", TPlatformText::MsgDlgCancel, mrCancel},
                             {u"Abort", TPlatformText::MsgDlgAbort, mrAbort},
                             {u"Retry", TPlatformText::MsgDlgRetry, mrRetry},
                             {u"Ignore", TPlatformText::MsgDlgIgnore, mrIgnore},
                             {u"All", TPlatformText::MsgDlgAll, mrAll},
                             {u"NoToAll", TPlatformText::MsgDlgNoToAll, mrNoToAll},
                             {u"YesToAll", TPlatformText::MsgDlgYesToAll, mrYesToAll},
                             {u"Help", TPlatformText::MsgDlgHelp, mrNone},
                             {u"Close", TPlatformText::MsgDlgClose, mrClose}};

// Every button in display order; message dialogs lay out their buttons left to right in this
// order.
constexpr TMsgDlgBtn kAllButtons[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry,
                                      mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose};

String TitleOf(TMsgDlgType t) {
  switch (t) {
    case TMsgDlgType::mtWarning: return PlatformText(TPlatformText::MsgDlgWarning);
    case TMsgDlgType::mtError: return PlatformText(TPlatformText::MsgDlgError);
    case TMsgDlgType::mtInformation: return PlatformText(TPlatformText::MsgDlgInformation);
    case TMsgDlgType::mtConfirmation: return PlatformText(TPlatformText::MsgDlgConfirm);
    default: {
      // mtCustom and any other type take the application title. Without one, they take the
      // executable's name without its extension, so tool.exe gives tool. Without an Application
      // object the title is empty.
      if (Application && !Application->Title().empty()) return Application->Title();
      String exe = Application ? ExtractFileName(Application->ExeName()) : String();
      String ext = ExtractFileExt(exe);
      return exe.substr(0, exe.size() - ext.size());
    }
  }
}

UINT IconFlagOf(TMsgDlgType t) {
  switch (t) {
    case TMsgDlgType::mtWarning: return MB_ICONWARNING;
    case TMsgDlgType::mtError: return MB_ICONERROR;
    case TMsgDlgType::mtInformation: return MB_ICONINFORMATION;
    case TMsgDlgType::mtConfirmation: return MB_ICONQUESTION;
    default: return 0;
  }
}

// An empty set means a single OK button. Every helper below applies this first, so they all agree
// on the buttons shown.
TMsgDlgButtons Effective(TMsgDlgButtons b) { return b.Empty() ? TMsgDlgButtons{mbOK} : b; }

// The button Enter presses: OK, else Yes, else Retry, else the first one.
TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons b) {
  b = Effective(b);
  // The preferred buttons are tried first. {mbYes, mbNo, mbCancel} gives Yes, and {mbAbort,
  // mbIgnore} falls through to the second loop and gives Abort.
  for (TMsgDlgBtn d : {mbOK, mbYes, mbRetry})
    if (b.Contains(d)) return d;
  for (TMsgDlgBtn d : kAllButtons)
    if (b.Contains(d)) return d;
  return mbOK;
}

// The button Esc presses: Cancel, else No, else OK.
std::optional<TMsgDlgBtn> CancelButtonOf(TMsgDlgButtons b) {
  b = Effective(b);
  // For {mbAbort, mbRetry, mbIgnore} there is no cancel button at all, so Esc closes nothing.
  for (TMsgDlgBtn d : {mbCancel, mbNo, mbOK})
    if (b.Contains(d)) return d;
  return std::nullopt;
}

constexpr Integer kMargin = 10, kButtonWidth = 75, kButtonHeight = 25, kButtonGap = 8;

void PlaceForm(TForm* f, Integer x, Integer y) {
  // Both coordinates negative means centred on the screen. Otherwise a single negative coordinate
  // is clamped to 0, so (-1, 200) places the form at left 0, top 200.
  if (x < 0 && y < 0) {
    f->SetPosition(TPosition::poScreenCenter);
    return;
  }
  f->SetPosition(TPosition::poDesigned);
  f->SetLeft(std::max(0, x));
  f->SetTop(std::max(0, y));
}


ui::TFileDialogProc& FileDialogProc() {
  // A function-local static, so it is initialised on first use whatever order the program's static
  // objects are made in.
  static ui::TFileDialogProc p = nullptr;
  return p;
}

// Runs a message dialog once and frees it; the answer is logged in Rec.
TModalResult RunMessage(TDialogForm* f, std::optional<TModalResult> answer, ui::TDialogRecord& rec) {
  // The form is freed on both paths. On an exception it is freed, nothing is logged and the
  // exception goes on. Otherwise the answer is recorded in rec and logged after the free.
  TModalResult r = mrCancel;
  try {
    r = f->Run(answer);
  } catch (...) {
    f->Free();
    throw;
  }
  f->Free();
  rec.Result = r;
  ui::LogDialog(rec);
  return r;
}

// The dialog with its caption; the box is wide enough for the caption and
// the title bar's icon and buttons that the window manager draws beside
// it, and its buttons are wide enough for the widest caption among them.
TDialogForm* MakeMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, const String& Caption) {
  // From here Buttons is never empty, so count below is at least 1 and buttonsWidth cannot be
  // negative.
  Buttons = Effective(Buttons);
  auto* f = TForm::CreateNew<TDialogForm>(Application);
  f->SetBorderStyle(TFormBorderStyle::bsDialog);
  f->SetBorderIcons(TBorderIcons{TBorderIcon::biSystemMenu});
  f->SetCaption(Caption);
  f->Mark = DlgType;
  // A type other than mtCustom has its mark left of the text.
  Integer textLeft = DlgType == TMsgDlgType::mtCustom ? kMargin : kMargin + 32 + kMargin;
  // Word wrap at 480 pixels caps the text's width. A longer message grows in height instead.
  TSize text = ui::TextSize(f->Font()->Handle(), Msg, DT_WORDBREAK | DT_NOPREFIX, 480);
  // With a mark, the text area is at least as tall as the 32-pixel circle.
  if (DlgType != TMsgDlgType::mtCustom) text.cy = std::max<Integer>(text.cy, 32);
  auto* label = new TLabel(f);
  label->SetName(u"Message");
  label->SetParent(f);
  label->SetShowAccelChar(false);
  label->SetWordWrap(true);
  // Bounds are kept at least 1 wide and 13 high, so an empty message still gets a visible label.
  label->SetBounds(textLeft, kMargin, std::max<Integer>(text.cx, 1), std::max<Integer>(text.cy, 13));
  label->SetCaption(Msg);
  Integer count = 0, buttonWidth = kButtonWidth;
  for (TMsgDlgBtn b : kAllButtons)
    if (Buttons.Contains(b)) {
      ++count;
      const String caption = PlatformText(kButtons[static_cast<int>(b)].Caption);
      // Each button is as wide as the widest caption plus 10 pixels on each side, or 75 if that is
      // more.
      buttonWidth = std::max(buttonWidth, ui::TextSize(f->Font()->Handle(), caption).cx + 2 * kMargin);
    }
  // With three 75-pixel buttons this is 3 * 75 + 2 * 8 = 241.
  Integer buttonsWidth = count * buttonWidth + (count - 1) * kButtonGap;
  // The window manager's title font and buttons are not known here: the
  // caption is given half as much room again as the bold GUI font needs,
  // and room for the window menu's icon, three buttons and their spacing
  // (openbox's layout), so that it is never cut short.
  Integer captionWidth = ui::TextSize(ui::GuiFont(true), Caption, DT_SINGLELINE | DT_NOPREFIX).cx * 3 / 2 +
                         6 * GetSystemMetrics(SM_CXSIZE) + 2 * kMargin;
  // The window is as wide as the widest of three needs: the text with its margins, the button row
  // with its margins, or the caption estimate.
  Integer clientWidth = std::max({textLeft + text.cx + kMargin, buttonsWidth + 2 * kMargin, captionWidth});
  // Buttons sit 20 pixels below the text. Text 32 high gives top = 10 + 32 + 20 = 62 and a client
  // height of 62 + 25 + 10 = 97.
  Integer top = kMargin + std::max<Integer>(text.cy, 13) + 2 * kMargin;
  f->SetClientWidth(clientWidth);
  f->SetClientHeight(top + kButtonHeight + kMargin);
  // Centres the button row. A client 300 wide with a 241-wide row starts the first button at 29.
  Integer x = (clientWidth - buttonsWidth) / 2;
  TMsgDlgBtn def = DefaultButtonOf(Buttons);
  auto cancel = CancelButtonOf(Buttons);
  for (TMsgDlgBtn b : kAllButtons) {
    if (!Buttons.Contains(b)) continue;
    const TBtnInfo& info = kButtons[static_cast<int>(b)];
    auto* btn = new TButton(f);
    btn->SetName(info.Name);
    btn->SetParent(f);
    btn->SetCaption(PlatformText(info.Caption));
    btn->SetModalResult(info.Result);
    btn->SetBounds(x, top, buttonWidth, kButtonHeight);
    if (b == def) {
      btn->SetDefault(true);
      // The default button also takes the focus, so Enter and Space both press it when the dialog
      // opens.
      f->SetActiveControl(btn);
    }
    if (cancel && b == *cancel) btn->SetCancel(true);
    x += buttonWidth + kButtonGap;
  }
  return f;
}

// Message boxes of the Win32 call as message dialogs of the layer when a
// user answers them (not headless); headless keeps the layer's own box.
ui::TMessageBoxProc PreviousMessageBoxProc = nullptr;

int DialogMessageBox(HWND owner, const String& text, const String& caption, UINT type) {
  // Headless, the box answers through the procedure that was installed before this one. With a
  // display it becomes a message dialog of the layer.
  if (ui::Backend().Headless() && PreviousMessageBoxProc) return PreviousMessageBoxProc(owner, text, caption, type);
  ui::TDialogRecord rec(u"MessageBox", caption, text, type);
  Integer result = 0;
  String value;
  rec.Scripted = ui::TakeScriptedAnswer(rec, result, value);
  // Indexed by the MB_TYPEMASK value: 0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4
  // Yes/No, 5 Retry/Cancel. Any other value gets a single OK.
  static const std::vector<TMsgDlgBtn> sets[] = {
      {mbOK}, {mbOK, mbCancel}, {mbAbort, mbRetry, mbIgnore}, {mbYes, mbNo, mbCancel}, {mbYes, mbNo}, {mbRetry, mbCancel}};
  UINT kind = type & MB_TYPEMASK;
  TMsgDlgButtons buttons;
  for (TMsgDlgBtn b : sets[kind < 6 ? kind : 0]) buttons += b;
  TMsgDlgType dt = TMsgDlgType::mtCustom;
  // An icon flag other than these four gives mtCustom, so the box shows no mark.
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: dt = TMsgDlgType::mtError; break;
    case MB_ICONQUESTION: dt = TMsgDlgType::mtConfirmation; break;
    case MB_ICONWARNING: dt = TMsgDlgType::mtWarning; break;
    case MB_ICONINFORMATION: dt = TMsgDlgType::mtInformation; break;
    default: break;
  }
  TDialogForm* f = MakeMessageDialog(text, dt, buttons, caption);
  PlaceForm(f, -1, -1);  // centred on the screen, as the system's box
  // The box belongs to the caller's window; without one its modal loop
  // picks the active form, else the main form.
  if (owner && IsWindow(owner)) SetWindowLongPtrW(f->Handle(), GWLP_HWNDPARENT, static_cast<LONG_PTR>(owner));
  std::optional<TModalResult> answer;
  // The scripted result is posted as it is, so a script answers the box directly.
  if (rec.Scripted) answer = result;
  return RunMessage(f, answer, rec);
}

}  // namespace

void ui::InstallDialogMessageBox() {
  static TRegisterOnce once;
  // TRegisterOnce makes a second call do nothing. Without it, the dialog procedure would be
  // installed over itself and PreviousMessageBoxProc would point back to DialogMessageBox.
  if (!once.First()) return;
  PreviousMessageBoxProc = ui::SetMessageBoxProc(&DialogMessageBox);
}

// ---- What the dialogs share ----------------------------------------------------------

namespace {
// Posted to a dialog form: the scripted answer in wParam.
constexpr UINT WM_DIALOGANSWER = WM_USER + 0x7F0;
}  // namespace

bool ui::TakeScriptedAnswer(const TDialogRecord& Rec, Integer& Result, String& Value) {
  IDialogScript* s = Backend().Dialogs();
  // Without a dialog script from the back end, nothing is scripted.
  return s && s->TakeAnswer(Rec, Result, Value);
}

void ui::LogDialog(const TDialogRecord& Rec) {
  if (IDialogScript* s = Backend().Dialogs()) s->Log(Rec);
}

std::optional<TModalResult> ui::DialogAnswer(bool Scripted, Integer Result) {
  // A scripted mrNone gives no answer, so the window waits for input. Unscripted and headless
  // gives mrOk, since no user can answer.
  if (Scripted) return Result == mrNone ? std::nullopt : std::optional<TModalResult>(Result);
  if (Backend().Headless()) return mrOk;
  return std::nullopt;
}

std::vector<std::pair<String, String>> ui::ParseDialogScript(const String& Script) {
  std::vector<std::pair<String, String>> pairs;
  std::size_t at = 0;
  // The condition <= also runs the part after the last ';'. A trailing ';' yields an empty part,
  // which is skipped.
  while (at <= Script.size()) {
    std::size_t end = Script.find(u';', at);
    if (end == String::npos) end = Script.size();
    const String part = Script.substr(at, end - at);
    const std::size_t eq = part.find(u'=');
    // Only the key is trimmed. "A=1; B = 2;C" gives (A, 1) and (B, " 2"), and C is dropped because
    // it has no '='.
    if (eq != String::npos) pairs.emplace_back(Trim(part.substr(0, eq)), part.substr(eq + 1));
    at = end + 1;
  }
  return pairs;
}

void ui::RegisterDialogLayouts() {
  static TRegisterOnce once;
  if (!once.First()) return;
  RegisterUiClasses();
  // Classes are registered before layouts, which are built from them.
  RegisterLayouts_platform_ui();
}

TModalResult TScriptedDialogForm::Run(std::optional<TModalResult> Answer) {
  // The window must exist before PostMessageW. The answer then waits in the queue until
  // ShowModal's loop takes it.
  HandleNeeded();
  if (Answer) PostMessageW(Handle(), WM_DIALOGANSWER, static_cast<WPARAM>(*Answer), 0);
  return ShowModal();
}

void TScriptedDialogForm::WMDialogAnswer(TMessage& m) {
  const auto result = static_cast<TModalResult>(m.WParam);
  // A scripted OK takes OK's check; one that fails answers Cancel, so that
  // no script leaves the window waiting.
  if (result == mrOk && !CheckValues()) SetModalResult(mrCancel);
  else SetModalResult(result);
}

void TScriptedDialogForm::OKClick(TObject*) {
  // A failed check leaves the form open for the user to correct the values.
  if (CheckValues()) SetModalResult(mrOk);
}

bool TScriptedDialogForm::Refuse(const String& Message, TCustomEdit* Edit) {
  MessageDlg(Message, mtWarning, {mbOK}, 0);
  // The focus moves only when Edit can take it, but the text is selected either way.
  if (Edit->CanFocus()) Edit->SetFocus();
  Edit->SelectAll();
  return false;
}

BEGIN_MESSAGE_MAP(TScriptedDialogForm)
MESSAGE_HANDLER(WM_DIALOGANSWER, WMDialogAnswer)
END_MESSAGE_MAP

IMPLEMENT_CLASS(TScriptedDialogForm, TForm)
IMPLEMENT_CLASS(TDialogForm, TScriptedDialogForm)

// ---- Message dialogs ----------------------------------------------------------------

TForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  // Takes its title from the dialog type. The caller owns the returned form and must free it.
  return MakeMessageDialog(Msg, DlgType, Buttons, TitleOf(DlgType));
}

Integer MessageDlgPosHelp(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, LongInt HelpCtx, Integer X,
                          Integer Y, const String& HelpFileName) {
  (void)HelpCtx;
  (void)HelpFileName;
  Buttons = Effective(Buttons);
  ui::TDialogRecord rec(u"MessageDlg", TitleOf(DlgType), Msg, IconFlagOf(DlgType));
  Integer result = 0;
  String value;
  rec.Scripted = ui::TakeScriptedAnswer(rec, result, value);
  std::optional<TModalResult> answer;
  // Scripted answers come first. A headless run without a script answers with the default button's
  // result, so {mbYes, mbNo} gives mrYes.
  if (rec.Scripted) answer = result;
  else if (ui::Backend().Headless()) answer = kButtons[static_cast<int>(DefaultButtonOf(Buttons))].Result;
  // The cast holds because CreateMessageDialog always returns the TDialogForm it made.
  auto* f = static_cast<TDialogForm*>(CreateMessageDialog(Msg, DlgType, Buttons));
  PlaceForm(f, X, Y);
  return RunMessage(f, answer, rec);
}

Integer MessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, LongInt HelpCtx, Integer X,
                      Integer Y) {
  return MessageDlgPosHelp(Msg, DlgType, Buttons, HelpCtx, X, Y, String());
}

Integer MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, LongInt HelpCtx) {
  return MessageDlgPosHelp(Msg, DlgType, Buttons, HelpCtx, -1, -1, String());
}

void ShowMessagePos(const String& Msg, Integer X, Integer Y) {
  // A message with a single OK button, the title from mtCustom and no mark.
  MessageDlgPos(Msg, TMsgDlgType::mtCustom, TMsgDlgButtons{mbOK}, 0, X, Y);
}

void ShowMessage(const String& Msg) { ShowMessagePos(Msg, -1, -1); }

// ---- Input prompts --------------------------------------------------------------------

bool InputQuery(const String& ACaption, const String& APrompt, String& Value) {
  // The current Value is recorded in the log entry, next to the prompt.
  ui::TDialogRecord rec(u"InputBox", ACaption, APrompt);
  rec.Value = Value;
  Integer result = 0;
  String scripted;
  rec.Scripted = ui::TakeScriptedAnswer(rec, result, scripted);
  std::optional<TModalResult> answer;
  // Headless and unscripted accepts, which leaves Value as it was.
  if (rec.Scripted) answer = result;
  else if (ui::Backend().Headless()) answer = mrOk;

  auto* f = TForm::CreateNew<TDialogForm>(Application);
  f->SetBorderStyle(TFormBorderStyle::bsDialog);
  f->SetBorderIcons(TBorderIcons{TBorderIcon::biSystemMenu});
  f->SetCaption(ACaption);
  f->SetPosition(TPosition::poScreenCenter);
  f->SetClientWidth(249);
  f->SetClientHeight(94);
  auto* prompt = new TLabel(f);
  prompt->SetParent(f);
  prompt->SetBounds(8, 8, 233, 13);
  prompt->SetCaption(APrompt);
  // The edit control comes from the class registry (the text-entry controls
  // register "TEdit").
  TControl* edit = nullptr;
  // When no TEdit class is registered, the prompt has no edit box and an accepted answer keeps
  // Value unchanged.
  if (TClass cls = GetClass(u"TEdit"); cls && cls->Factory) {
    edit = DynCast<TControl>(cls->Factory(f));
    if (edit) {
      edit->SetParent(f);
      edit->SetBounds(8, 26, 233, 21);
      edit->SetCaption(Value);
      if (auto* w = DynCast<TWinControl>(edit)) f->SetActiveControl(w);
    }
  }
  // Right-aligns the two buttons with an 8-pixel margin: OK at x = 249 - 150 - 8 - 8 = 83, Cancel
  // at 166, ending at 241.
  Integer x = 249 - 2 * kButtonWidth - kButtonGap - 8;
  auto* ok = new TButton(f);
  ok->SetParent(f);
  ok->SetCaption(PlatformText(TPlatformText::MsgDlgOK));
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  ok->SetBounds(x, 60, kButtonWidth, kButtonHeight);
  auto* cancel = new TButton(f);
  cancel->SetParent(f);
  cancel->SetCaption(PlatformText(TPlatformText::MsgDlgCancel));
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);
  cancel->SetBounds(x + kButtonWidth + kButtonGap, 60, kButtonWidth, kButtonHeight);
  TModalResult r = mrCancel;
  String typed = Value;
  try {
    r = f->Run(answer);
    // The edit is read before the form is freed, since it belongs to the form. A scripted answer
    // ignores the edit.
    if (edit && !rec.Scripted) typed = edit->Caption();
  } catch (...) {
    f->Free();
    throw;
  }
  f->Free();
  bool accepted = r == mrOk;
  // A scripted OK sets Value to the script's answer text.
  if (accepted) Value = rec.Scripted ? scripted : typed;
  rec.Result = accepted ? mrOk : mrCancel;
  // A refused prompt is logged with an empty value.
  rec.Value = accepted ? Value : String();
  ui::LogDialog(rec);
  return accepted;
}

String InputBox(const String& ACaption, const String& APrompt, const String& ADefault) {
  String v = ADefault;
  // Cancelling gives ADefault back.
  return InputQuery(ACaption, APrompt, v) ? v : ADefault;
}

// ---- File dialogs -----------------------------------------------------------------------

std::vector<TFileFilter> ParseFileFilter(const String& Filter) {
  std::vector<String> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= Filter.size(); ++i)
    if (i == Filter.size() || Filter[i] == u'|') {
      parts.push_back(Filter.substr(start, i - start));
      start = i + 1;
    }
  std::vector<TFileFilter> r;
  // The empty-filter check comes after the split, which always yields at least one part. An empty
  // filter returns no filters.
  if (Filter.empty()) return r;
  // Parts are read in pairs of description and pattern. "Text|*.txt|All|*.*" gives two filters,
  // and a trailing odd part is dropped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) r.push_back({parts[i], parts[i + 1]});
  return r;
}

ui::TFileDialogProc ui::SetFileDialogProc(TFileDialogProc Proc) {
  TFileDialogProc old = FileDialogProc();
  FileDialogProc() = Proc;
  // Returns the previous procedure, so a caller can restore or chain to it.
  return old;
}

// The dialog owns files_; the destructor deletes it.
TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) { files_ = new TStringList(); }

TOpenDialog::~TOpenDialog() { delete files_; }

bool TOpenDialog::Execute() {
  ui::TFileDialogRequest req;
  req.Save = IsSave();
  req.Owner = Application ? Application->ActiveFormHandle() : 0;
  // Without a title of its own the dialog says what it is for, as the
  // system's dialogs do.
  req.Title = !title_.empty()
                  ? title_
                  : String(PlatformText(req.Save ? TPlatformText::SaveDialogTitle : TPlatformText::OpenDialogTitle));
  req.InitialDir = initialDir_;
  req.FileName = fileName_;
  req.Filters = ParseFileFilter(filter_);
  // An index outside 1..count becomes 1. With two filters, 0 or 5 both give 1.
  req.FilterIndex = (filterIndex_ >= 1 && filterIndex_ <= static_cast<Integer>(req.Filters.size())) ? filterIndex_ : 1;
  req.DefaultExt = defaultExt_;
  req.MultiSelect = options_.Contains(TOpenOption::ofAllowMultiSelect);
  req.OverwritePrompt = options_.Contains(TOpenOption::ofOverwritePrompt);
  req.FileMustExist = options_.Contains(TOpenOption::ofFileMustExist);

  // The log records the dialog's own title_, not the default title chosen above.
  ui::TDialogRecord rec(req.Save ? u"SaveDialog" : u"OpenDialog", title_, filter_);
  Integer result = 0;
  String value;
  rec.Scripted = ui::TakeScriptedAnswer(rec, result, value);
  ui::TFileDialogAnswer ans;
  // Starts from the current index, so an answer that does not set one keeps it.
  ans.FilterIndex = filterIndex_;
  bool ok = false;
  // OnShow runs before any answer, scripted or not.
  if (OnShow) OnShow(this);
  if (rec.Scripted) {
    if (result == mrOk) {
      std::size_t start = 0;
      for (std::size_t i = 0; i <= value.size(); ++i)
        if (i == value.size() || value[i] == u'\n') {
          String f = value.substr(start, i - start);
          // The answer holds one file per line. Both line endings are accepted, so
          // "a.txt\r\nb.txt\r\n" gives a.txt and b.txt, and empty lines are skipped.
          if (!f.empty() && f.back() == u'\r') f.pop_back();
          if (!f.empty()) ans.Files.push_back(f);
          start = i + 1;
        }
      ok = !ans.Files.empty();
    }
  } else if (FileDialogProc()) {
    // Unscripted, with no file dialog procedure installed, the dialog answers as cancelled.
    ok = FileDialogProc()(req, ans) && !ans.Files.empty();
  }
  if (ok) {
    // Without multi-select only the first chosen file is kept.
    if (!req.MultiSelect) ans.Files.resize(1);
    if (!defaultExt_.empty())
      for (String& f : ans.Files)
        if (ExtractFileExt(f).empty()) f += (defaultExt_[0] == u'.' ? String() : String(u".")) + defaultExt_;
    files_->Clear();
    for (const String& f : ans.Files) files_->Add(f);
    fileName_ = ans.Files.front();
    filterIndex_ = ans.FilterIndex;
  }
  // OnClose always runs, whether the answer was accepted or cancelled.
  if (OnClose) OnClose(this);
  rec.Result = ok ? mrOk : mrCancel;
  // Accepted files are logged joined by line breaks.
  for (std::size_t i = 0; ok && i < ans.Files.size(); ++i) rec.Value += (i ? u"\n" : u"") + ans.Files[i];
  ui::LogDialog(rec);
  return ok;
}

// ---- Registration -------------------------------------------------------------------

namespace {

void PublishOpenDialog(TClassInfo& ci) {
  TClassBuilder<TOpenDialog> b(ci);
  b.Property(u"DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
  b.Property(u"FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
  b.Property(u"Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
  // FilterIndex's stored default is 1, matching the fallback Execute uses.
  b.Property(u"FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
  b.Property(u"InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
  b.Property(u"Options", &TOpenDialog::Options, &TOpenDialog::SetOptions);
  b.Property(u"Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
  b.Event(u"OnShow", &TOpenDialog::OnShow);
  b.Event(u"OnClose", &TOpenDialog::OnClose);
}

}  // namespace

IMPLEMENT_CLASS(TCommonDialog, TComponent)
IMPLEMENT_CLASS_WITH(TOpenDialog, TCommonDialog, PublishOpenDialog)
IMPLEMENT_CLASS(TSaveDialog, TOpenDialog)

void RegisterDialogClasses() {
  static TRegisterOnce once;
  if (!once.First()) return;
  // Registered once, so layouts can create these dialogs by class name.
  RegisterClasses({TOpenDialog::StaticClass(), TSaveDialog::StaticClass(), TPrintDialog::StaticClass()});
}
