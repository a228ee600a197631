/*
 * Holds the login every test uses, a per-test database, and a script runner. TempDatabase creates
 * its database file in a temporary folder when it is built, reached through the local server or
 * embedded, and drops it at most once, through Drop or the destructor. RunScript cuts a script
 * into statements with SplitScript and executes each one in a transaction of its own. SplitScript
 * keeps quoted text intact, removes comments and follows SET TERM changes of the terminator.
 */
#include "tests/support/FbTestDatabase.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/core/StringList.h"

namespace fbtest {

String User() { return u"SYSDBA"; }

String Password() { return u"tallowfen"; }

fb::Params LoginParams() {
  return {{u"user_name", User()}, {u"password", Password()}, {u"sqldialect", u"3"}, {u"servercharset", u"UTF8"}};
}

// The list is cleared first, so Database= is always its first entry, followed by each login
// parameter as name=value.
void SetLoginParams(TStrings* Params, const String& Database) {
  Params->Clear();
  Params->Add(u"Database=" + Database);
  for (const auto& [name, value] : LoginParams()) Params->Add(name + u"=" + value);
}

TempDatabase::TempDatabase(Access access, const std::string& fileName)
    : folder_("ferrowick-fb"), path_(folder_.File(fileName)) {
  // Remote access goes through the server at "localhost:"; embedded access opens the file directly
  // in this process.
  database_ = Utf8ToString((access == Access::Remote ? "localhost:" : "") + path_);
  // The server runs as its own user and creates the file itself: the folder
  // and the file's sub-folders are writable by it.
  if (access == Access::Remote) chmod(folder_.Path().c_str(), 0777);
  // Walks up from the file's parent to just below the folder. For "a/b/x.fdb" it makes folder/a/b,
  // then folder/a, and opens each one up for the server.
  for (std::filesystem::path dir = std::filesystem::path(path_).parent_path();
       dir.string().size() > folder_.Path().size(); dir = dir.parent_path()) {
    std::filesystem::create_directories(dir);
    if (access == Access::Remote) chmod(dir.c_str(), 0777);
  }
  fb::Attachment att;
  att.Create(database_, LoginParams());
  att.Detach();
}

TempDatabase::~TempDatabase() {
  try {
    Drop();
  } catch (...) {
  }
}

std::unique_ptr<fb::Attachment> TempDatabase::Attach() const {
  auto att = std::make_unique<fb::Attachment>();
  att->Attach(database_, LoginParams());
  return att;
}

void TempDatabase::Drop() {
  if (dropped_) return;
  // Marked dropped before attaching, so a failed drop is not tried again by the destructor.
  dropped_ = true;
  fb::Attachment att;
  att.Attach(database_, LoginParams());
  att.Drop();
}

namespace {
bool IsCommit(const String& sql) {
  String u;
  // Upper-cases ASCII only; the whole statement must match, so "COMMIT  WORK" with two blanks is
  // executed, not skipped.
  for (Char c : sql) u += (c >= u'a' && c <= u'z') ? static_cast<Char>(c - u'a' + u'A') : c;
  return u == u"COMMIT" || u == u"COMMIT WORK";
}
}  // namespace

void TempDatabase::RunScript(const String& script) const { fbtest::RunScript(database_, script); }

void RunScript(const String& database, const String& script) {
  fb::Attachment att;
  att.Attach(database, LoginParams());
  for (const String& sql : SplitScript(script)) {
    if (IsCommit(sql)) continue;  // every statement is committed anyway
    fb::Transaction tr = att.StartTransaction();
    att.Execute(tr, sql);
    tr.Commit();
  }
  att.Detach();
}

namespace {

bool IsSpace(Char c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

String Trim(const String& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Both words must be given in upper case, and the input must have a blank after each word; the
// blank after b is why SplitScript appends one.
bool StartsWithWordsIgnoringCase(const String& s, const char16_t* a, const char16_t* b) {
  // "SET" <blanks> "TERM" <blank>
  auto word = [&](std::size_t& i, const char16_t* w) {
    for (; *w; ++w, ++i) {
      if (i >= s.size()) return false;
      Char c = s[i];
      if (c >= u'a' && c <= u'z') c = static_cast<Char>(c - u'a' + u'A');
      if (c != *w) return false;
    }
    return true;
  };
  std::size_t i = 0;
  if (!word(i, a) || i >= s.size() || !IsSpace(s[i])) return false;
  while (i < s.size() && IsSpace(s[i])) ++i;
  return word(i, b) && i < s.size() && IsSpace(s[i]);
}

}  // namespace

std::vector<String> SplitScript(const String& script) {
  std::vector<String> out;
  String term = u";";
  String cur;
  auto finish = [&] {
    String stmt = Trim(cur);
    cur.clear();
    if (stmt.empty()) return;
    if (StartsWithWordsIgnoringCase(stmt + u" ", u"SET", u"TERM")) {
      // "SET TERM <new>" ended by the old terminator.
      String rest = Trim(stmt.substr(3));
      // For "set term ^", rest is "term ^" and the new terminator is "^".
      term = Trim(rest.substr(4));
      return;
    }
    out.push_back(std::move(stmt));
  };
  std::size_t i = 0;
  const std::size_t n = script.size();
  while (i < n) {
    const Char c = script[i];
    // Terminators inside quotes are copied as text; an unclosed quote takes the rest of the
    // script.
    if (c == u'\'' || c == u'"') {  // quoted text or identifier; doubled quote inside
      std::size_t j = i + 1;
      for (; j < n; ++j) {
        if (script[j] == c) {
          if (j + 1 < n && script[j + 1] == c) ++j;
          else break;
        }
      }
      const std::size_t end = std::min(j + 1, n);
      cur.append(script, i, end - i);
      i = end;
    } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
      while (i < n && script[i] != u'\n') ++i;
    } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
      // A block comment becomes one blank so the words on either side stay apart; an unclosed one
      // ends the script.
      const std::size_t e = script.find(u"*/", i + 2);
      i = e == String::npos ? n : e + 2;
      cur += u' ';
    } else if (script.compare(i, term.size(), term) == 0) {
      // Only a terminator outside quotes and comments ends a statement.
      i += term.size();
      finish();
    } else {
      cur += c;
      ++i;
    }
  }
  // Keeps a last statement that has no terminator after it.
  finish();
  return out;
}

}  // namespace fbtest
