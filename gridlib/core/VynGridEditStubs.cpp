// Least forms of the editing members, each replaced where its behaviour
// is built (this file goes once the last one is).
#include "gridlib/core/VynGrid.h"

// ---- The editor of the current cell ----

// ---- The plain editor ----


// ---- Lifecycle ----

// ---- Advance and Tab ----

// ---- Custom link and form controls ----

