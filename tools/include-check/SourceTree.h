// Internal to tools/include-check: what the checks share about the tree.
// Paths are root-relative with '/' separators; a file is Inside a folder
// only below it (lib/ab is not inside lib/a); the sources are the .h and
// .cpp files under the named folders, folders that do not exist skipped.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace includecheck {

inline std::string Relative(const std::filesystem::path& Root, const std::filesystem::path& File) {
  return std::filesystem::relative(File, Root).generic_string();
}

inline bool Inside(const std::string& File, const std::string& Folder) {
  return File.size() > Folder.size() && File.compare(0, Folder.size(), Folder) == 0 && File[Folder.size()] == '/';
}

// Calls Visit with each source file under Root's Folders.
template <class F>
void ForEachSource(const std::filesystem::path& Root, const std::vector<std::string>& Folders, F&& Visit) {
  for (const std::string& folder : Folders) {
    const std::filesystem::path dir = Root / folder;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) Visit(entry.path());
    }
  }
}

}  // namespace includecheck
