// The previewer reads client-data-set files and never connects to a
// database, but the data library's client data set refers to its provider
// and, through it, to the Firebird client. These stand-ins for the client's
// three entry points keep the previewer free of that library: they are
// hidden, so they bind only the previewer's own copy, and never called.
#include <cstring>

extern "C" {
__attribute__((visibility("hidden"))) void* fb_get_master_interface() { return nullptr; }
__attribute__((visibility("hidden"))) long isc_sqlcode(const long*) { return -999; }
__attribute__((visibility("hidden"))) void fb_sqlstate(char* state, const long*) {
  if (state) std::strcpy(state, "HY000");
}
}
