// A tiny shared library for the library-loading tests.
extern "C" int FwAdd(int a, int b) { return a + b; }
extern "C" const char* FwName() { return "fwtestlib"; }
