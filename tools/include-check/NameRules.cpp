#include "tools/include-check/NameRules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>

#include "tools/include-check/SourceTree.h"

namespace fs = std::filesystem;

namespace includecheck {

namespace {

constexpr const char* kDoc = "docs/architecture.md";
constexpr std::string_view kNamespaceHead = "| Library | Namespace |";
constexpr std::string_view kPrefixHead = "| Folder | Files | Extend |";

// --- The document's tables ------------------------------------------------

bool IdentStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }
bool IdentChar(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; }

struct TNamespaceRow {
  std::string Folder;
  std::vector<std::string> Names;
};

struct TPrefixRow {
  std::string Folder;
  std::string Prefix;  // without the trailing '*'
  std::string Class;
};

// The names in backticks in one cell.
std::vector<std::string> Quoted(std::string_view Cell) {
  std::vector<std::string> out;
  for (std::size_t at = Cell.find('`'); at != std::string_view::npos;) {
    const std::size_t end = Cell.find('`', at + 1);
    if (end == std::string_view::npos) break;
    out.emplace_back(Cell.substr(at + 1, end - at - 1));
    at = Cell.find('`', end + 1);
  }
  return out;
}

// The cells of a table line "| a | b |".
std::vector<std::string_view> Cells(std::string_view Line) {
  std::vector<std::string_view> out;
  std::size_t at = Line.find('|');
  while (at != std::string_view::npos) {
    const std::size_t end = Line.find('|', at + 1);
    if (end == std::string_view::npos) break;
    out.push_back(Line.substr(at + 1, end - at - 1));
    at = end;
  }
  return out;
}

// A table of the document: its header's line number and its body rows,
// each with its line number.
struct TRawTable {
  int Head = 0;
  std::vector<std::pair<int, std::vector<std::string_view>>> Rows;
};

// The table whose header line starts with Head; nullopt when there is none.
std::optional<TRawTable> TableRows(const std::vector<std::string>& Lines, std::string_view Head) {
  std::size_t i = 0;
  while (i < Lines.size() && Lines[i].rfind(Head, 0) != 0) ++i;
  if (i == Lines.size()) return std::nullopt;
  TRawTable table;
  table.Head = static_cast<int>(i + 1);
  for (i += 2; i < Lines.size() && !Lines[i].empty() && Lines[i][0] == '|'; ++i)
    table.Rows.emplace_back(static_cast<int>(i + 1), Cells(Lines[i]));
  return table;
}

// The rows of one table that could be read, and every folder a row names,
// read or not (with the line of its first row and how many rows name it),
// so that one slip in a row is reported once.
template <class TRow>
struct TTable {
  bool Found = false;
  int Head = 0;
  std::vector<std::pair<int, TRow>> Rows;
  std::map<std::string, std::pair<int, int>> Named;  // folder: first line, rows
};

// --- The library folders -----------------------------------------------------

// The commands a CMakeLists.txt calls, lower-cased (CMake's command names
// ignore case): a name followed by "(", comments and quoted arguments
// skipped.
std::vector<std::string> CMakeCommands(const std::string& Text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < Text.size()) {
    const char c = Text[at];
    if (c == '#') {
      at = Text.find('\n', at);
      if (at == std::string::npos) break;
    } else if (c == '"') {
      for (++at; at < Text.size() && Text[at] != '"'; ++at)
        if (Text[at] == '\\') ++at;
      ++at;
    } else if (IdentStart(c)) {
      std::string name;
      while (at < Text.size() && IdentChar(Text[at])) name += static_cast<char>(std::tolower(Text[at++]));
      std::size_t after = at;
      while (after < Text.size() && (Text[after] == ' ' || Text[after] == '\t')) ++after;
      if (after < Text.size() && Text[after] == '(') out.push_back(name);
    } else {
      ++at;
    }
  }
  return out;
}

// A library folder builds a library with the tree's own command, or with
// CMake's and no program beside it: a program's folder (the programs under
// tools/) may keep a small library of its own for its test and is no
// library folder, while app, a library with the program on top, is one.
bool IsLibraryBuild(const std::string& Text) {
  bool own = false, plain = false, program = false;
  for (const std::string& command : CMakeCommands(Text)) {
    own = own || command == "ferrowick_library";
    plain = plain || command == "add_library";
    program = program || command == "add_executable";
  }
  return own || (plain && !program);
}

// Every folder under Root's Folders (they included) whose CMakeLists.txt
// builds a library of the tree (IsLibraryBuild), root-relative.
std::vector<std::string> LibraryFolders(const fs::path& Root, const std::vector<std::string>& Folders) {
  std::vector<std::string> out;
  const auto visit = [&](const fs::path& Dir) {
    std::ifstream in(Dir / "CMakeLists.txt", std::ios::binary);
    if (!in) return;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (IsLibraryBuild(text)) out.push_back(Relative(Root, Dir));
  };
  for (const std::string& folder : Folders) {
    const fs::path dir = Root / folder;
    if (!fs::is_directory(dir)) continue;
    visit(dir);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_directory()) visit(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// --- Reading code ----------------------------------------------------------

// What the scanner reports, outside every brace: a namespace opened (Name
// empty when anonymous) or a qualified name called or defined (A::B(...),
// Name being the first part, A).
struct TCodeEvent {
  enum TKind { Namespace, Member } Kind;
  std::string Name;
  std::string Qualified;  // for a member: the whole name, A::B
  int Line;
};

class TScanner {
 public:
  TScanner(std::string_view Text, std::function<void(const TCodeEvent&)> Report)
      : text_(Text), report_(std::move(Report)) {}

  void Run() {
    bool lineStart = true;  // only blanks so far on this line
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
        lineStart = true;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++at_;
        continue;
      }
      if (c == '#' && lineStart) {
        SkipDirective();
        continue;
      }
      lineStart = false;
      if (SkipComment()) continue;
      if (c == '"') {
        SkipQuoted('"');
        last_.clear();
      } else if (c == '\'') {
        SkipQuoted('\'');
        last_.clear();
      } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                 (c == '.' && at_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_ + 1])))) {
        SkipNumber();
        last_.clear();
      } else if (IdentStart(c)) {
        Identifier();
      } else {
        if (c == '{') ++depth_;
        if (c == '}' && depth_ > 0) --depth_;
        last_ = (c == ':' && at_ + 1 < text_.size() && text_[at_ + 1] == ':') ? "::" : std::string(1, c);
        at_ += last_.size();
      }
    }
  }

 private:
  std::string ReadIdent() {
    const std::size_t from = at_;
    while (at_ < text_.size() && IdentChar(text_[at_])) ++at_;
    return std::string(text_.substr(from, at_ - from));
  }

  void Identifier() {
    const std::size_t from = at_;
    const int line = line_;
    const std::string word = ReadIdent();
    if (at_ < text_.size() && (text_[at_] == '"' || text_[at_] == '\'')) {
      // An encoding prefix, or a raw string.
      if (!word.empty() && word.back() == 'R' && text_[at_] == '"') SkipRaw();
      else SkipQuoted(text_[at_]);
      last_.clear();
      return;
    }
    if (depth_ == 0 && word == "namespace" && last_ != "using") {
      Namespace(line);
      return;
    }
    if (depth_ == 0 && last_ != "::" && last_ != ".") {
      at_ = from;
      if (Member(line)) return;
      at_ = from;
      line_ = line;
      ReadIdent();
    }
    last_ = word;
  }

  // After the keyword: "name {", "a::b {", "{" or an alias "name = ...".
  void Namespace(int Line) {
    SkipBlanks();
    std::string name;
    while (at_ < text_.size()) {
      if (IdentStart(text_[at_])) {
        const std::string part = ReadIdent();
        if (part != "inline") name += part;
      } else if (text_.compare(at_, 2, "::") == 0) {
        name += "::";
        at_ += 2;
      } else {
        break;
      }
      SkipBlanks();
    }
    if (at_ < text_.size() && text_[at_] == '{') report_({TCodeEvent::Namespace, name, {}, Line});
    last_ = "namespace";
  }

  // A::B( or A::~A( or A::B::C(: reports A; false when it is no such name.
  bool Member(int Line) {
    const std::string first = ReadIdent();
    std::string whole = first;
    int parts = 1;
    for (;;) {
      SkipBlanks();
      if (text_.compare(at_, 2, "::") != 0) break;
      at_ += 2;
      SkipBlanks();
      std::string part;
      if (at_ < text_.size() && text_[at_] == '~') {
        part = "~";
        ++at_;
      }
      if (at_ >= text_.size() || !IdentStart(text_[at_])) return false;
      part += ReadIdent();
      whole += "::" + part;
      ++parts;
    }
    if (parts < 2 || at_ >= text_.size() || text_[at_] != '(') return false;
    report_({TCodeEvent::Member, first, whole, Line});
    last_.clear();
    return true;
  }

  // Blanks and comments.
  void SkipBlanks() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++at_;
      } else if (!SkipComment()) {
        return;
      }
    }
  }

  bool SkipComment() {
    if (text_.compare(at_, 2, "//") == 0) {
      while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      return true;
    }
    if (text_.compare(at_, 2, "/*") == 0) {
      const std::size_t end = text_.find("*/", at_ + 2);
      const std::size_t stop = end == std::string_view::npos ? text_.size() : end + 2;
      line_ += static_cast<int>(std::count(text_.begin() + at_, text_.begin() + stop, '\n'));
      at_ = stop;
      return true;
    }
    return false;
  }

  // A directive with its continuation lines; the newline that ends it stays.
  void SkipDirective() {
    while (at_ < text_.size() && text_[at_] != '\n') {
      if (text_[at_] == '\\' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') {
        ++line_;
        at_ += 2;
      } else if (!SkipComment()) {
        ++at_;
      }
    }
  }

  // A string or character literal; an unclosed one ends at the line's end.
  void SkipQuoted(char Quote) {
    for (++at_; at_ < text_.size() && text_[at_] != '\n'; ++at_) {
      if (text_[at_] == '\\') {
        ++at_;
        if (at_ < text_.size() && text_[at_] == '\n') ++line_;
      } else if (text_[at_] == Quote) {
        ++at_;
        return;
      }
    }
  }

  // R"delim( ... )delim"
  void SkipRaw() {
    const std::size_t open = text_.find('(', at_);
    if (open == std::string_view::npos) {
      at_ = text_.size();
      return;
    }
    const std::string close = ")" + std::string(text_.substr(at_ + 1, open - at_ - 1)) + "\"";
    const std::size_t end = text_.find(close, open);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end + close.size();
    line_ += static_cast<int>(std::count(text_.begin() + at_, text_.begin() + stop, '\n'));
    at_ = stop;
  }

  // 1'000, 0x1F, 1.5e+3f: a digit separator is no character literal.
  void SkipNumber() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      const char before = at_ > 0 ? text_[at_ - 1] : '\0';
      if (IdentChar(c) || c == '.' || c == '\'' ||
          ((c == '+' || c == '-') && (before == 'e' || before == 'E' || before == 'p' || before == 'P')))
        ++at_;
      else break;
    }
  }

  std::string_view text_;
  std::function<void(const TCodeEvent&)> report_;
  std::size_t at_ = 0;
  int line_ = 1;
  int depth_ = 0;
  std::string last_;  // the previous token
};

// --- The checks ------------------------------------------------------------

std::string Join(const std::vector<std::string>& Names) {
  std::string out;
  for (const std::string& n : Names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

class TNameChecker {
 public:
  explicit TNameChecker(fs::path Root) : root_(std::move(Root)) {}

  void ReadDoc() {
    std::ifstream in(root_ / kDoc);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    namespaces_ = ReadTable<TNamespaceRow>(lines, kNamespaceHead, "namespace", "`folder` | `name`...",
                                           [](const auto& Cells, TNamespaceRow& Row) {
                                             if (Cells.size() < 2) return false;
                                             const auto folder = Quoted(Cells[0]);
                                             if (folder.size() != 1) return false;
                                             Row.Folder = folder[0];
                                             Row.Names = Quoted(Cells[1]);
                                             return !Row.Names.empty();
                                           });
    prefixes_ = ReadTable<TPrefixRow>(
        lines, kPrefixHead, "file-prefix", "`folder` | `Prefix*` | `Class`", [](const auto& Cells, TPrefixRow& Row) {
          if (Cells.size() < 3) return false;
          const auto folder = Quoted(Cells[0]), files = Quoted(Cells[1]), cls = Quoted(Cells[2]);
          if (folder.size() == 1) Row.Folder = folder[0];
          if (folder.size() != 1 || files.size() != 1 || cls.size() != 1 || files[0].size() < 2 ||
              files[0].back() != '*')
            return false;
          Row.Prefix = files[0].substr(0, files[0].size() - 1);
          Row.Class = cls[0];
          return true;
        });
  }

  // Every library folder under Folders has a namespace row; every folder the
  // file-prefix table names has at least two rows, and each row's prefix
  // starts a file's name. A table that is missing is reported already.
  void CheckCoverage(const std::vector<std::string>& Folders) {
    if (namespaces_.Found)
      for (const std::string& folder : LibraryFolders(root_, Folders))
        if (!namespaces_.Named.count(folder))
          problems_.push_back(folder + ": library folder has no row in the namespace table (" + kDoc + ")");
    if (!prefixes_.Found) return;
    if (prefixes_.Named.empty()) Report(kDoc, prefixes_.Head, "the file-prefix table has no rows");
    for (const auto& [folder, at] : prefixes_.Named)
      if (at.second == 1)
        Report(kDoc, at.first,
               folder +
                   " has one row in the file-prefix table; a folder split by its files' names needs a row for "
                   "each class");
    for (const auto& [n, row] : prefixes_.Rows) {
      bool used = false;
      ForEachSource(root_, {row.Folder},
                    [&](const fs::path& File) { used = used || File.filename().string().rfind(row.Prefix, 0) == 0; });
      if (!used) Report(kDoc, n, "no file under " + row.Folder + " starts with " + row.Prefix);
    }
  }

  void CheckFile(const fs::path& File) {
    const std::string rel = Relative(root_, File);
    const TNamespaceRow* names = NamespaceRowOf(rel);
    const TPrefixRow* prefix = PrefixRowOf(rel, File.filename().string());
    if (!names && !prefix) return;

    std::ifstream in(File, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool prefixReported = false;
    TScanner(text, [&](const TCodeEvent& e) {
      if (e.Kind == TCodeEvent::Namespace && names) CheckNamespace(*names, File, rel, e);
      if (e.Kind == TCodeEvent::Member && prefix && !prefixReported) prefixReported = CheckMember(*prefix, rel, e);
    }).Run();
  }

  std::vector<std::string> Problems() {
    std::sort(problems_.begin(), problems_.end());
    return problems_;
  }

 private:
  // The table headed Head: the rows Parse reads and whose folder exists;
  // every other row, or no table at all, is a problem.
  template <class TRow, class F>
  TTable<TRow> ReadTable(const std::vector<std::string>& Lines, std::string_view Head, const std::string& What,
                         const std::string& Form, F Parse) {
    TTable<TRow> out;
    const auto raw = TableRows(Lines, Head);
    if (!raw) {
      Report(kDoc, 1, "no " + What + " table (a table headed \"" + std::string(Head) + "\")");
      return out;
    }
    out.Found = true;
    out.Head = raw->Head;
    for (const auto& [n, cells] : raw->Rows) {
      TRow row;
      const bool read = Parse(cells, row);
      if (!row.Folder.empty()) ++out.Named.try_emplace(row.Folder, n, 0).first->second.second;
      if (!read) Report(kDoc, n, "a " + What + " row reads " + Form);
      else if (!fs::is_directory(root_ / row.Folder)) Report(kDoc, n, "names " + row.Folder + ", which is no folder");
      else out.Rows.emplace_back(n, row);
    }
    return out;
  }

  // The deepest row whose folder holds the file.
  const TNamespaceRow* NamespaceRowOf(const std::string& Rel) const {
    const TNamespaceRow* best = nullptr;
    for (const auto& [n, row] : namespaces_.Rows)
      if (Inside(Rel, row.Folder) && (!best || row.Folder.size() > best->Folder.size())) best = &row;
    return best;
  }

  // The row of the longest prefix the file's name starts with, in its folder.
  const TPrefixRow* PrefixRowOf(const std::string& Rel, const std::string& Name) const {
    const TPrefixRow* best = nullptr;
    for (const auto& [n, row] : prefixes_.Rows)
      if (Inside(Rel, row.Folder) && Name.rfind(row.Prefix, 0) == 0 &&
          (!best || row.Prefix.size() > best->Prefix.size()))
        best = &row;
    return best;
  }

  void CheckNamespace(const TNamespaceRow& Row, const fs::path& File, const std::string& Rel, const TCodeEvent& E) {
    if (E.Name.empty()) return;
    for (const std::string& allowed : Row.Names)
      if (E.Name == allowed || E.Name.rfind(allowed + "::", 0) == 0) return;
    if (File.extension() == ".h" && E.Name == File.stem().string()) return;
    Report(Rel, E.Line,
           "namespace " + E.Name + " is not one of " + Row.Folder + "'s (" + Join(Row.Names) + "; " + kDoc + ")");
  }

  // True when it reported: once a file is enough.
  bool CheckMember(const TPrefixRow& Row, const std::string& Rel, const TCodeEvent& E) {
    if (E.Name == Row.Class) return false;
    for (const auto& [n, other] : prefixes_.Rows)
      if (other.Folder == Row.Folder && other.Class == E.Name) {
        Report(Rel, E.Line,
               "defines " + E.Qualified + ", but a " + Row.Prefix + "* file extends " + Row.Class + " and " +
                   other.Class + "'s members go in " + other.Prefix + "* files (" + kDoc + ")");
        return true;
      }
    return false;
  }

  void Report(const std::string& File, int Line, const std::string& What) {
    problems_.push_back(File + ":" + std::to_string(Line) + ": " + What);
  }

  fs::path root_;
  TTable<TNamespaceRow> namespaces_;
  TTable<TPrefixRow> prefixes_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckNames(const fs::path& Root, const std::vector<std::string>& Folders) {
  const fs::path root = fs::absolute(Root).lexically_normal();
  TNameChecker checker(root);
  checker.ReadDoc();
  checker.CheckCoverage(Folders);
  ForEachSource(root, Folders, [&](const fs::path& File) { checker.CheckFile(File); });
  return checker.Problems();
}

}  // namespace includecheck
