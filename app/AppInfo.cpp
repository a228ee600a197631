// Placeholder unit so the application library has a source until its units land.
namespace ferrowick {
const char* ProgramTitle() { return "Ferrowick"; }
}
