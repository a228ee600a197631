// Internal to platform/automation: an OOXML package (a workbook's, a
// document's) read from the bytes of a file, kept in memory for the
// package's life, so later changes to the file do not reach it. Part names
// compare ignoring case; relationship targets resolve relative to their
// part, or from the root with a leading "/"; relationship types go by their
// last segment, so strict files read as transitional ones. Inflated bytes
// are counted while inflating, against the per-part and per-file limits the
// package is given (a workbook's, a document's), read at every check.
// Every fault raises TPackageError with the reason.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/package/Xml.h"

namespace fw::package {

struct TRelationship {
  std::string Id, Type, Target;  // Type: last segment; Target: resolved part name
  bool External = false;
};

// What a package may cost.
struct TPackageLimits {
  std::int64_t PartBytes, TotalBytes, ZipEntries;
};

struct TZipPackage {
  TZipPackage(std::shared_ptr<const std::string> bytes, TPackageLimits (*limits)());
  ~TZipPackage();
  TZipPackage(const TZipPackage&) = delete;
  TZipPackage& operator=(const TZipPackage&) = delete;

  bool Has(std::string_view part) const;
  // The entry's index (-1 when missing) and its stored name.
  long long Index(std::string_view part) const;
  std::string ReadPart(std::string_view part);  // whole, counted
  // A part's bytes as they are inflated, counted: Pull as TXmlReader's,
  // Failure the reason of a failed pull.
  struct TPartBytes {
    TXmlReader::TPull Pull;
    std::function<std::string()> Failure;
  };
  TPartBytes OpenPart(std::string_view part);
  // A streaming reader over a part. Take, when given, sees the part's
  // bytes as they are inflated, before the reader does; a reason it gives
  // back stops the reading there, and the reader raises it.
  std::unique_ptr<TXmlReader> OpenXml(std::string_view part,
                                      std::function<std::string(std::string_view)> Take = nullptr);
  // A part through the SAX parsers (the large parts: sheets, shared
  // strings): the fast reader first, libxml2 when the part leaves the fast
  // reader's subset. Fresh() gives the handler of an attempt and takes back
  // whatever an earlier attempt's handler wrote; a second attempt counts
  // its inflated bytes once.
  void ParseXml(std::string_view part, const std::function<TSaxHandler&()>& Fresh);
  std::vector<TRelationship> ReadRelationships(std::string_view part);
  // Raises unless every entry can be copied into a new package: none is
  // encrypted, none compressed by a method that cannot be read.
  void CheckCopyable() const;

  std::shared_ptr<const std::string> Bytes;
  void* Zip = nullptr;  // zip_t
  std::vector<std::string> Names;  // entry names in stored order
  std::map<std::string, long long> ByName;  // lower-cased name -> index
  std::int64_t Inflated = 0;
  TPackageLimits (*Limits)();
};

// The relationships part of a part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels").
std::string RelsPartOf(std::string_view part);
// A target resolved against its source part.
std::string ResolveTarget(std::string_view sourcePart, std::string_view target);

}  // namespace fw::package
