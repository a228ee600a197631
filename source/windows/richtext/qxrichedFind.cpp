// The rich edit's find and replace through the platform's modeless find
// and replace dialogs, and the dialogs the control makes for itself.
#include "platform/ui/CommonDialogs.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/richtext/qxrichedInternal.h"
#include "source/windows/richtext/qxriched.h"

namespace {

bool IsUp(const TFindDialog* Dialog) { return Dialog && Dialog->Form(); }

TSearchTypes SearchTypesOf(TFindOptions Options) {
  TSearchTypes types;
  if (Options.Contains(frMatchCase)) types.Include(TSearchType::stMatchCase);
  if (Options.Contains(frWholeWord)) types.Include(TSearchType::stWholeWord);
  return types;
}

// The text's length in the control's positions (a paragraph break one),
// without making the whole text to count it.
Integer TextLength(TqxCustomRichEdit* Edit) {
  if (!Edit->HandleAllocated()) return Edit->GetTextLen();
  GETTEXTLENGTHEX what;
  what.flags = GTL_NUMCHARS;
  what.codepage = 1200;
  return static_cast<Integer>(Edit->Perform(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&what), 0));
}

// A run that repeats (Replace All) is one batch of edits in the control:
// its window lays out what they changed once, when the batch ends, rather
// than after each replacement. It ends before the run's message shows, so
// the text behind the message is up to date.
class TEditBatch {
 public:
  TEditBatch(TqxCustomRichEdit* Edit, bool Repeats) : edit_(Repeats && Edit->HandleAllocated() ? Edit : nullptr) {
    if (edit_) SendMessage(edit_->Handle(), WM_SETREDRAW, FALSE, 0);
  }
  ~TEditBatch() { End(); }
  TEditBatch(const TEditBatch&) = delete;
  TEditBatch& operator=(const TEditBatch&) = delete;
  void End() {
    if (!edit_) return;
    TqxCustomRichEdit* edit = edit_;
    edit_ = nullptr;
    if (edit->HandleAllocated()) SendMessage(edit->Handle(), WM_SETREDRAW, TRUE, 0);
  }

 private:
  TqxCustomRichEdit* edit_;
};

void SayNoMoreMatches() {
  TqxUserMessagesIntl defaults;
  const TqxUserMessagesIntl* texts = qxGlobalIntl ? qxGlobalIntl->UserMessages() : &defaults;
  MessageDlg(texts->LocateNoMoreMatches(), TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK}, 0);
}

}  // namespace

// The find dialog (Find Next only: no direction, the replace buttons
// hidden), the replace dialog and the font dialog for screen and printer
// faces; then the default pop-up menu, which becomes the control's menu
// when it has none. Nothing at design time.
void TqxCustomRichEdit::CreateDialogs() {
  if (qxIsDesigning(this)) return;
  FindDialog1 = new TFindDialog(this);
  FindDialog1->SetOptions(TFindOptions{frHideUpDown, frReplace, frReplaceAll});
  FindDialog1->OnFind = TNotifyEvent(this, &TqxCustomRichEdit::FindDialogFind);
  FindDialog1->OnClose = TNotifyEvent(this, &TqxCustomRichEdit::FindDialogClose);
  ReplaceDialog1 = new TReplaceDialog(this);
  ReplaceDialog1->OnReplace = TNotifyEvent(this, &TqxCustomRichEdit::ReplaceDialogReplace);
  ReplaceDialog1->OnFind = TNotifyEvent(this, &TqxCustomRichEdit::FindDialogFind);
  ReplaceDialog1->OnClose = TNotifyEvent(this, &TqxCustomRichEdit::FindDialogClose);
  FontDialog1 = new TFontDialog(this);
  FontDialog1->SetDevice(fdBoth);
  FontDialog1->SetMinFontSize(0);
  FontDialog1->SetMaxFontSize(0);
  CreateDefaultPopupMenu();
  if (!PopupMenu() && DefaultPopupMenu) SetPopupMenu(DefaultPopupMenu);
}

namespace {

// HideSelection changed only when it differs, the selection kept: the
// control makes its window anew for the change.
void KeepSelectionWhileHiding(TqxCustomRichEdit* Edit, bool Hide) {
  if (Edit->HideSelection() == Hide) return;
  const Integer start = Edit->SelStart(), length = Edit->SelLength();
  Edit->SetHideSelection(Hide);
  Edit->SetSelStart(start);
  Edit->SetSelLength(length);
}

}  // namespace

// The search text offered: the selection unless it is empty or spans a
// line break, else the last one searched for. A run starts at the caret,
// and the selection shows while a dialog is up (what it was is kept once,
// when the first of the two dialogs opens, so a second Execute cannot lose
// it).
bool TqxCustomRichEdit::OpenFindDialog(TFindDialog* Dialog, TFindDialog* Other) {
  if (!Dialog) return false;
  const String selected = GetSelText();
  const bool usable = !selected.empty() && selected.find_first_of(u"\r\n") == String::npos;
  Dialog->SetFindText(usable ? selected : LastSearchText);
  InResetToStart = false;
  StartingFindPos = SelStart();
  if (!IsUp(Dialog) && !IsUp(Other)) OrigHideSelection = HideSelection();
  KeepSelectionWhileHiding(this, false);
  return Dialog->Execute();
}

bool TqxCustomRichEdit::ExecuteFindDialog() { return OpenFindDialog(FindDialog1, ReplaceDialog1); }

bool TqxCustomRichEdit::ExecuteReplaceDialog() { return OpenFindDialog(ReplaceDialog1, FindDialog1); }

// Either dialog's Find Next searches with the find dialog's match-case and
// whole-word settings.
void TqxCustomRichEdit::FindDialogFind(TObject* Sender) {
  auto* dialog = DynCast<TFindDialog>(Sender);
  LastSearchText = (dialog ? dialog : FindDialog1)->FindText();
  if (FindDialog1) FindDialog1->SetFindText(LastSearchText);
  FindNextMatch();
}

void TqxCustomRichEdit::ReplaceDialogReplace(TObject*) {
  if (!ReplaceDialog1) return;
  LastSearchText = ReplaceDialog1->FindText();
  FindReplace();
}

// The selection hides again as it did once neither dialog is up.
void TqxCustomRichEdit::FindDialogClose(TObject* Sender) {
  const TFindDialog* other = Sender == FindDialog1 ? static_cast<TFindDialog*>(ReplaceDialog1) : FindDialog1;
  if (IsUp(other)) return;
  KeepSelectionWhileHiding(this, OrigHideSelection);
}

bool TqxCustomRichEdit::FindNextMatch() { return FindDialog1 && RunFind(FindDialog1, false, String()); }

bool TqxCustomRichEdit::FindReplace() {
  return ReplaceDialog1 && RunFind(ReplaceDialog1, true, ReplaceDialog1->ReplaceText());
}

// Each step: with Replace, the match selected at the caret is replaced
// first; then the next match is searched after the caret, up to the end,
// then once from the start up to where the run began. The run began at
// StartingFindPos: once wrapped, replacements before it move it with the
// text. Two guards keep Replace All finite and exact: after a replacement
// the search goes on right after it (an adjacent match is not skipped, the
// replacement is never searched), and a replacement made where the run
// began is not reached again after the wrap.
bool TqxCustomRichEdit::RunFind(TFindDialog* Dialog, bool Replace, const String& ReplaceText) {
  bool any = false;
  TEditBatch batch(this, Dialog->Options().Contains(frReplaceAll));
  for (;;) {
    const TSearchTypes types = SearchTypesOf(Dialog->Options());
    const String what = Dialog->FindText();
    const Integer length = static_cast<Integer>(what.size());
    const Integer all = TextLength(this);
    Integer found = -1;
    if (!what.empty()) {
      Integer from = SelStart() + 1;
      if (Replace) {
        const Integer caret = SelStart();
        if (FindText(what, caret, all, types) == caret && SelLength() == length) {
          BeginEditing();
          const Integer grown = static_cast<Integer>(ReplaceText.size()) - length;
          if (InResetToStart)
            StartingFindPos += grown;
          else if (caret == StartingFindPos)
            --StartingFindPos;
          SetSelText(ReplaceText);
          from = caret + static_cast<Integer>(ReplaceText.size());
          SetSelStart(from);
          any = true;
        }
      }
      found = FindText(what, from, all, types);
      if (found >= 0 && InResetToStart && found > StartingFindPos) found = -1;
      if (found < 0 && !InResetToStart && SelStart() > 0) {
        found = FindText(what, 0, all, types);
        InResetToStart = true;
        if (found > StartingFindPos) found = -1;
      }
    }
    if (found < 0) {
      batch.End();
      SayNoMoreMatches();
      StartingFindPos = SelStart();
      InResetToStart = false;
      return any;
    }
    SetSelStart(found);
    SetSelLength(length);
    any = true;
    if (!Dialog->Options().Contains(frReplaceAll)) return any;
  }
}

bool TqxCustomRichEdit::FindReplaceText(const String& SearchText, const String& ReplaceText,
                                        TSearchTypes SearchTypes) {
  if (SearchText.empty()) return false;
  const Integer found = FindText(SearchText, SelStart(), TextLength(this), SearchTypes);
  if (found < 0) return false;
  SetSelStart(found);
  SetSelLength(static_cast<Integer>(SearchText.size()));
  SetSelText(ReplaceText);
  SetSelStart(found + static_cast<Integer>(ReplaceText.size()));
  return true;
}
