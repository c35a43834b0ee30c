#pragma once
// Small files (at most 64 KB each) made to exhaust memory or time: huge
// declared sizes, decompression bombs, strip lists the file cannot hold,
// chains of pages, huge tags, progressive JPEGs with endless scans. The tests
// check that each is refused or loads within bounds; the benchmarks measure
// the memory and time each takes.

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/LoadError.h"

struct HostileFile {
    const char* name;  // also the file's name, after the fault it reproduces
    std::vector<std::uint8_t> (*make)();
    LoadError expected;  // with the default memory bound
};

constexpr std::size_t kHostileFileMaxBytes = 64 * 1024;

const std::vector<HostileFile>& HostileFiles();
