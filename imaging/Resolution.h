#pragma once
// Resolution as files state it, turned into whole dots per inch.

#include "imaging/ImageInfo.h"

class CImageData;

// The resolution of an image whose file states none.
constexpr int kAssumedDpi = 72;

// Dots per inch from a density per unit; unitsPerInch is 1 for inches, 2.54
// for centimetres, 0.0254 for metres. False for a density that states nothing
// (zero, negative, not a number, absurdly large).
bool DensityToDpi(double density, double unitsPerInch, int& dpi);

// Both axes: an axis the file does not state takes the other's value, and
// kAssumedDpi on both when neither is stated.
void ResolveDpi(bool hasX, int x, bool hasY, int y, int& dpiX, int& dpiY);

// What a decoder found: the resolution that source stated, already in out,
// or, when stated is false, kAssumedDpi on both axes and no source.
void SettleDpi(bool stated, CImageInfo::Source source, CImageData& out);

// Routes libtiff's messages away from standard error, for the whole process:
// every failure is reported through the load result instead.
void SilenceTiff();

struct tiff;
// From the TIFF resolution tags of the page libtiff has open; false when they
// state none.
bool ReadTiffDpi(tiff* tif, int& dpiX, int& dpiY);
// From a BMP's pixels per metre; false when the header states none.
bool ReadBmpDpi(const unsigned char* header, unsigned long length, int& dpiX, int& dpiY);
// From EXIF data (the body of an APP1 segment); false when it states none.
bool ReadExifDpi(const unsigned char* app1, unsigned int length, int& dpiX, int& dpiY);
