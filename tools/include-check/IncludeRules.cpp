/*
 * Checks that a header marked internal is included only from files inside its owner folder.
 * CheckIncludes hands each source file under the given folders to TChecker::CheckFile, which finds
 * the quoted includes, resolves each one to a file and looks up its mark through MarkOf. MarkOf
 * reads a header's first line once and caches the result. Each checked header also has its own
 * marker validated, and problems are collected as "path:line: what", sorted on return.
 */
#include "tools/include-check/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>

#include "tools/include-check/SourceTree.h"

namespace fs = std::filesystem;

namespace includecheck {

namespace {

constexpr std::string_view kMarker = "// Internal to ";
constexpr const char* kMarkerForm =
    "an internal header's first line is \"// Internal to <folder>: ...\" (or \"// Internal to <folder> (...): ...\")";

// What a header's first line says about it.
struct THeaderMark {
  bool Internal = false;
  std::string Owner;  // the folder it is internal to
  std::string Fault;  // a malformed marker, else empty
};

THeaderMark ReadMark(const fs::path& File) {
  std::ifstream in(File);
  std::string first;
  std::getline(in, first);
  THeaderMark mark;
  // rfind at position 0 is a starts-with test; any other first line gives the default mark,
  // neither internal nor faulty.
  if (first.rfind("// Internal", 0) != 0) return mark;
  // The folder runs to the first space or colon.
  std::string owner;
  if (first.rfind(kMarker, 0) == 0) {
    // For "// Internal to platform/ui (x): y" the owner runs from the end of the marker to the
    // next space or colon: "platform/ui". With neither present the owner stays empty.
    const std::size_t end = first.find_first_of(" :", kMarker.size());
    if (end != std::string::npos) owner = first.substr(kMarker.size(), end - kMarker.size());
  }
  while (!owner.empty() && owner.back() == '/') owner.pop_back();
  // An empty owner, as from "// Internal: x" or a folder of slashes only, is a fault rather than
  // an internal mark.
  if (owner.empty()) {
    mark.Fault = kMarkerForm;
    return mark;
  }
  mark.Internal = true;
  mark.Owner = owner;
  return mark;
}

// The file name of a quoted include on Line, if there is one.
std::optional<std::string> QuotedInclude(std::string_view Line) {
  std::size_t i = Line.find_first_not_of(" \t");
  if (i == std::string_view::npos || Line[i] != '#') return std::nullopt;
  i = Line.find_first_not_of(" \t", i + 1);
  if (i == std::string_view::npos || Line.substr(i, 7) != "include") return std::nullopt;
  i = Line.find_first_not_of(" \t", i + 7);
  if (i == std::string_view::npos || Line[i] != '"') return std::nullopt;
  const std::size_t end = Line.find('"', i + 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(Line.substr(i + 1, end - i - 1));
}

class TChecker {
 public:
  explicit TChecker(fs::path Root) : root_(std::move(Root)) {}

  void CheckFile(const fs::path& File) {
    const std::string rel = Relative(root_, File);
    // Only headers carry a mark to validate; every file is still checked as an includer.
    if (File.extension() == ".h") CheckMark(File, rel);
    std::ifstream in(File);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      const auto name = QuotedInclude(line);
      if (!name) continue;
      const auto header = Resolve(File, *name);
      // Includes that resolve to no file under either base are skipped.
      if (!header) continue;
      const THeaderMark& mark = MarkOf(*header);
      // A faulty mark has Internal false, so it is reported once at its header, not at every
      // includer.
      if (mark.Internal && !Inside(rel, mark.Owner))
        Report(rel, n, "includes " + Relative(root_, *header) + ", internal to " + mark.Owner);
    }
  }

  std::vector<std::string> Problems() {
    // Sorting keeps the output independent of the order in which files are visited.
    std::sort(problems_.begin(), problems_.end());
    return problems_;
  }

 private:
  void CheckMark(const fs::path& File, const std::string& Rel) {
    const THeaderMark& mark = MarkOf(File);
    // The owner must both exist under the root and contain the header itself.
    if (!mark.Fault.empty()) Report(Rel, 1, mark.Fault);
    else if (mark.Internal && (!fs::is_directory(root_ / mark.Owner) || !Inside(Rel, mark.Owner)))
      Report(Rel, 1, "marked internal to " + mark.Owner + ", a folder that does not hold it");
  }

  std::optional<fs::path> Resolve(const fs::path& Includer, const std::string& Name) const {
    std::error_code ec;
    // The root goes first, so a "folder/Header.h" include wins over a same-named file beside the
    // includer.
    for (const fs::path& base : {root_, Includer.parent_path()}) {
      const fs::path candidate = (base / Name).lexically_normal();
      if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
  }

  const THeaderMark& MarkOf(const fs::path& Header) {
    // The normalized key lets one header reached by different paths be read only once.
    const std::string key = Header.lexically_normal().generic_string();
    auto it = marks_.find(key);
    // std::map nodes do not move, so the returned reference survives later insertions.
    if (it == marks_.end()) it = marks_.emplace(key, ReadMark(Header)).first;
    return it->second;
  }

  void Report(const std::string& File, int Line, const std::string& What) {
    problems_.push_back(File + ":" + std::to_string(Line) + ": " + What);
  }

  fs::path root_;
  std::map<std::string, THeaderMark> marks_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckIncludes(const fs::path& Root, const std::vector<std::string>& Folders) {
  // Normalizing the root keeps relative paths and root_ / Owner consistent.
  const fs::path root = fs::absolute(Root).lexically_normal();
  TChecker checker(root);
  ForEachSource(root, Folders, [&](const fs::path& File) { checker.CheckFile(File); });
  return checker.Problems();
}

}  // namespace includecheck
