// Small objects the string grid keeps: integer lists with a change
// notification, the sort index, the register of controls placed in cells,
// pictures named by file, line files and the drag arrows.
//
// TIntList: items are 32-bit signed integers on the platform's pointer
// list. The item write, Add, Delete, DeleteValue and each Add of a StrValue
// write fire OnChange(Self, Col, Row) after the change; Insert, Clear and
// the clearing inside a StrValue write fire nothing. StrValue reads as
// decimals joined by ","; a write splits as comma text and converts each
// part strictly: a bad part raises EConvertError and keeps the values added
// before it.
//
// TSortIndexList: column numbers in bits 0..30, bit 31 set for descending;
// items read back raw. Its text is "u" or "d" and the column's low 16 bits,
// joined by ";"; loading skips entries shorter than two characters and those
// whose number does not convert or is negative.
//
// TControlList owns its items, never their controls: RemoveControl, the
// inherited Delete and Clear, and destruction (from the front) free items.
//
// TFilePicture: setting Filename loads the file to learn its size (the
// platform's picture error when it does not load); DrawPicture loads it
// again and stretches it into the rectangle, drawing nothing for an empty
// name or a file that no longer loads.
//
// TFileStringList: a read cursor and a pending line over the platform's
// string list; ReadLn past the end raises EStringListError.
//
// TArrowWindow: a lime popup window shaped as an arrow (its window region,
// set at every window creation), hidden at first, parented to its owner.
#pragma once

#include "platform/core/Lists.h"
#include "platform/core/StringList.h"
#include "platform/ui/ExtCtrls.h"

// ---- TIntList ----

using TImageChangeEvent = TEvent<void(TObject* Sender, Integer Acol, Integer Arow)>;

class TIntList : public TList {
  DECLARE_CLASS(TIntList, TList)
 public:
  TIntList(Integer Col, Integer Row);

  Integer Items(Integer Index) const { return FromItem(TList::Items(Index)); }
  void SetItems(Integer Index, Integer Value);
  Integer operator[](Integer Index) const { return Items(Index); }
  Integer Add(Integer Value);
  void Insert(Integer Index, Integer Value) { TList::Insert(Index, ToItem(Value)); }
  void Delete(Integer Index);
  Integer IndexOf(Integer Value) const { return TList::IndexOf(ToItem(Value)); }
  // Compare(a, b): negative, zero or positive as a sorts before, with or
  // after b. Not stable.
  template <class Compare>
  void Sort(Compare compare);
  // Deletes the first occurrence (notifying); nothing when absent.
  void DeleteValue(Integer Value);
  bool HasValue(Integer Value) const { return IndexOf(Value) >= 0; }
  String StrValue() const;
  void SetStrValue(const String& Value);

  TImageChangeEvent OnChange() const { return FOnChange; }
  void SetOnChange(const TImageChangeEvent& Value) { FOnChange = Value; }

 protected:
  static void* ToItem(Integer V) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(V)); }
  static Integer FromItem(void* P) { return static_cast<Integer>(reinterpret_cast<std::intptr_t>(P)); }
  void Changed();

  TImageChangeEvent FOnChange;
  Integer FCol;
  Integer FRow;
};

template <class Compare>
void TIntList::Sort(Compare compare) {
  if (Count() < 2) return;
  void** a = List();
  fw::QuickSortIndexed(
      0, Count() - 1, [&](Integer i, Integer j) { return compare(FromItem(a[i]), FromItem(a[j])); },
      [&](Integer i, Integer j) { std::swap(a[i], a[j]); });
}

// ---- TSortIndexList ----

class TSortIndexList : public TIntList {
  DECLARE_CLASS(TSortIndexList, TIntList)
 public:
  using TIntList::TIntList;
  void AddIndex(Integer ColumnIndex, bool Ascending);
  // The first item of that column, or -1.
  Integer FindIndex(Integer ColumnIndex) const;
  Integer GetSortColumn(Integer Index) const { return Items(Index) & 0x7FFFFFFF; }
  // Flips the direction of the column's item (one notification); nothing
  // when the column is absent.
  void ToggleIndex(Integer ColumnIndex);
  String SaveToString() const;
  void LoadFromString(const String& S);
};

// ---- TControlList ----

class TControlItem : public TObject {
  DECLARE_CLASS(TControlItem, TObject)
 public:
  TControlItem(Integer AX, Integer AY, TControl* AControl) : X(AX), Y(AY), Control(AControl) {}
  Integer X;  // column
  Integer Y;  // row
  TControl* Control;  // not owned
};

class TControlList : public TList {
  DECLARE_CLASS(TControlList, TList)
 public:
  TControlList() = default;
  ~TControlList() override;
  void AddControl(Integer X, Integer Y, TControl* AObject);
  // The first item at that column and row, or -1.
  Integer ControlIndex(Integer X, Integer Y) const;
  TControlItem* GetItem(Integer Index) const { return static_cast<TControlItem*>(Items(Index)); }
  // Among controls that already have a window (none is created); never
  // finds handle 0.
  bool HasHandle(HWND Handle) const;
  void RemoveControl(Integer Index) { Delete(Index); }

 protected:
  void Notify(void* Ptr, TListNotification Action) override;
};

// ---- TFilePicture ----

class TFilePicture : public TPersistent {
  DECLARE_CLASS(TFilePicture, TPersistent)
 public:
  TFilePicture() = default;
  void Assign(TPersistent* Source) override;
  void DrawPicture(TCanvas* Canvas, const TRect& R);

  String Filename() const { return FFilename; }
  void SetFilename(const String& Value);
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }

 private:
  String FFilename;
  Integer FWidth = 0;
  Integer FHeight = 0;
};

// ---- TFileStringList ----

class TFileStringList : public TStringList {
  DECLARE_CLASS(TFileStringList, TStringList)
 public:
  TFileStringList() = default;
  // Read position 0, pending line empty.
  void Reset();
  bool Eof() const { return fp >= Count(); }
  String ReadLn();
  void Write(const String& S) { cache += S; }
  // Adds the pending line followed by S as a line.
  void WriteLn(const String& S);

 private:
  Integer fp = 0;   // the next line to read
  String cache;     // the line being written
};

// ---- TArrowWindow ----

enum class TArrowDirection { arrUp, arrDown, arrLeft, arrRight };

class TArrowWindow : public TPanel {
  DECLARE_CLASS(TArrowWindow, TPanel)
 public:
  // Colour 0x0000FF00, parent the owner (a windowed control), hidden.
  TArrowWindow(TComponent* AOwner, TArrowDirection Direction);
  TArrowDirection Dir() const { return FDir; }
  // The outline, seven points in window pixels.
  const POINT* Arrow() const { return FArrow; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;

 private:
  TArrowDirection FDir;
  POINT FArrow[7];
};
