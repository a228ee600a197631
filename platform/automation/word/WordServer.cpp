// "Word.Application": the members the string grid's document export calls,
// over the document model of Document.h. Objects hold the application's
// hold, so they keep it alive; the model holds nothing upward. A call on an
// object whose application quit raises RPC_E_DISCONNECTED.
#include "platform/automation/word/WordServer.h"

#include <algorithm>

#include "platform/automation/AutoObject.h"
#include "platform/automation/ExcelServer.h"
#include "platform/automation/Instances.h"
#include "platform/automation/package/PackageError.h"
#include "platform/automation/word/Docx.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"

namespace fw::automation {

using namespace fw::word;

namespace {

constexpr const char16_t* kProgID = u"Word.Application";
// What the word processor's GoTo takes here.
constexpr Integer kGoToBookmark = -1, kGoToLine = 3, kGoToLast = -1;

[[noreturn]] void Raise(const String& message) { throw EOleException(message, DISP_E_EXCEPTION, kProgID); }

String Quoted(const String& s) { return u"\"" + s + u"\""; }

// The error for a document that cannot be read, with the reader's reason.
[[noreturn]] void CannotOpen(const String& path, const String& reason) {
  Raise(u"Document " + Quoted(path) + u" cannot be opened: " + reason);
}

// Runs a change of the model, turning its refusal into the server's error.
template <class F>
decltype(auto) Change(F&& f) {
  // Returns whatever f returns. decltype(auto) keeps a reference result a reference, which
  // Paragraphs needs in order to take a cell paragraph's address. Only model refusals and memory
  // failures are converted; other exceptions pass unchanged.
  try {
    return f();
  } catch (const TDocumentError& e) {
    Raise(e.Message);
  } catch (const std::bad_alloc&) {
    Raise(u"out of memory");
  }
}

// ---- Application state and instances -------------------------------------------

struct TWordApp {
  // Every open document, in the order it was opened or added; Active is one of them, or null.
  std::vector<std::shared_ptr<TDocument>> Docs;
  std::shared_ptr<TDocument> Active;
  bool Visible = false;
  bool Quit = false;

  // Marks every document closed, so objects still holding one fail CheckConnected even though they
  // keep it alive.
  void QuitAll() {
    Quit = true;
    for (auto& d : Docs) d->Open = false;
    Docs.clear();
    Active = nullptr;
  }
  // Shows each named document saved since it was last shown, once: clearing the flag stops a
  // second showing.
  void ShowSaved() {
    for (auto& d : Docs) {
      if (!d->SavedSinceShown || d->FileName.empty()) continue;
      d->SavedSinceShown = false;
      ShowSavedFile(d->FileName, TPlatformText::DocumentNotOpened);
    }
  }
  // Raises rather than returning a null document.
  TDocument& ActiveDoc() const {
    if (!Active) Raise(u"No document is open");
    return *Active;
  }
};

using TInstances = TRunningInstances<TWordApp>;
using THold = TInstances::THoldPtr;

using TWordObject = TInstanceObject<TWordApp>;

class TDocObject : public TWordObject {
 public:
  TDocObject(THold hold, std::shared_ptr<TDocument> doc) : TWordObject(std::move(hold)), doc_(std::move(doc)) {}

 protected:
  // The application is checked first, then the document, so after Quit the application's
  // disconnection is what is reported.
  void CheckConnected() const override {
    TWordObject::CheckConnected();
    if (!doc_->Open) OleSysError(RPC_E_DISCONNECTED);
  }
  std::shared_ptr<TDocument> doc_;
};

Variant Dispatch(IDispatchPtr p) { return Variant(std::move(p)); }

// An object without members of its own (a paragraph Paragraphs.Add gives).
class TPlainObj : public TDocObject {
 public:
  // Any member called on it fails, since it has none; name_ is only what TypeName reports.
  TPlainObj(THold hold, std::shared_ptr<TDocument> doc, String name)
      : TDocObject(std::move(hold), std::move(doc)), name_(std::move(name)) {}
  String TypeName() const override { return name_; }

 protected:
  std::span<const TMember> Members() const override { return {}; }

 private:
  String name_;
};

// ---- Ranges ------------------------------------------------------------------------------

// A range is either a tracked stretch of the document or a table cell's
// contents.
struct TRangeRef {
  // In the code here, exactly one is set: Live for a stretch from GoTo or Range, Cell for a cell's
  // range.
  std::shared_ptr<TLiveRange> Live;
  // A node owned by the document's tree; doc_ keeps the tree alive.
  TNode* Cell = nullptr;
};

class TParagraphFormatObj : public TDocObject {
 public:
  TParagraphFormatObj(THold hold, std::shared_ptr<TDocument> doc, TRangeRef range)
      : TDocObject(std::move(hold), std::move(doc)), range_(std::move(range)) {}
  String TypeName() const override { return u"ParagraphFormat"; }

  // Reports the first paragraph's alignment. Paragraphs never returns an empty list, so front()
  // always has a paragraph.
  Variant GetAlignment(TArgs&) {
    std::vector<TNode*> paras = Paragraphs();
    return Variant(static_cast<Integer>(doc_->Alignment(*paras.front())));
  }
  // A value that is not an integer gives DISP_E_TYPEMISMATCH. An integer outside 0 to 2 is refused
  // before any paragraph changes.
  void SetAlignment(TArgs&, const Variant& v) {
    Integer a;
    try {
      a = v.AsInteger();
    } catch (const EVariantError&) {
      OleSysError(DISP_E_TYPEMISMATCH);
    }
    if (a < 0 || a > 2)
      Raise(u"ParagraphFormat.Alignment: " + IntToStr(a) + u" is none of 0 (left), 1 (centre) and 2 (right)");
    Change([&] {
      for (TNode* p : Paragraphs()) doc_->SetAlignment(*p, a);
    });
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Alignment",
         0,
         0,
         {},
         &Getter<TParagraphFormatObj, &TParagraphFormatObj::GetAlignment>,
         &Setter<TParagraphFormatObj, &TParagraphFormatObj::SetAlignment>,
         false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  // The paragraphs the range touches: every one of a cell; of a stretch,
  // those from its start's to its end's.
  std::vector<TNode*> Paragraphs() const {
    // The paragraph list is rebuilt on every call, so it follows edits made since the range was
    // created.
    std::vector<TNode*> all;
    if (range_.Cell) {
      TDocument::Paragraphs(*range_.Cell, all);
      // A cell with no paragraph gets one from CellParagraph, so there is always one to format.
      if (all.empty()) all.push_back(&Change([&]() -> TNode& { return doc_->CellParagraph(*range_.Cell); }));
      return all;
    }
    TDocument::Paragraphs(*doc_->Body, all);
    auto first = std::find(all.begin(), all.end(), range_.Live->Start.Para);
    // The end is searched for only from the start onward.
    auto last = std::find(first, all.end(), range_.Live->End.Para);
    if (first == all.end()) Raise(u"ParagraphFormat: the range is no longer in the document");
    // An end that is not found at or after the start limits the range to the start's paragraph.
    // With paragraphs P1 to P4, start in P2 and end in P3 give P2 and P3.
    return std::vector<TNode*>(first, last == all.end() ? first + 1 : last + 1);
  }
  TRangeRef range_;
};

class TRangeObj : public TDocObject {
 public:
  TRangeObj(THold hold, std::shared_ptr<TDocument> doc, TRangeRef range)
      : TDocObject(std::move(hold), std::move(doc)), range_(std::move(range)) {}
  String TypeName() const override { return u"Range"; }

  // Appends the text at the end of the range, through Change, so the model's refusals become
  // server errors.
  Variant InsertAfter(TArgs& a) {
    const String text = a.Str(0);
    Change([&] {
      if (range_.Cell) {
        TNode& para = doc_->CellParagraph(*range_.Cell);
        // The text goes just before the cell paragraph's last character.
        doc_->InsertText({&para, para.Length() - 1}, text, range_.Cell);
      } else {
        // The range grows over the text: its start stays where it was.
        const TAnchor start = range_.Live->Start;
        // The start is saved and put back around the insertion, so an empty range, whose start is
        // its end, still begins before the new text.
        doc_->InsertText(range_.Live->End, text);
        range_.Live->Start = start;
      }
    });
    return Variant();
  }
  // The copy of range_ shares the same live range, so the format object follows any later edits to
  // this range.
  Variant ParagraphFormat(TArgs&) { return Dispatch(std::make_shared<TParagraphFormatObj>(hold_, doc_, range_)); }

  // Ref and Doc let Tables.Add check that a range belongs to the same document.
  const TRangeRef& Ref() const { return range_; }
  const TDocument* Doc() const { return doc_.get(); }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"InsertAfter", 1, 1, {u"Text"}, &Getter<TRangeObj, &TRangeObj::InsertAfter>, nullptr, false},
        {u"ParagraphFormat", 0, 0, {}, &Getter<TRangeObj, &TRangeObj::ParagraphFormat>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  TRangeRef range_;
};

// Track registers the stretch with the document, so edits elsewhere keep its anchors current.
Variant MakeRange(const THold& hold, const std::shared_ptr<TDocument>& doc, TAnchor start, TAnchor end) {
  return Dispatch(std::make_shared<TRangeObj>(hold, doc, TRangeRef{doc->Track(start, end), nullptr}));
}

// GoTo as the document and the selection take it: a bookmark by name, or
// the last line.
TAnchor GoToPlace(const TDocument& doc, TArgs& a) {
  // The arguments are What, Which, Count and Name, at positions 0 to 3; What defaults to a line.
  // GoTo(3, -1) gives the last line. A bare GoTo() is refused with "GoTo with What := 3 is not
  // supported" because Which is missing.
  const Integer what = a.Given(0) ? a.Int(0) : kGoToLine;
  if (what == kGoToBookmark) {
    if (!a.Given(3)) Raise(u"GoTo: What := -1 (a bookmark) needs the bookmark's Name");
    const String name = a.Str(3);
    auto place = doc.Bookmark(name);
    if (!place) Raise(u"GoTo: the document has no bookmark " + Quoted(name));
    return *place;
  }
  // A line is accepted only as the last one: Which equal to -1, with no Count and no Name.
  if (what == kGoToLine && a.Given(1) && a.Int(1) == kGoToLast && !a.Given(2) && !a.Given(3)) return doc.LastLine();
  String given = u"What := " + IntToStr(what);
  if (a.Given(1)) given += u", Which := " + VarToStr(a[1]);
  if (a.Given(2)) given += u", Count := " + VarToStr(a[2]);
  if (a.Given(3)) given += u", Name := " + VarToStr(a[3]);
  Raise(u"GoTo with " + given +
        u" is not supported: only What := -1 (a bookmark) with its Name, and What := 3 (a line) with Which := -1 (the "
        u"last)");
}

// ---- Tables ----------------------------------------------------------------------------

class TCellObj : public TDocObject {
 public:
  TCellObj(THold hold, std::shared_ptr<TDocument> doc, TNode* cell)
      : TDocObject(std::move(hold), std::move(doc)), cell_(cell) {}
  String TypeName() const override { return u"Cell"; }
  // A range on the cell itself, not a tracked stretch, so it always means the cell's whole
  // contents.
  Variant Range(TArgs&) { return Dispatch(std::make_shared<TRangeObj>(hold_, doc_, TRangeRef{nullptr, cell_})); }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Range", 0, 0, {}, &Getter<TCellObj, &TCellObj::Range>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  TNode* cell_;
};

class TTableObj : public TDocObject {
 public:
  // The rows are gathered once, when the object is made; non-row children are skipped.
  TTableObj(THold hold, std::shared_ptr<TDocument> doc, TNode* table)
      : TDocObject(std::move(hold), std::move(doc)), table_(table) {
    for (auto& ch : table_->Children)
      if (ch->Kind == TNodeKind::Row) rows_.push_back(ch.get());
  }
  String TypeName() const override { return u"Table"; }

  // Row and Column are counted from 1. Column counts only cell children, so a column below 1 or
  // beyond the last one gives DISP_E_BADINDEX.
  Variant Cell(TArgs& a) {
    const Integer row = a.Int(0), column = a.Int(1);
    if (row < 1 || static_cast<std::size_t>(row) > rows_.size()) OleSysError(DISP_E_BADINDEX);
    TNode& r = *rows_[static_cast<std::size_t>(row) - 1];
    Integer n = 0;
    for (auto& ch : r.Children)
      if (ch->Kind == TNodeKind::Cell && ++n == column)
        return Dispatch(std::make_shared<TCellObj>(hold_, doc_, ch.get()));
    OleSysError(DISP_E_BADINDEX);
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Cell", 2, 2, {u"Row", u"Column"}, &Getter<TTableObj, &TTableObj::Cell>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  TNode* table_;
  std::vector<TNode*> rows_;
};

class TTablesObj : public TDocObject {
 public:
  using TDocObject::TDocObject;
  String TypeName() const override { return u"Tables"; }

  // The first argument must be a Range object of this document, not a cell's range, and empty. An
  // argument that is not an object fails the same check.
  Variant Add(TArgs& a) {
    IDispatchPtr d = a[0].VType() == varDispatch ? a[0].AsDispatch() : nullptr;
    auto* range = dynamic_cast<TRangeObj*>(d.get());
    if (!range || range->Doc() != doc_.get()) Raise(u"Tables.Add: the first argument is not a range of this document");
    const TRangeRef& ref = range->Ref();
    if (ref.Cell) Raise(u"Tables.Add: a table cell's range cannot take a table; give a range of the document");
    const TLiveRange& live = *ref.Live;
    // Ranges made by GoTo and by Range(n, n) meet this condition.
    if (live.Start.Para != live.End.Para || live.Start.Offset != live.End.Offset)
      Raise(u"Tables.Add: the range must be a place (its start equal to its end), as Goto and Range(n, n) give");
    const Integer rows = a.Int(1), columns = a.Int(2);
    // The new table's node comes back from the model, so the returned object can reach its cells.
    TNode* table = Change([&] { return doc_->AddTable(live.Start, rows, columns); });
    return Dispatch(std::make_shared<TTableObj>(hold_, doc_, table));
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Add", 3, 3, {u"Range", u"NumRows", u"NumColumns"}, &Getter<TTablesObj, &TTablesObj::Add>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }
};

// ---- Document collections ------------------------------------------------------------------

class TBookmarksObj : public TDocObject {
 public:
  using TDocObject::TDocObject;
  String TypeName() const override { return u"Bookmarks"; }
  // Asks the model whether the bookmark exists; a missing name gives False, not an error.
  Variant Exists(TArgs& a) { return Variant(doc_->Bookmark(a.Str(0)).has_value()); }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Exists", 1, 1, {u"Name"}, &Getter<TBookmarksObj, &TBookmarksObj::Exists>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }
};

class TParagraphsObj : public TDocObject {
 public:
  using TDocObject::TDocObject;
  String TypeName() const override { return u"Paragraphs"; }
  // Adds an empty paragraph at the document's end and returns an object with no members.
  Variant Add(TArgs&) {
    Change([&] { return doc_->AddParagraphAtEnd(); });
    return Dispatch(std::make_shared<TPlainObj>(hold_, doc_, u"Paragraph"));
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Add", 0, 0, {}, &Getter<TParagraphsObj, &TParagraphsObj::Add>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }
};

// ---- Selection -------------------------------------------------------------------------------

class TSelectionObj : public TDocObject {
 public:
  using TDocObject::TDocObject;
  String TypeName() const override { return u"Selection"; }

  // Inserts at the selection's start, whatever the selection covers.
  Variant TypeText(TArgs& a) {
    const String text = a.Str(0);
    Change([&] { doc_->InsertText(doc_->Selection->Start, text); });
    return Variant();
  }
  Variant TypeParagraph(TArgs&) {
    Change([&] { doc_->InsertParagraph(doc_->Selection->Start); });
    return Variant();
  }
  // The selection's end as a character position, the numbering Range(Start, End) takes.
  Variant End(TArgs&) { return Variant(static_cast<Integer>(doc_->PositionOf(doc_->Selection->End))); }
  Variant GoTo(TArgs& a) {
    const TAnchor place = GoToPlace(*doc_, a);
    // Collapses the selection onto the place, and returns a range there for Tables.Add.
    doc_->Selection->Start = doc_->Selection->End = place;
    return MakeRange(hold_, doc_, place, place);
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"TypeText", 1, 1, {u"Text"}, &Getter<TSelectionObj, &TSelectionObj::TypeText>, nullptr, false},
        {u"TypeParagraph", 0, 0, {}, &Getter<TSelectionObj, &TSelectionObj::TypeParagraph>, nullptr, false},
        {u"End", 0, 0, {}, &Getter<TSelectionObj, &TSelectionObj::End>, nullptr, false},
        {u"GoTo",
         0,
         4,
         {u"What", u"Which", u"Count", u"Name"},
         &Getter<TSelectionObj, &TSelectionObj::GoTo>,
         nullptr,
         false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }
};

// ---- Documents -----------------------------------------------------------------------------------

class TDocumentObj : public TDocObject {
 public:
  using TDocObject::TDocObject;
  String TypeName() const override { return u"Document"; }

  Variant GetShowSpellingErrors(TArgs&) { return Variant(doc_->ShowSpellingErrors); }
  // The value is only stored. A value that is not Boolean gives DISP_E_TYPEMISMATCH.
  void SetShowSpellingErrors(TArgs&, const Variant& v) {
    try {
      doc_->ShowSpellingErrors = v.AsBoolean();
    } catch (const EVariantError&) {
      OleSysError(DISP_E_TYPEMISMATCH);
    }
  }
  // Unlike Selection.GoTo, this leaves the selection where it was.
  Variant GoTo(TArgs& a) {
    const TAnchor place = GoToPlace(*doc_, a);
    return MakeRange(hold_, doc_, place, place);
  }
  Variant Bookmarks(TArgs&) { return Dispatch(std::make_shared<TBookmarksObj>(hold_, doc_)); }
  Variant Paragraphs(TArgs&) { return Dispatch(std::make_shared<TParagraphsObj>(hold_, doc_)); }
  Variant Tables(TArgs&) { return Dispatch(std::make_shared<TTablesObj>(hold_, doc_)); }
  // Positions that are reversed are refused before any anchor is made. A position the model
  // refuses gives its message after "Range: ", for example "Range: " and then the model's own
  // reason.
  Variant Range(TArgs& a) {
    const Integer start = a.Int(0), end = a.Int(1);
    if (start > end) Raise(u"Range: the start " + IntToStr(start) + u" lies after the end " + IntToStr(end));
    return Change([&] {
      try {
        return MakeRange(hold_, doc_, doc_->AnchorAt(start), doc_->AnchorAt(end));
      } catch (const TDocumentError& e) {
        throw TDocumentError{u"Range: " + e.Message};
      }
    });
  }
  // An empty name is refused before the path is expanded. SaveHook, when set, gets the temporary
  // file's path before the save is committed.
  Variant SaveAs(TArgs& a) {
    if (a.Str(0).empty()) Raise(u"SaveAs: no file name");
    const String path = ExpandFileName(NormalizePath(a.Str(0)));
    try {
      std::function<void(const std::string&)> after;
      if (SaveHook()) after = [](const std::string& tmp) { SaveHook()(Utf8ToString(tmp)); };
      WriteDocx(*doc_, StringToUtf8(path), after);
    } catch (const fw::package::TPackageError& e) {
      Raise(u"Document " + Quoted(path) + u" cannot be saved: " + Utf8ToString(e.Reason));
    } catch (const EOleError&) {
      throw;
    } catch (const Exception& e) {
      Raise(u"Document " + Quoted(path) + u" cannot be saved: " + e.Message);
    } catch (const std::bad_alloc&) {
      Raise(u"Document " + Quoted(path) + u" cannot be saved: out of memory");
    }
    // The name and the saved flag change only after the save succeeded, so a failing save leaves
    // the document's name as it was.
    doc_->FileName = path;
    doc_->SavedSinceShown = true;
    return Variant();
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"ShowSpellingErrors",
         0,
         0,
         {},
         &Getter<TDocumentObj, &TDocumentObj::GetShowSpellingErrors>,
         &Setter<TDocumentObj, &TDocumentObj::SetShowSpellingErrors>,
         false},
        {u"GoTo",
         0,
         4,
         {u"What", u"Which", u"Count", u"Name"},
         &Getter<TDocumentObj, &TDocumentObj::GoTo>,
         nullptr,
         false},
        {u"Bookmarks", 0, 0, {}, &Getter<TDocumentObj, &TDocumentObj::Bookmarks>, nullptr, false},
        {u"Paragraphs", 0, 0, {}, &Getter<TDocumentObj, &TDocumentObj::Paragraphs>, nullptr, false},
        {u"Tables", 0, 0, {}, &Getter<TDocumentObj, &TDocumentObj::Tables>, nullptr, false},
        {u"Range", 2, 2, {u"Start", u"End"}, &Getter<TDocumentObj, &TDocumentObj::Range>, nullptr, false},
        {u"SaveAs", 1, 1, {u"FileName"}, &Getter<TDocumentObj, &TDocumentObj::SaveAs>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }
};

Variant MakeDocument(const THold& hold, const std::shared_ptr<TDocument>& doc) {
  return Dispatch(std::make_shared<TDocumentObj>(hold, doc));
}

class TDocumentsObj : public TWordObject {
 public:
  using TWordObject::TWordObject;
  String TypeName() const override { return u"Documents"; }

  // Counts open documents only; quitting clears the list.
  Variant Count(TArgs&) { return Variant(static_cast<Integer>(App().Docs.size())); }
  // A new document joins the open ones and becomes active.
  Variant Add(TArgs&) { return Adopt(TDocument::MakeNew()); }
  Variant Open(TArgs& a) {
    const String path = ExpandFileName(NormalizePath(a.Str(0)));
    // A document already open under the same full path is made active and returned as it is,
    // without being read again.
    for (auto& d : App().Docs)
      if (d->FileName == path) {
        App().Active = d;
        return MakeDocument(hold_, d);
      }
    std::shared_ptr<TDocument> doc;
    try {
      doc = ReadDocx(OpenDocxPackage(ReadDocumentFile(path)));
    } catch (const fw::package::TPackageError& e) {
      CannotOpen(path, Utf8ToString(e.Reason));
    } catch (const std::bad_alloc&) {
      CannotOpen(path, u"out of memory");
    }
    // Reached only when reading succeeded, since CannotOpen always raises.
    doc->FileName = path;
    return Adopt(doc);
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Open", 1, 1, {u"FileName"}, &Getter<TDocumentsObj, &TDocumentsObj::Open>, nullptr, false},
        {u"Add", 0, 0, {}, &Getter<TDocumentsObj, &TDocumentsObj::Add>, nullptr, false},
        {u"Count", 0, 0, {}, &Getter<TDocumentsObj, &TDocumentsObj::Count>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  // Every new or opened document is stored, made active and handed back here.
  Variant Adopt(std::shared_ptr<TDocument> doc) {
    App().Docs.push_back(doc);
    App().Active = doc;
    return MakeDocument(hold_, doc);
  }
};

class TApplicationObj : public TWordObject {
 public:
  using TWordObject::TWordObject;
  String TypeName() const override { return u"Application"; }

  Variant Documents(TArgs&) { return Dispatch(std::make_shared<TDocumentsObj>(hold_)); }
  Variant ActiveDocument(TArgs&) {
    // Called for its check only: it raises when no document is open.
    App().ActiveDoc();
    return MakeDocument(hold_, App().Active);
  }
  Variant Selection(TArgs&) {
    App().ActiveDoc();
    // The selection object holds the document that was active when it was made.
    return Dispatch(std::make_shared<TSelectionObj>(hold_, App().Active));
  }
  Variant Quit(TArgs&) {
    // Closes every document, then has TInstances forget this application.
    App().QuitAll();
    TInstances::Forget(App());
    return Variant();
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        VisibleMember(),
        {u"Documents", 0, 0, {}, &Getter<TApplicationObj, &TApplicationObj::Documents>, nullptr, false},
        {u"ActiveDocument", 0, 0, {}, &Getter<TApplicationObj, &TApplicationObj::ActiveDocument>, nullptr, false},
        {u"Selection", 0, 0, {}, &Getter<TApplicationObj, &TApplicationObj::Selection>, nullptr, false},
        {u"Quit", 0, 0, {}, &Getter<TApplicationObj, &TApplicationObj::Quit>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }
};

}  // namespace

// The server's instances are managed by TRunningInstances, with TApplicationObj as the object each
// one starts from.
TOleServer WordServer() { return TInstances::Server<TApplicationObj>(); }

}  // namespace fw::automation
