#pragma once
// Inputs that the benchmarks generate on first use and keep between runs, so
// that the imaging and the image-window benchmarks measure the same sheet.

#include <string>

// An A0 sheet (841 × 1189 mm) scanned at 400 dpi.
constexpr int kA0Width = 13244;
constexpr int kA0Height = 18732;

// $MENSORA_BENCH_INPUTS, else /tmp/mensora_bench_inputs; created when missing.
std::string BenchInputDir();
bool BenchInputExists(const std::string& path);

// A drawing sheet w × h pixels: a frame, a grid of lines every 5 mm at 400
// dpi, diagonals, and rows of glyph-like marks standing for text.
bool SheetInk(int x, int y, int w, int h);

// The sheet as a bilevel CCITT G4 TIFF at 400 dpi, or at dpi.
void WriteSheetG4(const std::string& path, int w, int h);
void WriteSheetG4(const std::string& path, int w, int h, double dpi);

// The A0 sheet's G4 file, made on first use; empty when it cannot be written.
std::string A0SheetG4();
