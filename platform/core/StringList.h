// TStrings, the framework's abstract list of strings with associated
// objects, and TStringList, its stand-alone implementation. Indexes are
// 0-based; a bad index raises EStringListError "List index out of bounds
// (%d)".
//
// Text files: loading reads a byte-order mark (UTF-8, UTF-16 LE or BE);
// without one, valid UTF-8 reads as UTF-8, anything else in the ANSI code
// page. Saving with an encoding writes its mark and the text in it;
// without one, the encoding the list was loaded with (with a mark only if
// the file had one), else the ANSI code page, except that text the ANSI
// code page cannot hold is saved as UTF-8 with a mark: a save without an
// explicit encoding never loses characters.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"

class TStream;
class TEncoding;
class TStrings;
class TStringList;

class TStrings : public TPersistent {
  DECLARE_CLASS(TStrings, TPersistent)
 public:
  TStrings() = default;

  // Element access.
  String Strings(Integer Index) const { return Get(Index); }
  void SetStrings(Integer Index, const String& S) { Put(Index, S); }
  String operator[](Integer Index) const { return Get(Index); }
  TObject* Objects(Integer Index) const { return GetObject(Index); }
  void SetObjects(Integer Index, TObject* AObject) { PutObject(Index, AObject); }
  Integer Count() const { return GetCount(); }
  Integer Capacity() const { return GetCapacity(); }
  void SetCapacity(Integer NewCapacity) { DoSetCapacity(NewCapacity); }

  // Name=value lines (separator NameValueSeparator, '=' by default).
  // Names(i) is empty for a line without separator.
  String Names(Integer Index) const;
  String Values(const String& Name) const;
  // An empty value deletes the line; a new name is appended.
  void SetValues(const String& Name, const String& Value);
  // The text after the first separator; empty without one.
  String ValueFromIndex(Integer Index) const;
  void SetValueFromIndex(Integer Index, const String& Value);
  Char NameValueSeparator() const { return nameValueSeparator_; }
  void SetNameValueSeparator(Char Value);

  // Every line followed by CR LF. Setting splits at CR, LF or CR LF; a last
  // line without a break counts, an empty text gives no lines.
  String Text() const { return GetTextStr(); }
  void SetText(const String& Value) { SetTextStr(Value); }
  // Lines joined with Delimiter. A line is quoted (QuoteChar, inner quotes
  // doubled) when it holds the delimiter, the quote, or (without
  // StrictDelimiter) a character up to the space; a single empty line is
  // two quotes. Reading is the reverse: without StrictDelimiter, spaces and
  // control characters outside quotes also separate.
  String DelimitedText() const;
  void SetDelimitedText(const String& Value);
  // DelimitedText with ',' and '"' and StrictDelimiter off.
  String CommaText() const;
  void SetCommaText(const String& Value);
  Char Delimiter() const { return delimiter_; }
  void SetDelimiter(Char Value) { delimiter_ = Value; }
  Char QuoteChar() const { return quoteChar_; }
  void SetQuoteChar(Char Value) { quoteChar_ = Value; }
  bool StrictDelimiter() const { return strictDelimiter_; }
  void SetStrictDelimiter(bool Value) { strictDelimiter_ = Value; }

  virtual Integer Add(const String& S);
  virtual Integer AddObject(const String& S, TObject* AObject);
  void Append(const String& S) { Add(S); }
  virtual void AddStrings(TStrings* Strings);
  // Copies lines, objects and the delimiter, quote and name-value settings
  // of another TStrings.
  void Assign(TPersistent* Source) override;
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return updateCount_; }
  virtual void Clear() = 0;
  virtual void Delete(Integer Index) = 0;
  virtual void Exchange(Integer Index1, Integer Index2);
  // Same lines in the same order, compared exactly.
  bool Equals(TStrings* Strings) const;
  virtual Integer IndexOf(const String& S) const;
  virtual Integer IndexOfName(const String& Name) const;
  Integer IndexOfObject(TObject* AObject) const;
  virtual void Insert(Integer Index, const String& S) = 0;
  void InsertObject(Integer Index, const String& S, TObject* AObject);
  // Takes the line out of CurIndex and puts it (with its object) at
  // NewIndex; the lines in between shift by one towards CurIndex.
  virtual void Move(Integer CurIndex, Integer NewIndex);

  // Files and streams (see the top of this header for encodings). Loading
  // replaces the lines; a stream is read from its position to its end.
  virtual void LoadFromFile(const String& FileName, TEncoding* Encoding = nullptr);
  virtual void LoadFromStream(TStream* Stream, TEncoding* Encoding = nullptr);
  virtual void SaveToFile(const String& FileName, TEncoding* Encoding = nullptr);
  virtual void SaveToStream(TStream* Stream, TEncoding* Encoding = nullptr);
  // The encoding the last load found or was given (nullptr before any).
  TEncoding* Encoding() const { return encoding_; }

  // Negative, zero or positive as S1 sorts before, with or after S2. The
  // base compares with the locale's collation ignoring case.
  virtual Integer CompareStrings(const String& S1, const String& S2) const;

 protected:
  virtual String Get(Integer Index) const = 0;
  virtual Integer GetCount() const = 0;
  virtual TObject* GetObject(Integer Index) const { (void)Index; return nullptr; }
  // The default deletes and re-inserts the line, keeping its object.
  virtual void Put(Integer Index, const String& S);
  virtual void PutObject(Integer Index, TObject* AObject) { (void)Index; (void)AObject; }
  virtual Integer GetCapacity() const { return GetCount(); }
  virtual void DoSetCapacity(Integer NewCapacity) { (void)NewCapacity; }
  virtual String GetTextStr() const;
  virtual void SetTextStr(const String& Value);
  // Called with true when the outermost BeginUpdate starts and with false
  // when the matching EndUpdate ends it.
  virtual void SetUpdateState(bool Updating) { (void)Updating; }
  [[noreturn]] void Error(const char* Format, Integer Data) const;
  // Called when the separator changes (lists that index names rebuild).
  virtual void NameValueSeparatorChanged() {}

 private:
  void AssignStrings(TStrings* Source);

  Integer updateCount_ = 0;
  Char delimiter_ = u',';
  Char quoteChar_ = u'"';
  Char nameValueSeparator_ = u'=';
  bool strictDelimiter_ = false;
  TEncoding* encoding_ = nullptr;
  bool encodingPreamble_ = false;  // the loaded text had a byte-order mark
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

namespace fw {
// Look-up indexes of TStringList.
// Keys are the lines (or names) themselves under character-code rules,
// hashed and compared with ASCII letters folded when the list ignores
// case; under collation they are packed collation sort keys.
struct KeyHash {
  bool fold = false;
  using is_transparent = void;
  std::size_t operator()(StringView s) const;
};
struct KeyEqual {
  bool fold = false;
  using is_transparent = void;
  bool operator()(StringView a, StringView b) const;
};
struct LineIndex {
  std::unordered_map<String, Integer, KeyHash, KeyEqual> first;  // key -> first line with it
  String locale;    // collation keys depend on it
  Int64 scanned = 0;  // lines read by scans since the last change
  bool built = false;
};
}  // namespace fw

// Returns how the items at Index1 and Index2 compare (like CompareStrings).
using TStringListSortCompare = Integer (*)(TStringList* List, Integer Index1, Integer Index2);

class TStringList : public TStrings {
  DECLARE_CLASS(TStringList, TStrings)
 public:
  TStringList();
  ~TStringList() override;

  Integer Add(const String& S) override;
  Integer AddObject(const String& S, TObject* AObject) override;
  void Clear() override;
  void Delete(Integer Index) override;
  void Exchange(Integer Index1, Integer Index2) override;
  // Binary search of a sorted list: true when found; Index is the match
  // (the first of equal lines when Duplicates is dupAccept) or where S
  // would be inserted.
  virtual bool Find(const String& S, Integer& Index) const;
  Integer IndexOf(const String& S) const override;
  Integer IndexOfName(const String& Name) const override;
  // Raises EStringListError "Operation not allowed on sorted list" on a
  // sorted list.
  void Insert(Integer Index, const String& S) override;
  // Sorts with CompareStrings; does nothing to a list that is Sorted
  // (it is already in order).
  virtual void Sort();
  virtual void CustomSort(TStringListSortCompare Compare);

  // Keeps the list in order; setting it sorts.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool Value);
  // What Add does with a line equal to one of a sorted list: dupIgnore
  // returns the existing index, dupError raises EStringListError "String
  // list does not allow duplicates", dupAccept adds it.
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
  // Comparisons tell case apart (default off). Changing it re-sorts a
  // sorted list.
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool Value);
  // Comparisons use the locale's collation (default on); off compares
  // character codes (ASCII letters folded unless CaseSensitive).
  bool UseLocale() const { return useLocale_; }
  void SetUseLocale(bool Value);

  Integer CompareStrings(const String& S1, const String& S2) const override;

  // Fired before and after every change; inside BeginUpdate/EndUpdate once
  // for the outermost pair instead.
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  String Get(Integer Index) const override;
  Integer GetCount() const override { return static_cast<Integer>(list_.size()); }
  TObject* GetObject(Integer Index) const override;
  void Put(Integer Index, const String& S) override;
  void PutObject(Integer Index, TObject* AObject) override;
  Integer GetCapacity() const override { return static_cast<Integer>(list_.capacity()); }
  void DoSetCapacity(Integer NewCapacity) override;
  void SetUpdateState(bool Updating) override;
  void NameValueSeparatorChanged() override;
  virtual void Changed();
  virtual void Changing();
  virtual void InsertItem(Integer Index, const String& S, TObject* AObject);

 private:
  struct TStringItem {
    String FString;
    TObject* FObject = nullptr;
  };

  enum class CompareKind { Ordinal, AsciiFold, CollatedCase, CollatedNoCase };

  CompareKind Kind() const;
  bool FastCompare() const;
  String Key(StringView S) const;
  void DropIndexes();
  Integer Lookup(fw::LineIndex& Index, const String& S, bool ByName) const;
  void CheckIndex(Integer Index) const;
  void SortItems();  // unconditional sort with CompareStrings

  std::vector<TStringItem> list_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  bool useLocale_ = true;
  TDuplicates duplicates_ = TDuplicates::dupIgnore;
  // Lines and names of lines, hashed, for IndexOf and IndexOfName on long
  // lists searched more than changed; dropped on changes other than appends.
  mutable fw::LineIndex lines_, names_;
};
