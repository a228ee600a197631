// The clipboard: the Win32-shaped calls (open, empty, set, get, enumerate,
// registered formats) over one store shared by the whole program, and the
// framework's TClipboard object with its global Clipboard().
//
// Data are global memory blocks (GlobalAlloc, platform/core/SysRoutines.h).
// SetClipboardData takes the block over: the clipboard frees it when it is
// emptied. GetClipboardData hands out the clipboard's own block, which the
// caller must not free.
//
// The three text formats stand for one another: while any of CF_TEXT,
// CF_OEMTEXT and CF_UNICODETEXT is on the clipboard, the others are
// available too and are made from it on first request, through the ANSI
// (CF_TEXT) and OEM (CF_OEMTEXT) code pages (CodePages.h). Unicode text is
// the one that keeps every character: TClipboard::AsText and the edit
// controls read it.
//
// Text in blocks is read up to the block's size or its first NUL, whichever
// comes first, so a block without a terminator is never overrun. Blocks that
// come from outside the program (another application through the system
// clipboard) are made with their true size and a terminating NUL for text.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/Persistent.h"
#include "platform/ui/Windows.h"

// ---- Standard formats ----------------------------------------------------
constexpr UINT CF_TEXT = 1, CF_BITMAP = 2, CF_METAFILEPICT = 3, CF_SYLK = 4, CF_DIF = 5, CF_TIFF = 6,
               CF_OEMTEXT = 7, CF_DIB = 8, CF_PALETTE = 9, CF_PENDATA = 10, CF_RIFF = 11, CF_WAVE = 12,
               CF_UNICODETEXT = 13, CF_ENHMETAFILE = 14, CF_HDROP = 15, CF_LOCALE = 16, CF_DIBV5 = 17,
               CF_OWNERDISPLAY = 0x0080, CF_DSPTEXT = 0x0081, CF_DSPBITMAP = 0x0082,
               CF_PRIVATEFIRST = 0x0200, CF_PRIVATELAST = 0x02FF, CF_GDIOBJFIRST = 0x0300,
               CF_GDIOBJLAST = 0x03FF;

// ---- The clipboard calls ---------------------------------------------------
// Fails while another window holds the clipboard open; opening again with
// the window that holds it succeeds (one CloseClipboard closes it).
BOOL OpenClipboard(HWND newOwner);
BOOL CloseClipboard();
// Frees every block; the window that opened the clipboard becomes its
// owner. Fails unless the clipboard is open.
BOOL EmptyClipboard();
// Puts a block under a format (replacing a block already there) and returns
// it; 0 when the clipboard is not open or the handle is not a global block.
HANDLE SetClipboardData(UINT format, HANDLE mem);
// The block of a format (made now for a derived text format); 0 when the
// clipboard is not open or holds no such format.
HANDLE GetClipboardData(UINT format);
// Needs no open clipboard.
BOOL IsClipboardFormatAvailable(UINT format);
// The format after `format` (0 starts), in the order they were set, the
// derived text formats last; 0 at the end or when the clipboard is not open.
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
// Number of a named format: from 0xC000, one per name, letter case ignored
// (the same table as RegisterWindowMessage). 0 for an empty name.
UINT RegisterClipboardFormatW(LPCWSTR name);
inline UINT RegisterClipboardFormat(LPCWSTR name) { return RegisterClipboardFormatW(name); }
UINT RegisterClipboardFormat(const String& name);
// The registered name of a format (as first registered); 0 for standard
// and unknown formats.
int GetClipboardFormatNameW(UINT format, LPWSTR name, int maxCount);
inline int GetClipboardFormatName(UINT format, LPWSTR name, int maxCount) {
  return GetClipboardFormatNameW(format, name, maxCount);
}
String ClipboardFormatName(UINT format);  // our addition
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
// Counts every change of the clipboard's content.
DWORD GetClipboardSequenceNumber();
// The first format of the list that the clipboard holds; 0 when the
// clipboard is empty, -1 when it holds none of them.
int GetPriorityClipboardFormat(const UINT* formats, int count);

// ---- TClipboard --------------------------------------------------------------

DECLARE_EXCEPTION(EClipboardException, Exception)

// The framework's clipboard object. Open and Close nest: the clipboard is
// opened by the outermost Open and closed by the matching Close. Within one
// Open/Close, the first thing put on the clipboard empties it and later
// ones are added beside it; outside, every setter empties it first.
class TClipboard : public TPersistent {
  DECLARE_CLASS(TClipboard, TPersistent)
 public:
  TClipboard();
  ~TClipboard() override;

  // Raises EClipboardException "Cannot open clipboard" when another
  // window holds it.
  void Open();
  void Close();
  virtual void Clear();
  bool HasFormat(Word Format);
  Integer FormatCount();
  Word Formats(Integer Index);

  // The Unicode text on the clipboard (empty without text); setting it
  // replaces the clipboard's content with that text.
  String AsText();
  void SetAsText(const String& Value);
  // Copies at most BufSize - 1 characters and a NUL; returns the count.
  Integer GetTextBuf(Char* Buffer, Integer BufSize);
  void SetTextBuf(const Char* Buffer);
  // The clipboard's block of a format (0 when none); the clipboard keeps it.
  HANDLE GetAsHandle(Word Format);
  // Hands a global block to the clipboard.
  void SetAsHandle(Word Format, HANDLE Value);
  // Copies bytes into a new block under a format.
  void SetBuffer(Word Format, const void* Buffer, Integer Size);

 protected:
  // Empties the clipboard once per Open/Close before the first addition.
  void Adding();

 private:
  Integer openRefCount_ = 0;
  bool emptied_ = false;
};

// The program's clipboard object (made on first use).
TClipboard* Clipboard();
// Replaces it; returns the old one (the caller frees it). nullptr makes a
// new one on next use.
TClipboard* SetClipboard(TClipboard* NewClipboard);
