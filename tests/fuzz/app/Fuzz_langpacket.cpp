// The language packets beside the program (lang_src/lang_zhtw.xml and
// lang/lang_zhcn.xml): the first byte says which file the rest is. A packet
// the module cannot load is reported by name in one error and its data set
// stays closed; one it loads is open with its rows.
#include "ModuleRun.h"
#include "platform/db/DBClient.h"

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const bool source = in.Byte() & 1;
  const String folder = fuzzapp::ProgramFolder(u"langpacket");
  const String rel = source ? u"lang_src/lang_zhtw.xml" : u"lang/lang_zhcn.xml";
  const String file = FuzzFile(u"langpacket/" + rel, in.Rest());
  fuzzapp::WithModule(folder, [&](TSimpleDataMod& m, const std::vector<String>& errors) {
    TClientDataSet* cds = source ? m.CDS_LANG_SRC : m.CDS_LANG;
    if (errors.empty()) {
      if (!cds->Active()) FuzzFail("a packet that loaded left its data set closed");
      Integer rows = 0;
      for (cds->First(); !cds->Eof(); cds->Next()) ++rows;
      if (rows != cds->RecordCount()) FuzzFail("walking the packet's rows does not visit RecordCount rows");
    } else {
      if (errors[0].find(file) == String::npos) FuzzFail("the error does not name the packet");
      if (cds->Active()) FuzzFail("a packet that did not load left its data set open");
    }
  });
}
