// Arbitrary bytes as the text part of a document package that holds a
// style sheet, list definitions and a picture, so that the mutations reach
// the reader's XML rather than the zip around it (RichCheck.h says what
// must hold).
#include "RichCheck.h"
#include "tests/support_automation/DocumentFiles.h"

namespace {

// Builds the package once and keeps it: the parts DocumentParts gives, plus a relationships part
// and the three parts it names. Each run copies it and replaces only the fuzzed part.
const TParts& Package() {
  // A function-local static built by the lambda on the first call only, so later runs skip
  // rebuilding it.
  static const TParts parts = [] {
    const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    TParts p = DocumentParts("");
    // Links the ids rS, rN and rI to styles.xml, numbering.xml and media/i.jpeg, which sit beside
    // the text part.
    p.emplace_back("word/_rels/document.xml.rels",
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"rS\" Type=\"" +
                       r +
                       "/styles\" Target=\"styles.xml\"/>"
                       "<Relationship Id=\"rN\" Type=\"" +
                       r +
                       "/numbering\" Target=\"numbering.xml\"/>"
                       "<Relationship Id=\"rI\" Type=\"" +
                       r + "/image\" Target=\"media/i.jpeg\"/></Relationships>");
    // Holds a default size of 24, a default paragraph style N, a style H based on N that joins
    // list numId 1, and a character style C.
    p.emplace_back("word/styles.xml",
                   "<w:styles xmlns:w=\"" + std::string(kWordNs) +
                       "\"><w:docDefaults><w:rPrDefault><w:rPr>"
                       "<w:sz w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults><w:style w:type=\"paragraph\" "
                       "w:default=\"1\" w:styleId=\"N\"><w:rPr><w:i/></w:rPr></w:style><w:style w:type=\"paragraph\" "
                       "w:styleId=\"H\"><w:basedOn w:val=\"N\"/><w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr>"
                       "</w:pPr><w:rPr><w:b/></w:rPr></w:style><w:style w:type=\"character\" w:styleId=\"C\">"
                       "<w:rPr><w:color w:val=\"FF0000\"/></w:rPr></w:style></w:styles>");
    // numId 1 maps to abstract list 0. Level 0 is a bullet; level 1 starts at 4 in upper Roman
    // with a level text.
    p.emplace_back("word/numbering.xml",
                   "<w:numbering xmlns:w=\"" + std::string(kWordNs) +
                       "\"><w:abstractNum w:abstractNumId=\"0\">"
                       "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/></w:lvl><w:lvl w:ilvl=\"1\"><w:start "
                       "w:val=\"4\"/><w:numFmt w:val=\"upperRoman\"/><w:lvlText w:val=\"(%2)\"/></w:lvl>"
                       "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>");
    // Stores 18 bytes: four, then twelve zeros, then two.
    p.emplace_back("word/media/i.jpeg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(12, '\0') + "\xFF\xD9");
    return p;
  }();
  return parts;
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  // Copies the parts so that the shared static stays unchanged from run to run.
  TParts parts = Package();
  // Index 2 is a part from DocumentParts, which sit ahead of the appended ones, so the style, list
  // and picture parts stay as built.
  parts[2].second.assign(reinterpret_cast<const char*>(Data), Size);
  docxrichfuzz::CheckRich(ZipParts(parts));
}
