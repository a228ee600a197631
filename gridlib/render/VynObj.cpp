/*
 * Helper types for the grid. TIntList reports every change with its column and row. TSortIndexList
 * packs a descending flag into each column entry and saves to text such as "u2;d5". TControlList
 * owns TControlItem records of controls placed at cells, and TFilePicture keeps a file name with
 * cached image size. TFileStringList reads lines by cursor and writes lines, and TArrowWindow is a
 * popup window clipped to an arrow outline.
 */
#include "gridlib/render/VynObj.h"

#include <algorithm>
#include <memory>

#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"

// ---- TIntList ----

IMPLEMENT_CLASS(TIntList, TList)

TIntList::TIntList(Integer Col, Integer Row) : FCol(Col), FRow(Row) {}

void TIntList::Changed() {
  // Passes the list's own column and row, so one handler can serve the lists of many cells.
  if (FOnChange) FOnChange(this, FCol, FRow);
}

void TIntList::SetItems(Integer Index, Integer Value) {
  TList::SetItems(Index, ToItem(Value));
  Changed();
}

Integer TIntList::Add(Integer Value) {
  const Integer at = TList::Add(ToItem(Value));
  Changed();
  return at;
}

void TIntList::Delete(Integer Index) {
  TList::Delete(Index);
  Changed();
}

void TIntList::DeleteValue(Integer Value) {
  const Integer at = IndexOf(Value);
  // When the value is absent nothing is deleted and no change event fires.
  if (at >= 0) Delete(at);
}

String TIntList::StrValue() const {
  String out;
  for (Integer i = 0; i < Count(); ++i) {
    // Items 3 and 7 give "3,7"; an empty list gives an empty string.
    if (i > 0) out += u',';
    out += IntToStr(Items(i));
  }
  return out;
}

void TIntList::SetStrValue(const String& Value) {
  TStringList parts;
  parts.SetCommaText(Value);
  Clear();
  // Each Add fires the change event once, so loading "1,2,3" fires it three times.
  for (Integer i = 0; i < parts.Count(); ++i) Add(StrToInt(parts[i]));
}

// ---- TSortIndexList ----

IMPLEMENT_CLASS(TSortIndexList, TIntList)

namespace {
// The sign bit marks a descending entry; the low bits hold the column.
constexpr Integer kDescending = static_cast<Integer>(0x80000000u);
}

void TSortIndexList::AddIndex(Integer ColumnIndex, bool Ascending) {
  // Column 5 descending is stored as 0x80000005.
  Add(Ascending ? ColumnIndex : (ColumnIndex | kDescending));
}

Integer TSortIndexList::FindIndex(Integer ColumnIndex) const {
  for (Integer i = 0; i < Count(); ++i)
    if (GetSortColumn(i) == ColumnIndex) return i;
  return -1;
}

void TSortIndexList::ToggleIndex(Integer ColumnIndex) {
  const Integer at = FindIndex(ColumnIndex);
  // XOR flips only the direction bit; SetItems fires the change event.
  if (at >= 0) SetItems(at, Items(at) ^ kDescending);
}

String TSortIndexList::SaveToString() const {
  String out;
  for (Integer i = 0; i < Count(); ++i) {
    if (i > 0) out += u';';
    out += (Items(i) & kDescending) ? u'd' : u'u';
    // Only the low 16 bits are written as the column: 0x80000005 gives "d5".
    out += IntToStr(Items(i) & 0xFFFF);
  }
  return out;
}

void TSortIndexList::LoadFromString(const String& S) {
  Clear();
  StringView rest(S);
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(u';');
    const StringView entry = rest.substr(0, semicolon);
    // The last entry has no semicolon, so the rest is consumed whole.
    rest.remove_prefix(semicolon == StringView::npos ? rest.size() : semicolon + 1);
    Integer column = 0;
    // Entries shorter than two characters, with a non-numeric tail or a negative column, are
    // skipped; "u1;;d2" loads two entries.
    if (entry.size() < 2 || !TryStrToInt(entry.substr(1), column) || column < 0) continue;
    // Only 'u' means ascending; any other first letter loads as descending.
    AddIndex(column, entry[0] == u'u');
  }
}

// ---- TControlList ----

IMPLEMENT_CLASS(TControlItem, TObject)
IMPLEMENT_CLASS(TControlList, TList)

TControlList::~TControlList() {
  while (Count() > 0) Delete(0);
}

void TControlList::AddControl(Integer X, Integer Y, TControl* AObject) { Add(new TControlItem(X, Y, AObject)); }

Integer TControlList::ControlIndex(Integer X, Integer Y) const {
  for (Integer i = 0; i < Count(); ++i) {
    const TControlItem* item = GetItem(i);
    if (item->X == X && item->Y == Y) return i;
  }
  return -1;
}

bool TControlList::HasHandle(HWND Handle) const {
  // A zero handle never matches, even a control whose handle is zero.
  if (Handle == 0) return false;
  for (Integer i = 0; i < Count(); ++i) {
    auto* w = DynCast<TWinControl>(GetItem(i)->Control);
    // HandleAllocated is tested first, so only controls whose window already exists are compared.
    if (w && w->HandleAllocated() && w->Handle() == Handle) return true;
  }
  return false;
}

void TControlList::Notify(void* Ptr, TListNotification Action) {
  // Each item is freed as the list deletes it, which is how the destructor's loop releases them
  // all.
  if (Action == TListNotification::lnDeleted) delete static_cast<TControlItem*>(Ptr);
}

// ---- TFilePicture ----

namespace {
void PublishFilePicture(TClassInfo& ci) {
  TClassBuilder<TFilePicture> b(ci);
  b.Property(u"Filename", &TFilePicture::Filename, &TFilePicture::SetFilename);
  b.Property(u"Width", &TFilePicture::Width);
  b.Property(u"Height", &TFilePicture::Height);
}
}  // namespace
IMPLEMENT_CLASS_WITH(TFilePicture, TPersistent, PublishFilePicture)

void TFilePicture::SetFilename(const String& Value) {
  // The name is stored before loading, so if LoadFromFile raises, the new name stays and the old
  // width and height remain.
  FFilename = Value;
  if (Value.empty()) {
    // An empty name clears the size without loading anything.
    FWidth = FHeight = 0;
    return;
  }
  std::unique_ptr<TPicture> picture(new TPicture);
  picture->LoadFromFile(Value);
  FWidth = picture->Width();
  FHeight = picture->Height();
}

void TFilePicture::DrawPicture(TCanvas* Canvas, const TRect& R) {
  if (FFilename.empty() || !Canvas) return;
  // The file is loaded again on every draw; only the name and size are kept.
  std::unique_ptr<TPicture> picture(new TPicture);
  try {
    picture->LoadFromFile(FFilename);
  } catch (const Exception&) {
    return;  // a file that no longer loads is not drawn, at every repaint
  }
  // Stretched to fill R whatever the picture's own size.
  Canvas->StretchDraw(R, picture->Graphic());
}

void TFilePicture::Assign(TPersistent* Source) {
  if (auto* other = DynCast<TFilePicture>(Source)) {
    // Copies the cached size without loading the file again.
    FFilename = other->FFilename;
    FWidth = other->FWidth;
    FHeight = other->FHeight;
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TFileStringList ----

IMPLEMENT_CLASS(TFileStringList, TStringList)

void TFileStringList::Reset() {
  fp = 0;
  cache.clear();
}

String TFileStringList::ReadLn() {
  // Reads at the cursor fp, which Reset sets back to 0.
  String line = Strings(fp);
  ++fp;
  return line;
}

void TFileStringList::WriteLn(const String& S) {
  // Any text held in cache is prefixed to the written line, then cleared.
  Add(cache + S);
  cache.clear();
}

// ---- TArrowWindow ----

IMPLEMENT_CLASS(TArrowWindow, TPanel)

namespace {
constexpr POINT kArrows[4][7] = {
    {{5, 0}, {10, 5}, {7, 5}, {7, 9}, {3, 9}, {3, 5}, {0, 5}},  // arrUp: tip at the top
    {{3, 0}, {7, 0}, {7, 4}, {9, 4}, {5, 8}, {1, 4}, {3, 4}},   // arrDown: tip at the bottom
    {{0, 3}, {0, 7}, {4, 7}, {4, 10}, {8, 5}, {4, 0}, {4, 3}},  // arrLeft: tip at the right
    {{0, 5}, {4, 10}, {4, 7}, {8, 7}, {8, 3}, {4, 3}, {4, 0}},  // arrRight: tip at the left
};
}  // namespace

TArrowWindow::TArrowWindow(TComponent* AOwner, TArrowDirection Direction) : TPanel(AOwner), FDir(Direction) {
  std::copy(std::begin(kArrows[static_cast<int>(Direction)]), std::end(kArrows[static_cast<int>(Direction)]),
            FArrow);
  SetColor(0x0000FF00);
  SetVisible(false);
  // The window's own size is the arrow's: a back end that shows a window as
  // its rectangle, whatever its region, then shows no more than the mark.
  Integer w = 0, h = 0;
  for (const POINT& p : FArrow) {
    // For arrUp, the largest X is 10 and the largest Y is 9, giving an 11 by 10 window.
    w = std::max<Integer>(w, p.X + 1);
    h = std::max<Integer>(h, p.Y + 1);
  }
  SetBounds(0, 0, w, h);
  // An owner that is not a TWinControl leaves the window without a parent.
  SetParent(DynCast<TWinControl>(AOwner));
}

void TArrowWindow::CreateParams(TCreateParams& Params) {
  TPanel::CreateParams(Params);
  // Replaces the whole style, so the window is a bare popup with no border or caption.
  Params.Style = WS_POPUP;
}

void TArrowWindow::CreateWnd() {
  TPanel::CreateWnd();
  // Only the arrow's outline shows, every time the window is made.
  SetWindowRgn(Handle(), CreatePolygonRgn(FArrow, 7, WINDING), TRUE);
}

void TArrowWindow::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  c->Pen()->SetColor(Color());
  const TRect r = ClientRect();
  // Fills the whole client area; the window region limits what shows to the arrow shape.
  c->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}
