// The desktop database server's connection string, any text (UTF-8 input):
// it gives either a file or an error, never both nor neither; and a file it
// gives, written back between braces after the driver, reads as the same
// file.
#include "../FuzzTarget.h"
#include "platform/automation/ado/ConnectionString.h"
#include "platform/core/SysUtils.h"

using namespace fw::ado;

FERROWICK_FUZZ_TARGET() {
  const String text = Utf8ToString(std::string_view(reinterpret_cast<const char*>(Data), Size));
  const TConnectionString r = ParseConnectionString(text);
  if (r.File.empty() == r.Error.empty()) FuzzFail("a connection string gave both a file and an error, or neither");
  if (r.File.empty()) return;
  String braced = u"Driver={Microsoft Access Driver (*.mdb)};DBQ={";
  for (Char c : r.File) braced += c == u'}' ? String(u"}}") : String(1, c);
  braced += u"}";
  const TConnectionString again = ParseConnectionString(braced);
  if (!again.Error.empty() || again.File != r.File) FuzzFail("a file written between braces reads back otherwise");
}
