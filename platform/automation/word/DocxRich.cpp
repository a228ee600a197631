// WordprocessingML into rich text. The document is translated into RTF of
// our own making and read through the platform's RTF reader, so that every
// property lands in the rich text model by the reader's rules (its clamps,
// its table flattening, its numbering) and nothing is mapped twice.
#include "platform/automation/word/DocxRich.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/automation/package/Package.h"
#include "platform/automation/package/Xml.h"
#include "platform/automation/word/DocumentLimits.h"
#include "platform/automation/word/Docx.h"

namespace fw::word {

using namespace package;

namespace {

namespace rich = gdi::rich;

// Turns a WordprocessingML package into a rich text document by writing an RTF string and handing
// it to the platform's RTF reader. ReadDocxRich first reads the styles and numbering parts named
// by the main part's relationships into a TSheet. TTranslator then streams the main part through
// nested Children callbacks, building the RTF body in body_ along with font and color tables that
// Translate writes in front of it. A paragraph's format is layered from the defaults, its style
// chain, its list level and its direct properties; a run's format is layered from the paragraph's
// style, the run's character style and its direct properties. Elements per part are counted
// through a thread-local counter that each TPart installs, and characters and picture bytes are
// counted as they are written. Every failure throws TPackageError through Fail.
[[noreturn]] void Fail(std::string reason) { throw TPackageError{std::move(reason)}; }

// Layers one optional over another: a set value in from replaces into, and an unset one never
// clears what an earlier layer set.
template <class T>
void Over(std::optional<T>& into, const std::optional<T>& from) {
  if (from) into = from;
}

// Character properties as a style or a run sets them.
struct TRunProps {
  std::optional<bool> Bold, Italic, Underline, Strike, Hidden;
  std::optional<int> Size;           // half points
  std::optional<std::string> Color;  // "RRGGBB" or "auto"
  std::optional<std::string> Highlight, Shading;
  std::optional<std::string> Ascii, EastAsia;
  std::optional<int> Script;         // 0 normal, 1 superscript, 2 subscript
  std::optional<std::string> Style;  // a run's character style (not inherited)
  // Lays o over this set, field by field, through Over; Style is not carried, so the caller
  // resolves a run's character style itself.
  void Apply(const TRunProps& o) {
    Over(Bold, o.Bold);
    Over(Italic, o.Italic);
    Over(Underline, o.Underline);
    Over(Strike, o.Strike);
    Over(Hidden, o.Hidden);
    Over(Size, o.Size);
    Over(Color, o.Color);
    Over(Highlight, o.Highlight);
    Over(Shading, o.Shading);
    Over(Ascii, o.Ascii);
    Over(EastAsia, o.EastAsia);
    Over(Script, o.Script);
  }
};

// Paragraph properties; tab stops by position, set or cleared.
struct TParaProps {
  std::optional<std::string> Align;
  std::optional<int> Left, Right, First;  // First: negative for a hanging indent
  std::optional<int> Before, After;
  std::optional<std::pair<std::string, int>> Line;  // rule, value
  // Maps a position to true when a tab is set and false when it is cleared; Apply merges the maps,
  // so a later layer can clear a tab an earlier one set, and only true entries are written out.
  std::map<int, bool> Tabs;
  std::optional<bool> PageBreakBefore;
  std::optional<int> NumId, Level;
  std::optional<std::string> Style;
  // Style is not copied, so layering styles never changes which style the caller resolved.
  void Apply(const TParaProps& o) {
    Over(Align, o.Align);
    Over(Left, o.Left);
    Over(Right, o.Right);
    Over(First, o.First);
    Over(Before, o.Before);
    Over(After, o.After);
    Over(Line, o.Line);
    for (const auto& [pos, set] : o.Tabs) Tabs[pos] = set;
    Over(PageBreakBefore, o.PageBreakBefore);
    Over(NumId, o.NumId);
    Over(Level, o.Level);
  }
};

// BasedOn is the parent style's id, empty for a root style.
struct TStyle {
  std::string BasedOn;
  TRunProps Run;
  TParaProps Para;
};

// One level of an abstract list; the defaults stand when the lvl element omits numFmt or start.
struct TLevel {
  std::string Format = "decimal", Text;
  int Start = 1;
  TParaProps Para;
  TRunProps Run;
};

// Reads an optional sign and then digits up to the first non-digit: "12pt" gives 12, "-720" gives
// -720, and an absent, empty or digitless value gives fallback. Digits stop adding once n reaches
// 100,000,000, which keeps the result within int: "9999999999" gives 999999999.
int Number(std::optional<std::string_view> v, int fallback = 0) {
  if (!v || v->empty()) return fallback;
  long long n = 0;
  std::size_t i = 0;
  const bool negative = (*v)[0] == '-';
  if (negative || (*v)[0] == '+') ++i;
  bool any = false;
  for (; i < v->size() && (*v)[i] >= '0' && (*v)[i] <= '9'; ++i) {
    any = true;
    if (n < 100'000'000) n = n * 10 + ((*v)[i] - '0');
  }
  if (!any) return fallback;
  return static_cast<int>(negative ? -n : n);
}

// An on/off property: present without a value, or "true", "1", "on".
bool OnOff(std::optional<std::string_view> v) { return !v || *v == "true" || *v == "1" || *v == "on"; }

// Exactly six hex digits are required, so "auto" or "FF00" fails, and RunFormat then writes no
// color for it.
bool IsHex6(std::string_view v) {
  return v.size() == 6 &&
         std::all_of(v.begin(), v.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The elements of the part being read on this thread, counted against the
// limit as they are visited (a skipped element's insides cost parsing
// only, which the part's size bounds).
struct TElementCount {
  const std::string* Part = nullptr;
  std::int64_t Elements = 0;
};
// Points at the innermost live TPart's counter; Children charges each start element to it through
// CountDocxElement. Outside any TPart it is null and nothing is counted.
thread_local TElementCount* tCount = nullptr;

// A text part through the package's XML reader (libxml2 with the safe
// settings), read as it is inflated.
class TPart {
 public:
  // Saves the counter already installed and installs its own, and the destructor puts the saved
  // one back, so TPart objects must end in the reverse order they were made. Copying is deleted
  // because a copy would point at another object's name_ and restore the counter twice.
  TPart(TZipPackage& source, const std::string& name)
      : name_(name), reader_(DocxPartReader(source, name_)), outer_(tCount) {
    // Part points at the member name_, so it stays valid exactly as long as this TPart.
    count_.Part = &name_;
    tCount = &count_;
  }
  ~TPart() { tCount = outer_; }
  TPart(const TPart&) = delete;
  TPart& operator=(const TPart&) = delete;
  TXmlReader& Reader() { return *reader_; }
  // The root element, by local name.
  void Root(std::string_view local) {
    // Passes over anything before the first start element, then checks its local name; the reader
    // stays on the root start, so Children can read the root's children next.
    while (reader_->Next())
      if (reader_->Node() == TXmlReader::Start) {
        if (reader_->Local() != local) Fail("part " + name_ + " is no " + std::string(local) + " part");
        return;
      }
    Fail("part " + name_ + " holds no element");
  }

 private:
  std::string name_;
  std::unique_ptr<TXmlReader> reader_;
  TElementCount count_;
  TElementCount* outer_;
};

// Calls f(local) for each child element of the current start element; f
// reads the child whole (or Skip()s it).
template <class F>
void Children(TXmlReader& r, F&& f) {
  // An empty element has no end node, so it returns at once; otherwise the loop ends at the end
  // node of the element's own depth. f must read each child to its end: if it stopped inside a
  // child, that child's descendants would reach f as though they were children.
  if (r.IsEmpty()) return;
  const int depth = r.Depth();
  while (r.Next()) {
    if (r.Node() == TXmlReader::End && r.Depth() == depth) return;
    if (r.Node() == TXmlReader::Start) {
      // Every child start is charged, including children that f only skips.
      if (tCount) CountDocxElement(*tCount->Part, tCount->Elements);
      const std::string local(r.Local());
      f(local);
    }
  }
}

TRunProps ReadRunProps(TXmlReader& r) {
  TRunProps p;
  Children(r, [&](const std::string& l) {
    auto val = r.Attr("val");
    if (l == "rStyle") {
      if (val) p.Style = std::string(*val);
    } else if (l == "b") p.Bold = OnOff(val);
    else if (l == "i") p.Italic = OnOff(val);
    else if (l == "u") p.Underline = val.value_or("single") != "none";
    else if (l == "strike" || l == "dstrike") p.Strike = OnOff(val);
    else if (l == "vanish") p.Hidden = OnOff(val);
    else if (l == "sz") {
      // Half points: "24" is 12 points; a val with no digits gives 20.
      if (val) p.Size = Number(val, 20);
    } else if (l == "color") {
      if (val) p.Color = std::string(*val);
    } else if (l == "highlight") {
      if (val) p.Highlight = std::string(*val);
    } else if (l == "shd") {
      if (auto fill = r.Attr("fill")) p.Shading = std::string(*fill);
    } else if (l == "rFonts") {
      // hAnsi is used only when ascii is absent.
      if (auto a = r.Attr("ascii")) p.Ascii = std::string(*a);
      else if (auto h = r.Attr("hAnsi")) p.Ascii = std::string(*h);
      if (auto e = r.Attr("eastAsia")) p.EastAsia = std::string(*e);
    } else if (l == "vertAlign") {
      // An absent val, or "baseline", gives 0.
      p.Script = val == "superscript" ? 1 : val == "subscript" ? 2 : 0;
    }
    // None of these elements has content that is read, so each is skipped once its attributes are
    // taken.
    r.Skip();
  });
  return p;
}

// mark receives the paragraph mark's run properties from pPr/rPr when it is non-null; styles and
// list levels pass null, and their rPr is then skipped.
TParaProps ReadParaProps(TXmlReader& r, TRunProps* mark) {
  TParaProps p;
  Children(r, [&](const std::string& l) {
    auto val = r.Attr("val");
    if (l == "pStyle") {
      if (val) p.Style = std::string(*val);
    } else if (l == "jc") {
      if (val) p.Align = std::string(*val);
    } else if (l == "ind") {
      // left wins over start and right over end when both are given.
      if (auto v = r.Attr("left")) p.Left = Number(v);
      else if (auto s = r.Attr("start")) p.Left = Number(s);
      if (auto v = r.Attr("right")) p.Right = Number(v);
      else if (auto e = r.Attr("end")) p.Right = Number(e);
      // hanging is stored negated and wins over firstLine: hanging="360" gives First -360, written
      // later as \fi-360.
      if (auto h = r.Attr("hanging")) p.First = -Number(h);
      else if (auto f = r.Attr("firstLine")) p.First = Number(f);
    } else if (l == "spacing") {
      if (auto b = r.Attr("before")) p.Before = Number(b);
      if (auto a = r.Attr("after")) p.After = Number(a);
      // An absent lineRule counts as "auto".
      if (auto line = r.Attr("line")) p.Line = {std::string(r.Attr("lineRule").value_or("auto")), Number(line)};
    } else if (l == "tabs") {
      Children(r, [&](const std::string& t) {
        if (t == "tab") {
          const auto kind = r.Attr("val");
          // A "clear" val clears the position; any other val, or none, sets it.
          if (auto pos = r.Attr("pos")) p.Tabs[Number(pos)] = kind != "clear";
        }
        r.Skip();
      });
      // Returns rather than reaching the Skip below, because the nested Children has already read
      // the element to its end.
      return;
    } else if (l == "pageBreakBefore") {
      p.PageBreakBefore = OnOff(val);
    } else if (l == "numPr") {
      Children(r, [&](const std::string& n) {
        if (n == "numId") p.NumId = Number(r.Attr("val"));
        else if (n == "ilvl") p.Level = std::clamp(Number(r.Attr("val")), 0, 8);
        r.Skip();
      });
      return;
    } else if (l == "rPr" && mark) {
      *mark = ReadRunProps(r);
      return;
    }
    r.Skip();
  });
  return p;
}

// What the styles and numbering parts define.
struct TSheet {
  TRunProps DefaultRun;
  TParaProps DefaultPara;
  std::map<std::string, TStyle> Styles;
  // The first paragraph style marked default; it applies when a paragraph names no style.
  std::string DefaultParaStyle;
  std::map<int, std::vector<TLevel>> Abstract;
  // numId maps to its abstractNumId and a map from level to start override.
  std::map<int, std::pair<int, std::map<int, int>>> Nums;  // numId -> abstract, start overrides

  // The chain of a style, root first; a loop or a missing style ends it.
  std::vector<const TStyle*> Chain(const std::string& id) const {
    std::vector<const TStyle*> chain;
    std::set<std::string> seen;
    std::string at = id;
    // Stops on an empty id, on an id already seen, on a missing style or after 64 styles. If A is
    // based on B and B on A, the chain from A holds A and B, and after the reverse B comes first
    // and A last.
    while (!at.empty() && seen.insert(at).second && chain.size() < 64) {
      auto it = Styles.find(at);
      if (it == Styles.end()) break;
      chain.push_back(&it->second);
      at = it->second.BasedOn;
    }
    // Root first, so that callers applying the chain in order let the nearer styles override the
    // farther ones.
    std::reverse(chain.begin(), chain.end());
    return chain;
  }
  // Returns null when numId is unknown, when its abstract list is missing, or when level lies past
  // the levels read; start receives the level's override if the num has one, else the level's own
  // start.
  const TLevel* Level(int numId, int level, int* start) const {
    auto n = Nums.find(numId);
    if (n == Nums.end()) return nullptr;
    auto a = Abstract.find(n->second.first);
    if (a == Abstract.end() || level >= static_cast<int>(a->second.size())) return nullptr;
    const TLevel& l = a->second[static_cast<std::size_t>(level)];
    auto o = n->second.second.find(level);
    *start = o != n->second.second.end() ? o->second : l.Start;
    return &l;
  }
};

void ReadStyles(TZipPackage& src, const std::string& part, TSheet& sheet) {
  TPart p(src, part);
  TXmlReader& r = p.Reader();
  p.Root("styles");
  Children(r, [&](const std::string& l) {
    if (l == "docDefaults") {
      // docDefaults nests rPrDefault/rPr and pPrDefault/pPr; the inner Children reads each wrapper
      // to its end, and children other than these two pairs are skipped.
      Children(r, [&](const std::string& d) {
        Children(r, [&](const std::string& inner) {
          if (d == "rPrDefault" && inner == "rPr") sheet.DefaultRun = ReadRunProps(r);
          else if (d == "pPrDefault" && inner == "pPr") sheet.DefaultPara = ReadParaProps(r, nullptr);
          else r.Skip();
        });
      });
    } else if (l == "style") {
      // A style with no type attribute counts as a paragraph style.
      const std::string type(r.Attr("type").value_or("paragraph"));
      const std::string id(r.Attr("styleId").value_or(""));
      // OnOff counts an absent value as on, so the attribute must also be present.
      const bool isDefault = OnOff(r.Attr("default")) && r.Attr("default").has_value();
      // The first default paragraph style wins.
      if (type == "paragraph" && isDefault && sheet.DefaultParaStyle.empty()) sheet.DefaultParaStyle = id;
      TStyle style;
      Children(r, [&](const std::string& s) {
        if (s == "basedOn") {
          style.BasedOn = std::string(r.Attr("val").value_or(""));
          r.Skip();
        } else if (s == "rPr") {
          style.Run = ReadRunProps(r);
        } else if (s == "pPr") {
          style.Para = ReadParaProps(r, nullptr);
        } else {
          r.Skip();
        }
      });
      // Only paragraph and character styles are kept, and emplace keeps the first style with a
      // given id.
      if (!id.empty() && (type == "paragraph" || type == "character")) sheet.Styles.emplace(id, std::move(style));
    } else {
      r.Skip();
    }
  });
}

void ReadNumbering(TZipPackage& src, const std::string& part, TSheet& sheet) {
  TPart p(src, part);
  TXmlReader& r = p.Reader();
  p.Root("numbering");
  Children(r, [&](const std::string& l) {
    if (l == "abstractNum") {
      // Any earlier entry with the same abstractNumId is reset to nine default levels.
      std::vector<TLevel>& levels = sheet.Abstract[Number(r.Attr("abstractNumId"))];
      levels.assign(9, TLevel{});
      Children(r, [&](const std::string& a) {
        if (a != "lvl") return r.Skip();
        const int i = Number(r.Attr("ilvl"));
        TLevel level;
        Children(r, [&](const std::string& v) {
          if (v == "numFmt") level.Format = std::string(r.Attr("val").value_or("decimal"));
          else if (v == "lvlText") level.Text = std::string(r.Attr("val").value_or(""));
          else if (v == "start") level.Start = Number(r.Attr("val"), 1);
          else if (v == "pPr") return void(level.Para = ReadParaProps(r, nullptr));
          else if (v == "rPr") return void(level.Run = ReadRunProps(r));
          r.Skip();
        });
        // A level whose ilvl lies outside 0 to 8 is dropped, and the default level stays in its
        // place.
        if (i >= 0 && i < 9) levels[static_cast<std::size_t>(i)] = std::move(level);
      });
    } else if (l == "num") {
      // The entry points at abstract list 0 until an abstractNumId child sets it.
      auto& num = sheet.Nums[Number(r.Attr("numId"))];
      Children(r, [&](const std::string& n) {
        if (n == "abstractNumId") {
          num.first = Number(r.Attr("val"));
          r.Skip();
        } else if (n == "lvlOverride") {
          const int i = Number(r.Attr("ilvl"));
          Children(r, [&](const std::string& o) {
            // Only startOverride is read; other override children, such as lvl, are skipped.
            if (o == "startOverride") num.second[i] = Number(r.Attr("val"), 1);
            r.Skip();
          });
        } else {
          r.Skip();
        }
      });
    } else {
      r.Skip();
    }
  });
}

// ---- RTF of our own making ----

// CJK characters take the East Asian face.
bool EastAsian(Char c) {
  // The range up to 0xDFFF also takes surrogate code units, so both halves of a surrogate pair
  // fall into the East Asian face.
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xDFFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

void PutText(std::string& out, StringView text) {
  for (Char c : text) {
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == u'\t') {
      out += "\\tab ";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c >= 0x20) {
      out += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + "?";
    }
  }
}

// Highlight names with their RGB hex; RunFormat looks a name up linearly, and a name not listed
// gives no background.
constexpr std::pair<std::string_view, std::string_view> kHighlights[] = {
    {"black", "000000"},    {"blue", "0000FF"},       {"cyan", "00FFFF"},      {"green", "00FF00"},
    {"magenta", "FF00FF"},  {"red", "FF0000"},        {"yellow", "FFFF00"},    {"white", "FFFFFF"},
    {"darkBlue", "000080"}, {"darkCyan", "008080"},   {"darkGreen", "008000"}, {"darkMagenta", "800080"},
    {"darkRed", "800000"},  {"darkYellow", "808000"}, {"darkGray", "808080"},  {"lightGray", "C0C0C0"}};

class TTranslator {
 public:
  // Maps relationship ids to targets for internal relationships only, so a linked picture never
  // resolves in Picture.
  TTranslator(TZipPackage& src, const std::string& mainPart, const TSheet& sheet, TRichSection& section)
      : src_(src), main_(mainPart), sheet_(sheet), section_(section) {
    for (const TRelationship& rel : src_.ReadRelationships(main_))
      if (!rel.External) targets_[rel.Id] = rel.Target;
  }

  // The body is translated first because the font and color tables can only be written once every
  // run has registered its fonts and colors.
  std::string Translate() {
    TPart part(src_, main_);
    TXmlReader& r = part.Reader();
    part.Root("document");
    // Only body is read; every other child of the document is skipped.
    Children(r, [&](const std::string& l) {
      if (l != "body") return r.Skip();
      Block(r, true);
    });
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    // With no font registered, a placeholder f0 is written so that \deff0 names an entry.
    if (fonts_.empty()) rtf += "{\\f0\\fnil;}";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      rtf += "{\\f" + std::to_string(i) + "\\fnil ";
      PutText(rtf, Utf8ToString(fonts_[i]));
      rtf += ";}";
    }
    // The table opens with an empty entry for the automatic color, which is why Color numbers its
    // entries from 1.
    rtf += "}{\\colortbl;";
    // Each hex pair becomes a decimal value: "1F497D" gives \red31\green73\blue125.
    for (const std::string& c : colors_)
      rtf += "\\red" + std::to_string(std::stoi(c.substr(0, 2), nullptr, 16)) + "\\green" +
             std::to_string(std::stoi(c.substr(2, 2), nullptr, 16)) + "\\blue" +
             std::to_string(std::stoi(c.substr(4, 2), nullptr, 16)) + ";";
    // pendingEnd_ is not flushed here, so the last paragraph ends with the document rather than
    // with a \par.
    rtf += "}\r\n" + body_ + "}";
    return rtf;
  }

 private:
  // Children of the body, a cell or a content control.
  void Block(TXmlReader& r, bool body) {
    // Content controls and customXml are passed through as if their children stood here; sectPr is
    // read only at the level of the body.
    Children(r, [&](const std::string& l) {
      if (l == "p") Paragraph(r);
      else if (l == "tbl") Table(r);
      else if (l == "sdt" || l == "sdtContent" || l == "customXml") Block(r, false);
      else if (l == "sectPr" && body) Section(r);
      else r.Skip();
    });
  }

  void Table(TXmlReader& r) {
    Children(r, [&](const std::string& l) {
      // Only rows are written; tblPr, tblGrid and the like are skipped. A table nested in a cell
      // goes through Block and writes its own cells and rows inline.
      if (l == "tr") Row(r);
      else if (l == "sdt" || l == "sdtContent" || l == "customXml") Table(r);
      else r.Skip();
    });
  }
  void Row(TXmlReader& r) {
    Children(r, [&](const std::string& l) {
      // Each cell writes its blocks and then \cell.
      if (l == "tc") {
        Block(r, false);
        // The cell's last paragraph ends with the cell.
        if (pendingEnd_) pendingEnd_ = false;
        body_ += "\\cell ";
      } else if (l == "sdt" || l == "sdtContent" || l == "customXml") {
        Row(r);
      } else {
        r.Skip();
      }
    });
    // Writes any paragraph end still pending, so \row never follows an unfinished paragraph.
    Flush();
    body_ += "\\row\r\n";
  }

  // The \par of a paragraph is deferred until the next one starts, so that a cell can end its last
  // paragraph with \cell instead.
  void Flush() {
    if (pendingEnd_) body_ += "\\par\r\n";
    pendingEnd_ = false;
  }

  void Section(TXmlReader& r) {
    TRichSection s;
    // Given marks that a sectPr was read.
    s.Given = true;
    Children(r, [&](const std::string& l) {
      if (l == "pgSz") {
        // Sizes and margins are in twips.
        s.PageWidth = Number(r.Attr("w"));
        s.PageHeight = Number(r.Attr("h"));
      } else if (l == "pgMar") {
        // left falls back to start and right to end; negative margins become positive through abs.
        s.Left = std::abs(Number(r.Attr("left"), Number(r.Attr("start"))));
        s.Right = std::abs(Number(r.Attr("right"), Number(r.Attr("end"))));
        s.Top = std::abs(Number(r.Attr("top")));
        s.Bottom = std::abs(Number(r.Attr("bottom")));
      }
      r.Skip();
    });
    // Pages up to 44 inches a side (the largest a word processor makes is
    // 22), margins up to 22 inches.
    constexpr Integer kMaxPage = 2 * rich::kMaxIndent;
    // Margins are capped at kMaxIndent.
    for (Integer* v : {&s.Left, &s.Top, &s.Right, &s.Bottom}) *v = std::min(*v, rich::kMaxIndent);
    // The section is kept only when both page sides are positive and within kMaxPage; otherwise
    // the whole sectPr, margins included, is dropped and section_ keeps what it held. A later
    // sectPr replaces an earlier one.
    if (s.PageWidth > 0 && s.PageHeight > 0 && s.PageWidth <= kMaxPage && s.PageHeight <= kMaxPage) section_ = s;
  }

  void Paragraph(TXmlReader& r) {
    // Writes the previous paragraph's \par now that another paragraph follows it.
    Flush();
    // Each paragraph counts one character, for its mark.
    Count(1);
    TParaProps direct;
    TRunProps mark;
    std::optional<TRunProps> paraRun;
    // The content is gathered apart and written after the paragraph's
    // format, which comes from properties read first.
    std::string content;
    // body_ is swapped with an empty string so that Inline writes the runs into what becomes
    // content; after the swap back, the format is written first and the content after it.
    std::swap(content, body_);
    Children(r, [&](const std::string& l) {
      // Only a pPr that comes before any content is read as the paragraph's properties; paraRun is
      // then fixed from its style.
      if (l == "pPr" && !paraRun) {
        direct = ReadParaProps(r, &mark);
        paraRun = ParagraphRun(direct);
        return;
      }
      // Content before any pPr, or a paragraph without one, takes the default style.
      if (!paraRun) paraRun = ParagraphRun(direct);
      Inline(r, l, *paraRun);
    });
    // An empty paragraph still needs paraRun, for its mark.
    if (!paraRun) paraRun = ParagraphRun(direct);
    std::swap(content, body_);
    body_ += "\\pard";
    ParagraphFormat(direct);
    body_ += content;
    // The mark's properties over the paragraph's run give the mark its own character format,
    // written after the content as \plain, the format and a blank; the \par comes later from
    // Flush, or \cell takes its place.
    TRunProps end = *paraRun;
    end.Apply(mark);
    body_ += "\\plain";
    RunFormat(end);
    body_ += ' ';
    pendingEnd_ = true;
  }

  // The run properties a paragraph's text starts from: the defaults and
  // its style's chain.
  TRunProps ParagraphRun(const TParaProps& direct) {
    // The list level's run properties and the runs' direct properties are not part of this.
    TRunProps p = sheet_.DefaultRun;
    for (const TStyle* s : sheet_.Chain(direct.Style.value_or(sheet_.DefaultParaStyle))) p.Apply(s->Run);
    return p;
  }

  void ParagraphFormat(const TParaProps& direct) {
    // Layered in this order, later winning: defaults, the style chain, the list level, direct
    // properties. A style Left of 720 and a direct Left of 1440 give \li1440.
    TParaProps p = sheet_.DefaultPara;
    const std::string style = direct.Style.value_or(sheet_.DefaultParaStyle);
    for (const TStyle* s : sheet_.Chain(style)) p.Apply(s->Para);
    // The list: the style's or the paragraph's.
    std::optional<int> numId = direct.NumId ? direct.NumId : p.NumId;
    const int level = direct.Level.value_or(p.Level.value_or(0));
    int start = 1;
    // A numId of 0 or below means no list.
    const TLevel* lvl = numId && *numId > 0 ? sheet_.Level(*numId, level, &start) : nullptr;
    if (lvl) p.Apply(lvl->Para);
    p.Apply(direct);
    static const std::map<std::string, std::string, std::less<>> kAlign = {
        {"left", "\\ql"}, {"start", "\\ql"}, {"center", "\\qc"},     {"right", "\\qr"},
        {"end", "\\qr"},  {"both", "\\qj"},  {"distribute", "\\qj"}, {"justify", "\\qj"}};
    // An alignment not in the map writes nothing.
    if (p.Align) {
      auto it = kAlign.find(*p.Align);
      if (it != kAlign.end()) body_ += it->second;
    }
    if (p.Left) body_ += "\\li" + std::to_string(*p.Left);
    if (p.Right) body_ += "\\ri" + std::to_string(*p.Right);
    if (p.First) body_ += "\\fi" + std::to_string(*p.First);
    if (p.Before) body_ += "\\sb" + std::to_string(*p.Before);
    if (p.After) body_ += "\\sa" + std::to_string(*p.After);
    // exact writes a negative \sl and atLeast a positive one, both with \slmult0; any other rule
    // is a multiple in 240ths, so line="360" gives \sl360\slmult1, one and a half lines, and 240,
    // single spacing, is left out. A value of 0 or below writes nothing.
    if (p.Line && p.Line->second > 0) {
      const auto& [rule, value] = *p.Line;
      if (rule == "exact") body_ += "\\sl-" + std::to_string(value) + "\\slmult0";
      else if (rule == "atLeast") body_ += "\\sl" + std::to_string(value) + "\\slmult0";
      else if (value != 240) body_ += "\\sl" + std::to_string(value) + "\\slmult1";
    }
    // The map keeps the stops in ascending order; cleared stops and positions of 0 or below are
    // not written.
    for (const auto& [pos, set] : p.Tabs)
      if (set && pos > 0) body_ += "\\tx" + std::to_string(pos);
    if (p.PageBreakBefore.value_or(false)) body_ += "\\pagebb";
    // body_ holds at least \pard here, so the back() below is valid.
    if (lvl) Numbering(*lvl, start);
    // A blank ends the last control word (after a group it would be text).
    if (body_.back() != '}') body_ += ' ';
  }

  void Numbering(const TLevel& lvl, int start) {
    static const std::map<std::string, std::string, std::less<>> kKinds = {{"decimal", "\\pndec"},
                                                                           {"lowerLetter", "\\pnlcltr"},
                                                                           {"upperLetter", "\\pnucltr"},
                                                                           {"lowerRoman", "\\pnlcrm"},
                                                                           {"upperRoman", "\\pnucrm"}};
    // "none" writes no number.
    if (lvl.Format == "none") return;
    if (lvl.Format == "bullet") {
      // A bullet is always U+2022 before the text; the level's own lvlText is not used for
      // bullets.
      body_ += "{\\*\\pn\\pnlvlblt{\\pntxtb\\u8226?}}";
      return;
    }
    auto kind = kKinds.find(lvl.Format);
    // A format not in the map falls back to decimal.
    body_ += "{\\*\\pn\\pnlvlbody" + (kind != kKinds.end() ? kind->second : std::string("\\pndec"));
    // A negative start is written as 0.
    body_ += "\\pnstart" + std::to_string(std::max(start, 0));
    // The text around the level's own number: "%1." "%1)" "(%1)" "%1".
    const std::string& t = lvl.Text;
    // Only the shape of lvlText is looked at: "(%1)" puts "(" before and ")" after the number,
    // "%1)" only ")" after, and "%1." only "." after. A multi-level text such as "%1.%2." gives
    // just "." after this level's number.
    const bool open = t.starts_with("(");
    const bool period = t.ends_with(".");
    const bool paren = t.ends_with(")");
    if (open && paren) body_ += "{\\pntxtb (}{\\pntxta )}";
    else if (paren) body_ += "{\\pntxta )}";
    else if (period) body_ += "{\\pntxta .}";
    body_ += "}";
  }

  // A child of a paragraph (or of a hyperlink, field or other group in it).
  void Inline(TXmlReader& r, const std::string& l, const TRunProps& paraRun) {
    // A run takes its properties from the paragraph's run.
    if (l == "r") return Run(r, paraRun);
    // These wrappers are walked with the same paragraph run; any other element, deleted text among
    // them, is skipped.
    if (l == "hyperlink" || l == "smartTag" || l == "ins" || l == "moveTo" || l == "fldSimple" || l == "customXml" ||
        l == "sdt" || l == "sdtContent" || l == "dir" || l == "bdo")
      return Children(r, [&](const std::string& c) { Inline(r, c, paraRun); });
    if (l == "AlternateContent") return Alternate(r, [&](const std::string& c) { Inline(r, c, paraRun); });
    r.Skip();
  }

  // Markup compatibility: the first choice is read, the fallback not.
  template <class F>
  void Alternate(TXmlReader& r, F&& inner) {
    bool chosen = false;
    Children(r, [&](const std::string& c) {
      // Only the first Choice is read, with inner called for each of its children; later choices
      // and Fallback are skipped.
      if (c == "Choice" && !chosen) {
        chosen = true;
        Children(r, inner);
      } else {
        r.Skip();
      }
    });
  }

  // Text shows only outside the instruction parts of all open fields.
  bool Visible() const { return inCode_ == 0; }

  void Run(TXmlReader& r, const TRunProps& paraRun) {
    TRunProps p = paraRun;
    bool formatted = false;
    // Opens the run's group at its first visible output, so a run holding only properties or
    // hidden content writes nothing. It formats with p as it stands then, so the run's rPr must
    // come before its content.
    auto format = [&] {
      if (!formatted) {
        formatted = true;
        body_ += "{\\plain";
        RunFormat(p);
        body_ += ' ';
      }
    };
    // A std::function so that the lambda can pass itself to Alternate.
    std::function<void(const std::string&)> child = [&](const std::string& l) {
      if (l == "rPr") {
        // The run's character style under its direct format.
        const TRunProps direct = ReadRunProps(r);
        if (direct.Style)
          for (const TStyle* s : sheet_.Chain(*direct.Style)) p.Apply(s->Run);
        p.Apply(direct);
        return;
      }
      // begin pushes a field in its instructions and raises inCode_; separate turns the innermost
      // field to its result and lowers it; end pops, lowering only when separate never came. For
      // begin, instructions, separate, "12", end, only "12" shows; a field with no separate hides
      // everything up to its end. The state is kept in members, so fields can span runs and
      // paragraphs.
      if (l == "fldChar") {
        const auto kind = r.Attr("fldCharType");
        if (kind == "begin") {
          fields_.push_back(false);
          ++inCode_;
        } else if (kind == "separate" && !fields_.empty() && !fields_.back()) {
          fields_.back() = true;
          --inCode_;
        } else if (kind == "end" && !fields_.empty()) {
          if (!fields_.back()) --inCode_;
          fields_.pop_back();
        }
        return r.Skip();
      }
      // Handled before the visibility check below, as fldChar is, so fields inside alternate
      // content are still tracked.
      if (l == "AlternateContent") return Alternate(r, child);
      // Hidden text and field instructions are skipped, pictures in them too.
      if (!Visible() || p.Hidden.value_or(false)) return r.Skip();
      if (l == "t") {
        format();
        String text = Utf8ToString(r.ReadText());
        // Line breaks inside text become spaces, since PutText would drop them.
        std::replace(text.begin(), text.end(), u'\n', u' ');
        std::replace(text.begin(), text.end(), u'\r', u' ');
        Text(text, p);
        return;
      }
      // Each tab, break, hyphen and symbol counts one character.
      if (l == "tab" || l == "ptab" || l == "br" || l == "cr" || l == "noBreakHyphen" || l == "sym") Count(1);
      if (l == "tab" || l == "ptab") {
        format();
        body_ += "\\tab ";
      } else if (l == "br") {
        format();
        // A page break becomes \page; every other break type becomes \line.
        body_ += r.Attr("type") == "page" ? "\\page " : "\\line ";
      } else if (l == "cr") {
        format();
        body_ += "\\line ";
      } else if (l == "noBreakHyphen") {
        format();
        body_ += "\\_";
      } else if (l == "sym") {
        format();
        if (auto code = r.Attr("char"))
          PutText(body_, String(1, static_cast<Char>(std::strtol(std::string(*code).c_str(), nullptr, 16) & 0xFFFF)));
      } else if (l == "drawing" || l == "pict" || l == "object") {
        TImage image;
        FindImage(r, image);
        // A picture with no relationship id writes nothing, not even the run's group.
        if (!image.Id.empty()) {
          format();
          Picture(image);
        }
        return;
      }
      // Any other child, instrText among them, is skipped.
      r.Skip();
    };
    Children(r, child);
    if (formatted) body_ += "}";
  }

  void Text(StringView text, const TRunProps& p) {
    // Counts UTF-16 units.
    Count(static_cast<std::int64_t>(text.size()));
    // Split by face: CJK in the East Asian face when there is one.
    if (!p.EastAsia || p.EastAsia == p.Ascii) return PutText(body_, text);
    // Fonts are registered here only when the text is split. With no Ascii face the other segments
    // take \f0.
    const std::string ea = "\\f" + std::to_string(Font(*p.EastAsia)) + " ";
    const std::string other = p.Ascii ? "\\f" + std::to_string(Font(*p.Ascii)) + " " : std::string("\\f0 ");
    bool inEa = false;
    std::size_t from = 0;
    auto flush = [&](std::size_t to) {
      if (to == from) return;
      body_ += inEa ? ea : other;
      PutText(body_, text.substr(from, to - from));
      from = to;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool e = EastAsian(text[i]);
      if (e != inEa) {
        flush(i);
        inEa = e;
      }
    }
    flush(text.size());
  }

  int Font(const std::string& face) {
    // Indices follow the order of first use; a face used again gets its earlier index.
    auto [it, added] = fontIndex_.emplace(face, static_cast<int>(fonts_.size()));
    if (added) fonts_.push_back(face);
    return it->second;
  }
  int Color(std::string hex) {
    // Upper-cased so that "ff0000" and "FF0000" share one entry; indices start at 1 because entry
    // 0 is the automatic color.
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto [it, added] = colorIndex_.emplace(hex, static_cast<int>(colors_.size()) + 1);
    if (added) colors_.push_back(hex);
    return it->second;
  }
  // Characters and pictures count against the document limits as they are
  // written, so that a small package cannot make a huge document.
  void Count(std::int64_t characters, std::int64_t pictureBytes = 0) {
    // The totals run over the whole translation, and a throw abandons the read of the whole
    // document.
    const TDocumentLimits& l = DocumentLimits();
    characters_ += characters;
    pictureBytes_ += pictureBytes;
    if (characters_ > l.Characters)
      Fail("part " + main_ + ": the limit of " + std::to_string(l.Characters) + " characters per document is exceeded");
    if (pictureBytes_ > l.TotalBytes)
      Fail("part " + main_ + ": the limit of " + std::to_string(l.TotalBytes) +
           " bytes per file is exceeded by its pictures");
  }

  void RunFormat(const TRunProps& p) {
    // The ascii face wins; with neither face, no \f is written and the \plain font stands.
    if (p.Ascii) body_ += "\\f" + std::to_string(Font(*p.Ascii));
    else if (p.EastAsia) body_ += "\\f" + std::to_string(Font(*p.EastAsia));
    // Half points clamped to 2..3276: no size gives \fs20, 10 points.
    body_ += "\\fs" + std::to_string(std::clamp(p.Size.value_or(20), 2, 3276));
    if (p.Bold.value_or(false)) body_ += "\\b";
    if (p.Italic.value_or(false)) body_ += "\\i";
    if (p.Underline.value_or(false)) body_ += "\\ul";
    if (p.Strike.value_or(false)) body_ += "\\strike";
    // "auto" or a malformed color writes no \cf.
    if (p.Color && IsHex6(*p.Color)) body_ += "\\cf" + std::to_string(Color(*p.Color));
    std::optional<std::string> back;
    // A highlight wins over shading, and "none" lets the shading show. A highlight name not in the
    // table writes no background, and shading is then not tried.
    if (p.Highlight && *p.Highlight != "none") {
      for (const auto& [name, hex] : kHighlights)
        if (name == *p.Highlight) back = std::string(hex);
    } else if (p.Shading && IsHex6(*p.Shading)) {
      back = *p.Shading;
    }
    if (back) body_ += "\\highlight" + std::to_string(Color(*back));
    if (p.Script == 1) body_ += "\\super";
    else if (p.Script == 2) body_ += "\\sub";
  }

  // ---- Pictures ----
  struct TImage {
    // Id is the relationship id; Cx and Cy come from the first extent found.
    std::string Id;
    long long Cx = 0, Cy = 0;  // EMU
  };
  // Walks the drawing's whole subtree depth first, keeping the first extent and the first picture
  // id; text boxes and fallbacks are not entered.
  void FindImage(TXmlReader& r, TImage& image) {
    Children(r, [&](const std::string& l) {
      if (l == "extent" && image.Cx == 0) {
        image.Cx = Number(r.Attr("cx"));
        image.Cy = Number(r.Attr("cy"));
      } else if ((l == "blip" || l == "imagedata") && image.Id.empty()) {
        // A DrawingML blip names the picture in embed, a VML imagedata in id.
        if (auto id = r.Attr(l == "blip" ? "embed" : "id")) image.Id = std::string(*id);
      } else if (l == "txbxContent" || l == "Fallback") {
        return r.Skip();
      }
      // The recursive call reads the child to its end, which takes the place of a Skip.
      FindImage(r, image);
    });
  }
  void Picture(const TImage& image) {
    auto target = targets_.find(image.Id);
    // A missing relationship or part writes nothing.
    if (target == targets_.end() || !src_.Has(target->second)) return;
    auto cached = images_.find(target->second);
    // Each part is read once and cached by name, but each use is still counted and embedded again.
    if (cached == images_.end()) cached = images_.emplace(target->second, src_.ReadPart(target->second)).first;
    const std::string& data = cached->second;
    rich::TPictureKind kind;
    Integer w = 0, h = 0;
    // The PNG signature takes 8 bytes; IHDR holds width and height big-endian at offsets 16 and
    // 20, which the 24-byte check keeps in range. They are clamped to 0..100000.
    if (data.starts_with("\x89PNG\r\n\x1A\n") && data.size() >= 24) {
      kind = rich::TPictureKind::Png;
      auto be = [&](std::size_t at) {
        return static_cast<Integer>(
            (static_cast<unsigned char>(data[at]) << 24) | (static_cast<unsigned char>(data[at + 1]) << 16) |
            (static_cast<unsigned char>(data[at + 2]) << 8) | static_cast<unsigned char>(data[at + 3]));
      };
      w = std::clamp(be(16), 0, 100000);
      h = std::clamp(be(20), 0, 100000);
    } else if (data.starts_with("\xFF\xD8\xFF")) {
      kind = rich::TPictureKind::Jpeg;
    } else {
      // Any other format is dropped.
      return;
    }
    // Counts one character and the picture's full size. The extent goes from EMU to twips at 635
    // per twip, so 1828800 EMU (2 inches) gives 2880 twips, capped at kMaxObjectTwips.
    Count(1, static_cast<std::int64_t>(data.size()));
    // EMU to twips: 914400 per inch, 1440 twips.
    body_ += rich::MakePictureAnchor(kind, data, w, h,
                                     static_cast<Integer>(std::min<long long>(image.Cx / 635, rich::kMaxObjectTwips)),
                                     static_cast<Integer>(std::min<long long>(image.Cy / 635, rich::kMaxObjectTwips)))
                 .Bytes;
  }

  TZipPackage& src_;
  std::string main_;
  const TSheet& sheet_;
  // Written only by Section.
  TRichSection& section_;
  std::map<std::string, std::string> targets_;
  // The RTF body; during a paragraph it briefly holds that paragraph's content alone.
  std::string body_;
  std::vector<std::string> fonts_, colors_;
  std::vector<bool> fields_;  // open fields: in their result
  std::size_t inCode_ = 0;    // open fields still in their instructions
  std::map<std::string, int> fontIndex_, colorIndex_;
  std::map<std::string, std::string> images_;  // the picture parts read, by part name
  std::int64_t characters_ = 0, pictureBytes_ = 0;
  // True while the last paragraph's \par is still to be written.
  bool pendingEnd_ = false;
};

}  // namespace

void ReadDocxRich(std::shared_ptr<const std::string> Bytes, gdi::rich::TDocument& Into, TRichSection& Section) {
  TDocxPackage package = OpenDocxPackage(std::move(Bytes));
  TZipPackage& src = *package.Source;
  TSheet sheet;
  // Styles and numbering come from the main part's relationships; external or absent targets are
  // passed over.
  for (const TRelationship& r : src.ReadRelationships(package.MainPart)) {
    if (r.External || !src.Has(r.Target)) continue;
    if (r.Type == "styles") ReadStyles(src, r.Target, sheet);
    else if (r.Type == "numbering") ReadNumbering(src, r.Target, sheet);
  }
  // A local section, so that Section is written only once translation and RTF reading have both
  // succeeded; a throw leaves it as it was.
  TRichSection section;
  const std::string rtf = TTranslator(src, package.MainPart, sheet, section).Translate();
  gdi::rich::ReadRtf(Into, std::string_view(rtf));
  Section = section;
}

}  // namespace fw::word
