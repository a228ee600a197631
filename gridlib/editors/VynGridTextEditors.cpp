// The grid's text editors: the combo box, the spin edit, the edit with
// button and the unit edit. Each ends, validates and advances the edit
// through its grid; see VynGridEditors.h.
#include <algorithm>

#include "gridlib/editors/VynGridEditors.h"
#include "gridlib/editors/VynGridEditorsShared.h"

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridSettings.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"

using namespace grideditors;

namespace {

// The one key a completion appends at most: the tail taken from a lookup
// item is cut at this many characters, never between the halves of a pair.
constexpr std::size_t kMaxCompletion = 255;

// GetKeyState sets the high bit of its result while the key is down, which makes the signed value
// negative, so this reads whether either Control key is held as the current message is handled.
bool CtrlHeld() { return GetKeyState(VK_CONTROL) < 0; }

// The button of the edits: the grid's ellipsis event may change the text,
// which is shown all selected.
template <class E>
void AskEllipsis(TVynStringGrid* G, E* Editor) {
  // Without a grid there is no event to ask, so the editor text is left as it is.
  if (!G) return;
  String answer;
  // The answer starts empty, and whatever the handler leaves in it, even an empty string, replaces
  // the editor text.
  G->EllipsClick(Editor->Text(), answer);
  Editor->SetText(answer);
  Editor->SelectAll();
  Editor->Repaint();
}

// Case-insensitive lookups fold the typed side to upper case here; FindCompletion folds the item
// side itself.
String CaseFolded(const String& S, bool CaseSensitive) { return CaseSensitive ? S : AnsiUpperCase(S); }

// The first item that begins with Prefix (in the same case mode); -1 for
// none and for an empty prefix.
// Only the item's head is folded, in place: case mapping goes code unit by
// code unit (a pair as one), so the head of the folded item is the folded
// head; one unit more keeps a pair at the prefix's end mapped whole.
Integer FindCompletion(TStrings* Items, const String& Prefix, bool CaseSensitive) {
  if (!Items || Prefix.empty()) return -1;
  // Items are tried in list order, so the earliest match wins: with "Apple" before "Apricot", the
  // prefix "AP" yields 0.
  for (Integer i = 0; i < Items->Count(); ++i) {
    String item = Items->Strings(i);
    // An item shorter than the prefix can never begin with it.
    if (item.size() < Prefix.size()) continue;
    // The item is a copy, so folding it leaves the list untouched; the min keeps the count within
    // an item exactly as long as the prefix.
    if (!CaseSensitive) CharUpperBuff(item.data(), static_cast<DWORD>(std::min(item.size(), Prefix.size() + 1)));
    if (item.compare(0, Prefix.size(), Prefix) == 0) return i;
  }
  return -1;
}

// The typed prefix kept as typed, followed by the item from the character
// after the prefix on (at most kMaxCompletion characters of it).
String CompletedText(const String& Typed, std::size_t PrefixLen, const String& Item) {
  // Example: Typed "ap", PrefixLen 2 and Item "Apple" give the tail "ple" and the result "apple",
  // so the user's lower-case prefix is kept. An item no longer than the prefix gives an empty
  // tail, and the typed prefix comes back unchanged.
  String tail = Item.size() > PrefixLen ? Item.substr(PrefixLen) : String();
  if (tail.size() > kMaxCompletion) {
    std::size_t cut = kMaxCompletion;
    // A high surrogate as the last kept unit would lose its low half, so the cut moves back one: a
    // 300-unit tail whose unit at index 254 starts a pair is cut to 254 units.
    if (tail[cut - 1] >= 0xD800 && tail[cut - 1] <= 0xDBFF) --cut;
    tail.resize(cut);
  }
  // Anything typed after PrefixLen is dropped and replaced by the tail.
  return Typed.substr(0, PrefixLen) + tail;
}

// Whether the integer and float kinds' character filters take Pasted in
// place of Length characters at Start of Text, each character judged as if
// typed where it lands: digits; a minus sign only as the text's first
// character and only once; with the float kind one decimal separator (when
// it is a comma or a full stop, not the thousand separator), and no number
// no double holds. The plain kind takes any text.
bool KindTakesPaste(TEditorType Kind, const String& Text, std::size_t Start, std::size_t Length, const String& Pasted) {
  const bool numeric = Kind == TEditorType::edNumericEditBtn;
  const bool isFloat = Kind == TEditorType::edFloatEditBtn;
  if (!numeric && !isFloat) return true;
  const TFormatSettings& fs = FormatSettings();
  const Char decimal = fs.DecimalSeparator;
  // When the locale's decimal separator is neither a comma nor a full stop, or equals the thousand
  // separator, no decimal separator can be pasted at all.
  const bool decimalTyped = (decimal == u',' || decimal == u'.') && decimal != fs.ThousandSeparator;
  // The text without the replaced selection decides what is already present, so a minus or
  // separator inside the selection does not block pasting a new one.
  const String kept = Text.substr(0, Start) + Text.substr(Start + Length);
  bool hasMinus = kept.find(u'-') != String::npos;
  bool hasDecimal = isFloat && kept.find(decimal) != String::npos;
  for (std::size_t i = 0; i < Pasted.size(); ++i) {
    const Char c = Pasted[i];
    if (c >= u'0' && c <= u'9') continue;
    // Start + i is where the character lands: "-5" pasted at position 0 passes, "5-" fails at its
    // second character, and "-" pasted at position 2 of "12" fails.
    if (c == u'-' && !hasMinus && Start + i == 0) {
      hasMinus = true;
      continue;
    }
    if (isFloat && decimalTyped && c == decimal && !hasDecimal) {
      hasDecimal = true;
      continue;
    }
    return false;
  }
  // For the integer kind the characters alone decide.
  if (!isFloat) return true;
  const auto start = static_cast<Integer>(Start), length = static_cast<Integer>(Length);
  // The float text is built as it would stand after the paste and checked by FloatTextOutOfRange.
  return !FloatTextOutOfRange(ReplacedSelection(Text, start, length, Pasted));
}

}  // namespace

// ---- TGridCombo --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TGridCombo)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, HandleWantSpecialKey)
  MESSAGE_HANDLER(CN_COMMAND, HandleFocusCommand)
END_MESSAGE_MAP

TGridCombo::TGridCombo(TComponent* AOwner)
    : TQYRComboBox(AOwner), FGrid(As<TVynStringGrid>(AOwner)), FGridState(FGrid ? &GridStateOf(*FGrid) : nullptr) {
  // FGridState is null exactly when the owner is not a grid, so every member tests FGrid before
  // touching it.
  SetButtonWidth(16);
}

void TGridCombo::ReCreate() {
  // Recreating only matters once the window exists; before that, the settings take effect when the
  // handle is first made.
  if (HandleAllocated()) RecreateWnd();
}

void TGridCombo::HandleWantSpecialKey(TMessage& Message) {
  InheritedMessage(Message);
  // The base class answers first, then ClaimEditKeys may change that answer, with Tab decided by
  // EditorHandlesTab.
  if (FGrid) ClaimEditKeys(Message, FGrid->EditorHandlesTab());
}

// The box's window gives the focus to its edit and selects the edit's
// text before it reports the focus; the caret goes under the click then.
void TGridCombo::HandleFocusCommand(TWMCommand& Message) {
  InheritedMessage(Message);
  // Every other command notification goes only to the base.
  if (Message.NotifyCode() != CBN_SETFOCUS) return;
  // The grid's left-button flag, or null without a grid, is handed to PlaceCaretAtClick; the
  // lambda collapses the selection to the caret position it computes.
  PlaceCaretAtClick(FGrid ? &FGridState->LButFlg : nullptr, this, EditHandle(), [this](Integer At) {
    SetSelStart(At);
    SetSelLength(0);
  });
}

void TGridCombo::DoExit() {
  if (FGrid) {
    const String text = Text();
    // With LookupHistory on, a non-empty text that IndexOf does not find is appended on leaving,
    // so it is offered in the list next time.
    if (FGrid->LookupHistory() && !text.empty() && Items()->IndexOf(text) < 0) Items()->Add(text);
    FGrid->HideInplaceEdit();
  }
  TQYRComboBox::DoExit();
}

void TGridCombo::KeyDown(Word& Key, TShiftState Shift) {
  FForced = false;
  const bool listStyle = Style() == TComboBoxStyle::csDropDownList;
  // An open list behaves like the list style: Left and Right then end the edit, while Page keys,
  // End and the vertical arrows are left to the box.
  const bool listMode = listStyle || DroppedDown();
  bool handled = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE;
  if (listMode) handled = handled || Key == VK_LEFT || Key == VK_RIGHT;
  else handled = handled || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_UP || Key == VK_DOWN;
  // Backspace and Delete switch completion off for the following KeyUp, so removing characters
  // does not bring the completed tail back.
  FWorkMode = Key != VK_BACK && Key != VK_DELETE;
  // Alt+Down goes to the base box, which opens the list, instead of ending the edit.
  if (Shift.Contains(ssAlt) && Key == VK_DOWN) handled = false;
  if (!handled || !FGrid) {
    TQYRComboBox::KeyDown(Key, Shift);
    return;
  }

  if (Key == VK_ESCAPE) {
    // Escape puts back the cell's stored text and, when that text is a list item, selects it
    // before the edit is cancelled.
    SetText(FGrid->CurrentCell());
    const Integer at = Items()->IndexOf(FGrid->CurrentCell());
    if (at >= 0) SetItemIndex(at);
    CancelGridEdit(FGrid, Shift);
    if (FGrid->CanFocus()) FGrid->SetFocus();
    return;
  }

  // In the edit style Up and Down commit like Enter instead of stepping through the list.
  if (Key == VK_RETURN || (!listMode && (Key == VK_UP || Key == VK_DOWN))) {
    if (!WriteAndValidate(FGrid, Text())) {
      // On refusal the editor shows FNewCellText, the key is swallowed and FNoAutoAdvance holds
      // the grid in place until KeyUp clears it.
      SetText(FGridState->FNewCellText);
      if (!listStyle) SelectAll();
      Repaint();
      Key = 0;
      FGridState->FNoAutoAdvance = true;
      return;
    }
    // After acceptance the box shows the cell as stored; in the list style through the item index,
    // which becomes -1 when the stored text is no item.
    if (listStyle) SetItemIndex(Items()->IndexOf(FGrid->CurrentCell()));
    else SetText(FGrid->CurrentCell());
  }

  // Tab commits here only when the editor handles Tab; a true result from HandTabOn means the Tab
  // is dealt with and nothing further runs.
  if (Key == VK_TAB && FGrid->EditorHandlesTab()) {
    if (!WriteAndValidate(FGrid, Text())) {
      ShowWithCaretAtEnd(this, FGridState->FNewCellText);
      Repaint();
      Key = 0;
      return;
    }
    if (HandTabOn(FGrid)) return;
  }

  if (listMode) {
    // In list mode EndFromOpenList sees the key first, and DoneWithKey and the base still run
    // after it.
    EndFromOpenList(FGrid, Key, Shift);
  } else if (Key == VK_END) {
    // In the edit style End just moves the caret to the end of the text without ending the edit.
    TQYRComboBox::KeyDown(Key, Shift);
    return;
  }

  DoneWithKey(FGrid, Key, Shift);
  TQYRComboBox::KeyDown(Key, Shift);
}

void TGridCombo::FireComboChange(Integer ACol) {
  const Integer index = ItemIndex();
  // ItemIndex can be -1 or past the list, so the string is read only for an index in range;
  // otherwise an empty selection is reported.
  const bool item = index >= 0 && index < Items()->Count();
  const String selection = item ? Items()->Strings(index) : String();
  if (FGrid->OnComboChange) FGrid->OnComboChange(FGrid, ACol, FGrid->Row(), index, selection);
  // No item selected: no object either, whatever the list holds.
  if (FGrid->OnComboObjectChange)
    FGrid->OnComboObjectChange(FGrid, ACol, FGrid->Row(), index, selection, item ? Items()->Objects(index) : nullptr);
}

void TGridCombo::KeyPress(Char& Key) {
  const Integer before = ItemIndex();
  // The grid's key handler sees the character first and may change or zero it.
  if (FGrid && FGrid->OnKeyPress) FGrid->OnKeyPress(this, Key);
  if (Key == VK_ESCAPE) Key = 0;
  if (Key == VK_RETURN && OnReturnKey) OnReturnKey(this);
  // Return and Tab are zeroed after OnReturnKey has run, so the base box never receives them.
  if (Key == VK_RETURN || Key == VK_TAB) Key = 0;
  TQYRComboBox::KeyPress(Key);
  // Comparing with the index taken before the key reports a change only when typing moved the
  // selection; the column is passed as its real index.
  if (FGrid && ItemIndex() != before) FireComboChange(FGrid->RealColIndex(FGrid->Col()));
}

void TGridCombo::KeyUp(Word& Key, TShiftState Shift) {
  // This clears the hold that a refused commit in KeyDown set, so the next key may advance again.
  if (FGrid) FGridState->FNoAutoAdvance = false;
  if (Key != VK_RETURN) TQYRComboBox::KeyUp(Key, Shift);
  // Completion is tried after every key release; FWorkMode, set in KeyDown, decides whether it
  // acts.
  DoChange();
}

void TGridCombo::DoChange() {
  if (!FGrid || !FWorkMode || !FGrid->Lookup()) return;
  const bool cs = FGrid->LookupCaseSensitive();
  const String typed = Text();
  // The caret position marks the end of the prefix, kept between 0 and the text length.
  const std::size_t prefixLen = std::min<std::size_t>(static_cast<std::size_t>(std::max(SelStart(), 0)), typed.size());
  const String prefix = CaseFolded(typed, cs).substr(0, prefixLen);
  // The box's own items come first and also move its item index; only when none matches are the
  // grid's LookupItems tried, and those leave the item index alone.
  Integer found = FindCompletion(Items(), prefix, cs);
  if (found >= 0) {
    SetText(CompletedText(typed, prefixLen, Items()->Strings(found)));
    SetItemIndex(found);
  } else {
    found = FindCompletion(FGrid->LookupItems(), prefix, cs);
    if (found < 0) return;
    SetText(CompletedText(typed, prefixLen, FGrid->LookupItems()->Strings(found)));
  }
  // Selecting the appended tail lets the next typed character replace it: "ap" completed to
  // "apple" leaves a selection starting at 2 and 3 units long.
  SetSelStart(static_cast<Integer>(prefixLen));
  SetSelLength(static_cast<Integer>(Text().size() - prefixLen));
  // FItemIdx holds the index in whichever list matched, so it can refer to LookupItems rather than
  // Items.
  FItemIdx = found;
  FItemChange = true;
}

void TGridCombo::WndProc(TMessage& Message) {
  // A wheelmsg of 0 means none is set, so message 0 is never taken for it.
  if (FGrid && FGridState->wheelmsg != 0 && Message.Msg == FGridState->wheelmsg) {
    // Towards the user (a negative parameter) the next item, away the one before.
    const Integer index = ItemIndex();
    // The low 32 bits of WParam are read as a signed value to get the direction.
    if (static_cast<int32_t>(static_cast<uint32_t>(Message.WParam)) < 0) {
      // At the last or the first item the index stays; with no selection (-1) and a non-empty
      // list, a step towards the user selects item 0.
      if (index < Items()->Count() - 1) SetItemIndex(index + 1);
    } else if (index > 0) {
      SetItemIndex(index - 1);
    }
    const Integer realCol = FGrid->RealColIndex(FGrid->Col());
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, realCol, FGrid->Row(), Text());
    FireComboChange(realCol);
    // The message is answered here and never reaches the base box.
    Message.Result = 0;
    return;
  }
  TQYRComboBox::WndProc(Message);
}

void TGridCombo::SizeDropDownWidth() {
  Integer width = Width();
  // With a grid the widths are measured on the grid's canvas.
  TCanvas* canvas = FGrid ? FGrid->Canvas() : Canvas();
  // A list longer than DropDownCount gets a scroll bar, so a wider margin is kept: from width 100,
  // an item 90 wide gives 115 with the bar, while without it an item 97 wide gives 105. The width
  // only grows.
  const bool scrolls = Items()->Count() > DropDownCount();
  for (Integer i = 0; i < Items()->Count(); ++i) {
    const Integer tw = canvas->TextWidth(Items()->Strings(i));
    if (scrolls) {
      if (tw > width - 25) width = tw + 25;
    } else if (tw > width - 5) {
      width = tw + 8;
    }
  }
  // Before the window exists nothing is sent, and the computed width is not kept.
  if (HandleAllocated()) SendMessageW(Handle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

void TGridCombo::Change() {
  TQYRComboBox::Change();
  if (FGrid && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

// ---- TGridSpin ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TGridSpin)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, HandleWantSpecialKey)
  MESSAGE_HANDLER(WM_CHAR, HandleGridCharMessage)
END_MESSAGE_MAP

TGridSpin::TGridSpin(TComponent* AOwner)
    : TQyrSpinEdit(AOwner), FGrid(As<TVynStringGrid>(AOwner)), FGridState(FGrid ? &GridStateOf(*FGrid) : nullptr) {
  // The default range is 0 to 100 in steps of 1.
  SetMaxValue(100);
  SetMinValue(0);
  SetIncrementValue(1);
}

void TGridSpin::ReCreate() {
  if (HandleAllocated()) RecreateWnd();
}

void TGridSpin::HandleWantSpecialKey(TMessage& Message) {
  InheritedMessage(Message);
  // For the spin edit the Tab claim follows GoTabs rather than EditorHandlesTab.
  if (FGrid) ClaimEditKeys(Message, GoTabs(FGrid));
}

void TGridSpin::HandleGridCharMessage(TWMKey& Message) {
  // Tab and Return characters are answered here, so the edit never inserts them.
  if (Message.CharCode() == VK_TAB || Message.CharCode() == VK_RETURN) {
    Message.Result = 0;
    return;
  }
  InheritedMessage(Message);
}

void TGridSpin::DoExit() {
  if (FGrid) FGrid->HideInplaceEdit();
  TQyrSpinEdit::DoExit();
}

// ---- The grid's spin events ----
// A step reports the value after it through the grid's event of the spin
// type, for the current cell.
void TGridSpin::SpinClick(bool UpDown) {
  if (!FGrid) return;
  TVynStringGrid* G = FGrid;
  const Integer c = G->Col(), r = G->Row();
  // Each spin type has its own event and value getter; a type whose event is unassigned reports
  // nothing.
  switch (SpinType()) {
    case TSpinType::sptNormal:
      if (G->OnSpinClick) G->OnSpinClick(G, c, r, Value(), UpDown);
      break;
    case TSpinType::sptFloat:
      if (G->OnFloatSpinClick) G->OnFloatSpinClick(G, c, r, StepFloatValue(), UpDown);
      break;
    case TSpinType::sptDate:
      if (G->OnDateSpinClick) G->OnDateSpinClick(G, c, r, DateValue(), UpDown);
      break;
    case TSpinType::sptTime:
      if (G->OnTimeSpinClick) G->OnTimeSpinClick(G, c, r, StepTimeValue(), UpDown);
      break;
  }
}

void TGridSpin::UpClick(TObject* Sender) {
  // The base steps the value first, so SpinClick reports the value after the step.
  TQyrSpinEdit::UpClick(Sender);
  SpinClick(true);
}

void TGridSpin::DownClick(TObject* Sender) {
  TQyrSpinEdit::DownClick(Sender);
  SpinClick(false);
}

void TGridSpin::KeyDown(Word& Key, TShiftState Shift) {
  if (!FGrid) {
    TQyrSpinEdit::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_HOME || Key == VK_END) {
    // Home goes to the maximum and End to the minimum.
    const bool home = Key == VK_HOME;
    // The date and time types keep their value; Home and End then go on to the base KeyDown like
    // any key other than Tab, Return and Escape.
    if (SpinType() == TSpinType::sptNormal) SetValue(home ? MaxValue() : MinValue());
    else if (SpinType() == TSpinType::sptFloat) SetFloatValue(home ? MaxFloatValue() : MinFloatValue());
    // OnSpinClick fires for every spin type with the integer Value, its direction true for Home.
    if (FGrid->OnSpinClick) FGrid->OnSpinClick(FGrid, FGrid->Col(), FGrid->Row(), Value(), home);
  }
  if (Key != VK_TAB && Key != VK_RETURN && Key != VK_ESCAPE) {
    TQyrSpinEdit::KeyDown(Key, Shift);
    return;
  }

  if (Key == VK_ESCAPE) {
    // FCellCache holds the cell text from before editing; a text that does not parse leaves the
    // numeric value as it was.
    const String kept = FGridState->FCellCache;
    SetText(kept);
    if (SpinType() == TSpinType::sptNormal) {
      Integer v = 0;
      if (TryStrToInt(kept, v)) SetValue(v);
    } else if (SpinType() == TSpinType::sptFloat) {
      double v = 0;
      if (TryStrToFloat(kept, v)) SetFloatValue(v);
    }
    CancelGridEdit(FGrid, Shift);
    Key = 0;
    // The key is zeroed first, so the base does nothing with the Escape.
    TQyrSpinEdit::KeyDown(Key, Shift);
    return;
  }

  // Only Tab and Return reach this point; a refused value puts the cell's stored text back with
  // the caret at its end.
  if (!WriteAndValidate(FGrid, Text())) {
    ShowWithCaretAtEnd(this, FGrid->CurrentCell());
    Key = 0;
    FGridState->FNoAutoAdvance = true;
    Repaint();
    return;
  }
  // After acceptance the editor shows the text as the grid stored it.
  SetText(FGrid->CurrentCell());

  if (Key == VK_TAB && GoTabs(FGrid)) {
    EndAndTab(FGrid);
    return;
  }
  if (Key == VK_RETURN && FGrid->Navigation()->AdvanceOnEnter()) {
    EndAndAdvance(FGrid, Key);
    return;
  }
  // Any other case, such as Tab without GoTabs or Return without AdvanceOnEnter, ends the edit
  // through DoneInplaceEdit.
  FGrid->DoneInplaceEdit(Key, Shift);
  Key = 0;
  TQyrSpinEdit::KeyDown(Key, Shift);
}

void TGridSpin::KeyPress(Char& Key) {
  if (Key == VK_ESCAPE) Key = 0;
  // Return never reaches the base KeyPress.
  if (Key == VK_RETURN) return;
  TQyrSpinEdit::KeyPress(Key);
}

void TGridSpin::Change() {
  TQyrSpinEdit::Change();
  if (FGrid && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

// ---- TGridEditBtn ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TGridEditBtn)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, HandleWantSpecialKey)
  MESSAGE_HANDLER(WM_CHAR, HandleGridCharMessage)
  MESSAGE_HANDLER(WM_PASTE, HandleGridPasteMessage)
END_MESSAGE_MAP

TGridEditBtn::TGridEditBtn(TComponent* AOwner)
    : TQyrEditBtn(AOwner), FGrid(As<TVynStringGrid>(AOwner)), FGridState(FGrid ? &GridStateOf(*FGrid) : nullptr) {
  // The button is wired to ButtonClick, which asks the grid's ellipsis event.
  OnClickBtn = TNotifyEvent(this, &TGridEditBtn::ButtonClick);
}

void TGridEditBtn::ReCreate() {
  if (HandleAllocated()) RecreateWnd();
}

void TGridEditBtn::HandleWantSpecialKey(TMessage& Message) {
  InheritedMessage(Message);
  if (FGrid) ClaimEditKeys(Message, FGrid->EditorHandlesTab());
}

void TGridEditBtn::DoExit() {
  if (FGrid) FGrid->HideInplaceEdit();
  TQyrEditBtn::DoExit();
}

void TGridEditBtn::ButtonClick(TObject*) { AskEllipsis(FGrid, this); }

void TGridEditBtn::KeyDown(Word& Key, TShiftState Shift) {
  const bool handled = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT ||
                       Key == VK_UP || Key == VK_DOWN;
  // The grid's OnKeyDown sees only the keys this editor does not treat itself.
  if (!handled && FGrid && FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
  FWorkMode = Key != VK_BACK && Key != VK_DELETE;
  // The caret position from before the key is kept, so KeyUp can tell a Left pressed at position 0
  // from one that just moved the caret to 0.
  FSelKeyDown = SelStart();
  // Ctrl combinations, untreated keys and editors without a grid get only the base handling.
  if (Shift.Contains(ssCtrl) || !handled || !FGrid) {
    TQyrEditBtn::KeyDown(Key, Shift);
    return;
  }
  if (OnKeyDown) OnKeyDown(this, Key, Shift);

  if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
    const bool accepted = WriteAndValidate(FGrid, Text());
    // The editor takes FNewCellText whether or not the grid accepted the text; on refusal the
    // whole text is selected and the key dropped.
    SetText(FGridState->FNewCellText);
    if (!accepted) {
      SelectAll();
      Repaint();
      Key = 0;
      return;
    }
  }
  if (Key == VK_RETURN && FGrid->Navigation()->AdvanceOnEnter()) {
    EndAndAdvance(FGrid, Key);
    return;
  }
  if (Key == VK_TAB && FGrid->EditorHandlesTab()) {
    if (!WriteAndValidate(FGrid, Text())) {
      ShowWithCaretAtEnd(this, FGridState->FNewCellText);
      Repaint();
      Key = 0;
      return;
    }
    if (HandTabOn(FGrid)) return;
  }
  if (Key == VK_ESCAPE) {
    // Escape restores FCellCache, the text held before editing.
    SetText(FGridState->FCellCache);
    CancelGridEdit(FGrid, Shift);
    return;
  }
  FGrid->DoneInplaceEdit(Key, Shift);
}

void TGridEditBtn::CursorWalk(bool Forward, Word& Key) {
  // The key is zeroed, so the base KeyUp does nothing with the arrow.
  Key = 0;
  const Integer col = FGrid->Col();
  const Integer row = FGrid->Row();
  Integer next = -1;
  if (Forward) {
    // FullCell gives the whole merged cell, so walking right skips the columns it covers: a cell
    // spanning columns 2 to 4 leads to column 5.
    const Integer right = FGrid->FullCell(col, row).Right + 1;
    // No step right from the last column before the fixed right ones: with ColCount 8 and one
    // fixed right column, col must be at most 5.
    if (col < FGrid->ColCount() - FGrid->FixedRightCols() - 1 && right < FGrid->ColCount()) next = right;
  } else if (col > FGrid->FixedCols()) {
    next = col - 1;
  }
  // When the next cell has its own cell control, the column is set directly, and only once the
  // text validates; a refused text leaves the editor where it is.
  if (next >= 0 && FGrid->HasCellControl(FGrid->RealColIndex(next), row)) {
    if (FGrid->ValidateCell(Text())) {
      FGrid->HideInplaceEdit();
      FGrid->SetCol(next);
    }
    return;
  }
  // Otherwise the grid advances as for Tab: the direction is forced to left-right for this one
  // call and put back afterwards, even when AdvanceEdit throws.
  if (FGrid->CanFocus()) FGrid->SetFocus();
  TNavigation* nav = FGrid->Navigation();
  const TAdvanceDirection direction = nav->AdvanceDirection();
  nav->SetAdvanceDirection(TAdvanceDirection::adLeftRight);
  try {
    FGrid->AdvanceEdit(col, row, true, true, Forward, false, true);
  } catch (...) {
    nav->SetAdvanceDirection(direction);
    throw;
  }
  nav->SetAdvanceDirection(direction);
  // With CursorWalkAlwaysEdit the editor opens again in the new cell.
  if (nav->CursorWalkAlwaysEdit()) FGrid->ShowInplaceEdit();
}

void TGridEditBtn::KeyUp(Word& Key, TShiftState Shift) {
  if (FGrid && FGrid->OnKeyUp) FGrid->OnKeyUp(FGrid, Key, Shift);
  const bool plain = !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
  // A walk needs no modifiers and no selection: Right only with the caret at the end, Left only
  // when the caret was already at 0 as the key went down.
  if (FGrid && plain && SelLength() == 0 && FGrid->Navigation()->CursorWalkEditor()) {
    if (Key == VK_RIGHT && SelStart() == GetTextLen()) CursorWalk(true, Key);
    else if (Key == VK_LEFT && FSelKeyDown == 0) CursorWalk(false, Key);
  }
  if (Key != VK_RETURN) TQyrEditBtn::KeyUp(Key, Shift);
  CompleteFromLookup();
}

void TGridEditBtn::CompleteFromLookup() {
  // An existing selection, often the tail just completed, prevents a new completion, as do
  // Backspace and Delete through FWorkMode.
  if (!FGrid || !FWorkMode || SelLength() != 0) return;
  TStrings* items = FGrid->LookupItems();
  if (!FGrid->Lookup() || !items || items->Count() == 0) return;
  const bool cs = FGrid->LookupCaseSensitive();
  const String typed = Text();
  const std::size_t prefixLen = std::min<std::size_t>(static_cast<std::size_t>(std::max(SelStart(), 0)), typed.size());
  const Integer found = FindCompletion(items, CaseFolded(typed.substr(0, prefixLen), cs), cs);
  if (found < 0) return;
  const String completed = CompletedText(typed, prefixLen, items->Strings(found));
  SetText(completed);
  SetSelStart(static_cast<Integer>(prefixLen));
  // As in the combo, the appended tail is left selected for the next key to replace.
  SetSelLength(static_cast<Integer>(completed.size() - prefixLen));
}

void TGridEditBtn::HandleGridCharMessage(TWMChar& Message) {
  const Char ch = static_cast<Char>(Message.CharCode());
  // Return and Tab characters are answered here and never reach the edit.
  if (ch == VK_RETURN || ch == VK_TAB) {
    Message.Result = 1;
    return;
  }
  if (!FGrid) {
    InheritedMessage(Message);
    return;
  }
  const bool isDigit = ch >= u'0' && ch <= u'9';
  const String text = Text();
  const Integer selStart = SelStart();
  const Integer selLength = SelLength();
  switch (FGridState->EditControl) {
    case TEditorType::edNumericEditBtn: {
      bool ok = isDigit || ch == VK_BACK || ch == VK_ESCAPE;
      // For the minus sign this overrides the check above: it is taken only at position 0 while
      // the text holds no minus at all.
      if (ch == u'-') ok = text.find(u'-') == String::npos && selStart == 0;
      if (!ok) {
        MessageBeep(0);
        return;
      }
      break;
    }
    case TEditorType::edFloatEditBtn: {
      // A comma and a full stop both pass this first filter; the locale's separators are sorted
      // out below.
      const bool candidate = isDigit || ch == VK_BACK || ch == VK_ESCAPE || ch == u',' || ch == u'-' || ch == u'.';
      if (!candidate) {
        // Clipboard shortcuts pass; any other character is dropped.
        if (CtrlHeld()) InheritedMessage(Message);
        return;
      }
      const TFormatSettings& fs = FormatSettings();
      const auto outsideSelection = [&](Char c) {
        for (std::size_t i = 0; i < text.size(); ++i) {
          const auto at = static_cast<Integer>(i);
          if (text[i] == c && (at < selStart || at >= selStart + selLength)) return true;
        }
        return false;
      };
      const auto insideSelection = [&](Char c) {
        const auto from = static_cast<std::size_t>(std::clamp<Integer>(selStart, 0, static_cast<Integer>(text.size())));
        return text.substr(from, static_cast<std::size_t>(std::max(selLength, 0))).find(c) != String::npos;
      };
      // A second decimal separator is refused silently, but one typed over a selected separator is
      // taken, since only occurrences outside the selection count.
      if (ch == fs.DecimalSeparator) {
        if (outsideSelection(ch)) return;
      } else if (ch == fs.ThousandSeparator) {
        return;
      } else if (ch == u'-') {
        // A minus is taken at position 0 when none is present, or anywhere the selection holds the
        // minus it would replace; otherwise it beeps.
        const bool notFirst = selStart != 0 || text.find(u'-') != String::npos;
        if (notFirst && !insideSelection(u'-')) {
          MessageBeep(0);
          return;
        }
      }
      // Nor a number no double holds (a zero after the "1E20" a large
      // value shows): refused silently, as a second separator is.
      if (ch >= 32 && FloatTextOutOfRange(ReplacedSelection(text, selStart, selLength, String(1, ch)))) return;
      break;
    }
    default: break;
  }
  // Characters that pass every check reach the base edit.
  InheritedMessage(Message);
}

void TGridEditBtn::HandleGridPasteMessage(TMessage& Message) {
  if (!FGrid) {
    InheritedMessage(Message);
    return;
  }
  TClipboard* clipboard = Clipboard();
  // With no text on the clipboard the paste does nothing.
  if (!clipboard->HasFormat(CF_UNICODETEXT) && !clipboard->HasFormat(CF_TEXT)) return;
  String text = clipboard->AsText();
  bool allow = true;
  // Both handlers may veto through allow, and the cell handler may also rewrite the text.
  if (FGrid->OnClipboardPaste) FGrid->OnClipboardPaste(this, allow);
  if (FGrid->OnClipboardBeforePasteCell)
    FGrid->OnClipboardBeforePasteCell(this, FGrid->Col(), FGrid->Row(), text, allow);
  if (!allow) return;
  const std::size_t crlf = text.find(u"\r\n");
  // One CRLF at the very end, as a single copied cell carries, is dropped: "abc\r\n" pastes as
  // "abc", while "a\r\nb" stays as it is.
  if (crlf != String::npos && crlf + 2 == text.size()) text.resize(crlf);
  const String current = Text();
  // The selection is clamped: its start within the text, its length within what follows the start.
  const auto start = static_cast<std::size_t>(std::clamp<Integer>(SelStart(), 0, static_cast<Integer>(current.size())));
  const std::size_t length = std::min(static_cast<std::size_t>(std::max(SelLength(), 0)), current.size() - start);
  // The integer and float kinds take no text their character filter
  // refuses: such a paste beeps and changes nothing.
  if (!KindTakesPaste(FGridState->EditControl, current, start, length, text)) {
    MessageBeep(0);
    return;
  }
  // Within MaxLength, never between the halves of a surrogate pair.
  const Integer limit = MaxLength();
  if (limit > 0) {
    // The room is MaxLength minus the characters that stay: MaxLength 10 and a text of 8 with 3
    // selected keep 5 and leave room 5, so a 7-unit paste is cut to 5, or to 4 when the fifth unit
    // starts a pair.
    const std::size_t room = current.size() - length < static_cast<std::size_t>(limit)
                                 ? static_cast<std::size_t>(limit) - (current.size() - length)
                                 : 0;
    if (text.size() > room) {
      std::size_t cut = room;
      if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
      text.resize(cut);
    }
  }
  const String result = current.substr(0, start) + text + current.substr(start + length);
  SetText(result);
  // The grid's copy of the edit text is updated directly, since the text is set here rather than
  // typed.
  FGrid->SetCurrentEditText(result);
  // A paste over a selection leaves the pasted text selected; otherwise the caret goes after it.
  if (length > 0) {
    SetSelStart(static_cast<Integer>(start));
    SetSelLength(static_cast<Integer>(text.size()));
  } else {
    SetSelStart(static_cast<Integer>(start + text.size()));
    SetSelLength(0);
  }
}

void TGridEditBtn::Change() {
  TQyrEditBtn::Change();
  if (FGrid && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

void TGridEditBtn::KeyPress(Char& Key) {
  // OnKeyPress gets the grid as its sender here, while the combo passes itself.
  if (FGrid && FGrid->OnKeyPress) FGrid->OnKeyPress(FGrid, Key);
  // Tab never reaches the base KeyPress.
  if (Key == VK_TAB) return;
  TQyrEditBtn::KeyPress(Key);
}

// ---- TGridUnitEditBtn --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TGridUnitEditBtn)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, HandleWantSpecialKey)
  MESSAGE_HANDLER(WM_CHAR, HandleGridCharMessage)
END_MESSAGE_MAP

TGridUnitEditBtn::TGridUnitEditBtn(TComponent* AOwner) : TQyrUnitEditBtn(AOwner), FGrid(As<TVynStringGrid>(AOwner)) {
  OnClickBtn = TNotifyEvent(this, &TGridUnitEditBtn::ButtonClick);
}

void TGridUnitEditBtn::ReCreate() {
  if (HandleAllocated()) RecreateWnd();
}

void TGridUnitEditBtn::HandleWantSpecialKey(TMessage& Message) {
  InheritedMessage(Message);
  // For the unit edit the Tab claim follows GoTabs.
  if (FGrid) ClaimEditKeys(Message, GoTabs(FGrid));
}

void TGridUnitEditBtn::HandleGridCharMessage(TWMChar& Message) {
  if (Message.CharCode() == VK_RETURN) {
    // The Return character is answered here and never reaches the edit.
    Message.Result = 0;
    return;
  }
  InheritedMessage(Message);
}

void TGridUnitEditBtn::DoExit() {
  if (FGrid) FGrid->HideInplaceEdit();
  TQyrUnitEditBtn::DoExit();
}

void TGridUnitEditBtn::ButtonClick(TObject*) { AskEllipsis(FGrid, this); }

void TGridUnitEditBtn::KeyDown(Word& Key, TShiftState Shift) {
  const bool handled = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT ||
                       Key == VK_UP || Key == VK_DOWN;
  if (!handled || !FGrid) {
    TQyrUnitEditBtn::KeyDown(Key, Shift);
    return;
  }
  // All four commit keys validate; the editor then shows the cell text as the grid stored it.
  if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
    if (!WriteAndValidate(FGrid, Text())) {
      // The key is kept as it is.
      SetText(FGrid->CurrentCell());
      return;
    }
    SetText(FGrid->CurrentCell());
  }
  if (Key == VK_RETURN && FGrid->Navigation()->AdvanceOnEnter()) {
    EndAndAdvance(FGrid, Key);
    return;
  }
  if (Key == VK_TAB && GoTabs(FGrid)) {
    EndAndTab(FGrid);
    return;
  }
  if (Key == VK_ESCAPE) {
    // The whole cell text, unit included, back in the edit.
    SetUnitID(String());
    SetText(FGrid->CurrentCell());
    CancelGridEdit(FGrid, Shift);
    return;
  }
  // Page keys, and Tab or Return when neither advancing rule applies, end the edit through
  // DoneInplaceEdit.
  FGrid->DoneInplaceEdit(Key, Shift);
}
