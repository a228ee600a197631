// Rich-text cells edited in place: the in-place rich edit's sub- and
// superscript, row growth, focus and arrow keys, and the grid's way back
// from a rich edit to a cell's text.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/Encoding.h"
#include "platform/core/Streams.h"
#include "platform/ui/RichEdit.h"

// ---- TVynRichEdit: the in-place half ----------------------------------------------------------

namespace {

constexpr LONG kSubscriptOffset = -40, kSuperscriptOffset = 40;  // twips

}  // namespace

void TVynRichEdit::SetSelOffset(LONG Offset) {
  CHARFORMATW cf;
  cf.dwMask = CFM_OFFSET;
  cf.yOffset = Offset;
  Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

LONG TVynRichEdit::SelOffset() {
  CHARFORMATW cf;
  Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  return cf.yOffset;
}

void TVynRichEdit::SelNormal() { SetSelOffset(0); }
void TVynRichEdit::SelSubscript() { SetSelOffset(kSubscriptOffset); }
void TVynRichEdit::SelSuperscript() { SetSelOffset(kSuperscriptOffset); }
bool TVynRichEdit::IsSelNormal() { return SelOffset() == 0; }
bool TVynRichEdit::IsSelSubscript() { return SelOffset() == kSubscriptOffset; }
bool TVynRichEdit::IsSelSuperscript() { return SelOffset() == kSuperscriptOffset; }

void TVynRichEdit::GrowInplaceRow(const TRect& Rect) {
  TVynStringGrid* g = FGrid;
  if (!g->SizeWhileTyping()->Height() || g->InplaceRichEdit() != this || FLocked) return;
  const Integer asked = Rect.Height(), row = g->Row();
  if (asked <= g->RowHeights(row)) return;
  // Only while the grown row still fits in the grid.
  if (g->CellRect(g->Col(), row).Top + asked >= g->Height()) return;
  SetHeight(asked + 4);
  g->SetRowHeights(row, asked + 5);
  if (g->OnEndRowSize) g->OnEndRowSize(g, row);
}

bool TVynRichEdit::LosingFocus(HWND To) {
  if (GridStateOf(*FGrid).InvokedFocusChange) return false;
  if (FGrid->HandleAllocated() && To == FGrid->Handle()) FGrid->HideInplaceEdit();
  return true;
}

void TVynRichEdit::ArrowToGrid(Word Key) {
  TVynStringGrid* g = FGrid;
  if ((Key != VK_UP && Key != VK_DOWN) || g->WordWrap() || g->MultilineCells()) return;
  g->SetFocus();
  g->TBaseGrid::KeyDown(Key, KeyboardStateToShiftState());
}

void TVynRichEdit::WndProc(TMessage& Message) {
  // Other text loaded since CellToRich: not the cell's any more.
  if (Message.Msg == CM_TEXTCHANGED) FFromCell = false;
  if (Message.Msg == WM_KILLFOCUS && FGrid->InplaceRichEdit() == this &&
      !LosingFocus(reinterpret_cast<HWND>(Message.WParam)))
    return;
  const bool arrow = Message.Msg == WM_KEYDOWN && FGrid->InplaceRichEdit() == this;
  const Word key = static_cast<Word>(Message.WParam);
  TRichEdit::WndProc(Message);
  if (arrow) ArrowToGrid(key);
}

// ---- The grid: rich edit to cell ----------------------------------------------------------------

String TVynStringGrid::RichToString(TCustomRichEdit* Richeditor) {
  if (!Richeditor) return String();
  // A cell loaded and stored unchanged keeps its text exactly.
  if (auto* own = DynCast<TVynRichEdit>(Richeditor); own && own->FFromCell && !own->Modified()) return own->FCellText;
  TMemoryStream stream;
  Richeditor->Lines()->SaveToStream(&stream, TEncoding::Unicode());
  std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  if (!Richeditor->PlainText()) {
    // The writer's RTF is ASCII: one character a byte.
    String out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<Char>(static_cast<unsigned char>(bytes[i]));
    return out;
  }
  // Plain text in UTF-16 after its byte-order mark.
  const std::string mark = TEncoding::Unicode()->PreambleBytes();
  std::string_view text(bytes);
  if (text.starts_with(mark)) text.remove_prefix(mark.size());
  return TEncoding::Unicode()->Decode(text);
}

void TVynStringGrid::RichToCell(Integer ACol, Integer ARow, TCustomRichEdit* Richeditor) {
  TBaseGrid::SetCell(ACol, ARow, RichToString(Richeditor));
}
