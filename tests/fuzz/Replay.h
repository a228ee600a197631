// The replay test's registry of fuzz targets (ferrowick_fuzz_group makes the
// calls): a target's entry, its one-time set-up if it has one (else null).
#pragma once

#include <cstddef>
#include <cstdint>

using TFuzzEntry = int (*)(const std::uint8_t* Data, std::size_t Size);
using TFuzzInit = int (*)(int* Argc, char*** Argv);

// Registers the target Name of this program's folder; returns true.
bool RegisterFuzzTarget(const char* Name, TFuzzEntry Run, TFuzzInit Init);

// The folder of tests/fuzz whose targets this program replays.
extern const char* const kFuzzFolder;
