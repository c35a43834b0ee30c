/*
 * Loads an image file into pixels that several CImage objects can share, and hands them out for
 * drawing. Load opens the file, looks its identity up in a process-wide cache and, on a miss,
 * picks a decoder from the leading bytes and builds the pyramid. The object takes the result over
 * only once all of that has succeeded. LoadPreview is a shorter path for large JPEGs that skips
 * the cache. A mutex guards the cache; the members of a CImage have no lock of their own.
 */
#include "imaging/Image.h"

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>

#include <sched.h>

#include "imaging/Decoders.h"
#include "imaging/DrawCore.h"
#include "imaging/ImageFile.h"
#include "imaging/LoadLimits.h"
#include "imaging/MemoryBound.h"
#include "imaging/Pyramid.h"

namespace {

// A file is decoded once while any image object holds it: the loupe loads the
// file of its window again and shares its pixels.
std::mutex g_cacheMutex;
// Weak pointers, so the map never keeps pixels alive: they go with the last image that holds them.
std::map<CImageFile::Identity, std::weak_ptr<const CImageData>> g_cache;

std::shared_ptr<const CImageData> Cached(const CImageFile::Identity& key) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto it = g_cache.find(key);
    if (it == g_cache.end())
        return nullptr;
    auto data = it->second.lock();
    if (!data)
        g_cache.erase(it);
    return data;
}

// Sweeps out entries whose images are gone, so the map does not grow with each file viewed. The
// lock is not held during the decode between Cached and this call, so a slow file holds up no
// other load.
void Remember(const CImageFile::Identity& key, const std::shared_ptr<const CImageData>& data) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    for (auto it = g_cache.begin(); it != g_cache.end();)
        it = it->second.expired() ? g_cache.erase(it) : std::next(it);
    g_cache[key] = data;
}

LoadError Decode(const CImageFile& file, CImageData& data) {
    unsigned char head[8] = {};
    // The read fills head before SniffFormat looks at it, and its count keeps a very short file
    // from being judged by the zero padding.
    const FileFormat format = SniffFormat(head, file.ReadAt(0, head, sizeof head));
    if (format == FileFormat::Unknown)
        return LoadError::UnknownFormat;
    const CLoadLimits limits(CMemoryBound::BytesForLoad(), file.Size());
    const LoadError e = format == FileFormat::Jpeg   ? DecodeJpeg(file, limits, data)
                        : format == FileFormat::Tiff ? DecodeTiff(file, limits, data)
                                                     : DecodeBmp(file, limits, data);
    if (e != LoadError::None)
        return e;
    return BuildPyramid(data, LoadThreads()) ? LoadError::None : LoadError::OutOfMemory;
}

}  // namespace

int LoadThreads() {
    // The machine's count overstates what a process confined to fewer CPUs
    // (taskset, a container's cpuset) may use; threads beyond that only
    // take turns. Past eight the sweeps are bound by memory, not by CPUs.
    cpu_set_t set;
    CPU_ZERO(&set);
    // When the call fails, one CPU is assumed. The lower clamp matters to DecodeJpegAt, which
    // passes LoadThreads() - 1 on as a count.
    const int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp(cpus, 1, kMaxLoadThreads);
}

FileFormat SniffFormat(const unsigned char* h, std::size_t n) {
    // A byte order mark, then the version in that order: 42 for classic TIFF, 43 for BigTIFF.
    if (n >= 4 && ((h[0] == 'I' && h[1] == 'I' && (h[2] == 42 || h[2] == 43) && h[3] == 0) ||
                   (h[0] == 'M' && h[1] == 'M' && h[2] == 0 && (h[3] == 42 || h[3] == 43))))
        return FileFormat::Tiff;
    if (n >= 2 && h[0] == 'B' && h[1] == 'M')
        return FileFormat::Bmp;
    if (n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF)
        return FileFormat::Jpeg;
    return FileFormat::Unknown;
}

// Rows are padded to whole 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
// 16 bytes. The cap on width keeps the product with bitsPerPixel within 64 bits; UINT64_MAX stands
// for a size too large to count.
std::uint64_t CompactBytes(std::uint64_t width, std::uint64_t height, int bitsPerPixel) {
    if (width > (1ull << 32) || height > (1ull << 32))
        return UINT64_MAX;
    const std::uint64_t rowBytes = (width * static_cast<std::uint64_t>(bitsPerPixel) + 31) / 32 * 4;
    // Tested by division, since the product itself would wrap; a height of 0 skips the test and
    // gives 0 bytes.
    if (height != 0 && rowBytes > UINT64_MAX / height)
        return UINT64_MAX;
    return rowBytes * height;
}

std::uint64_t CImageData::PixelBytes() const {
    std::uint64_t total = 0;
    for (const CPixelLevel& l : levels)
        total += static_cast<std::uint64_t>(l.stride) * l.height;
    return total;
}

CString LoadErrorText(LoadError error) {
    switch (error) {
        case LoadError::None:
            return CString();
        case LoadError::CannotOpen:
            return "画像ファイルを開けません。";
        case LoadError::SpecialFile:
            return "パイプやデバイスなど、通常のファイルではないため読み込めません。";
        case LoadError::UnknownFormat:
            return "TIFF、BMP、JPEG のいずれの画像形式でもありません。";
        case LoadError::Unsupported:
            return "この種類の画像には対応していません。";
        case LoadError::Damaged:
            return "画像ファイルが壊れているか、途中で切れています。";
        case LoadError::TooLarge:
            return "画像が大きすぎるため読み込めません。";
        case LoadError::OutOfMemory:
            return "画像を読み込むためのメモリが足りません。";
    }
    return CString();
}

CImage::CImage() = default;
CImage::~CImage() = default;

int CImage::Load(const char* path, const CLoadOption& /*option*/) {
    CImageFile file;
    LoadError error = file.Open(path);
    std::shared_ptr<const CImageData> data;
    if (error == LoadError::None)
        data = Cached(file.GetIdentity());
    if (error == LoadError::None && !data) {
        auto decoded = std::make_shared<CImageData>();
        error = Decode(file, *decoded);
        if (error == LoadError::None) {
            data = decoded;
            Remember(file.GetIdentity(), data);
        }
    }
    m_lastError = error;
    if (error != LoadError::None)
        return 0;
    Take(data);
    return 1;
}

namespace {

// Sniffs four bytes before the header is parsed. Exactly 50,000,000 pixels, such as 10000 × 5000,
// is not large. JPEG sides fit 16 bits, so the product cannot overflow.
bool IsLargeJpeg(const CImageFile& file) {
    unsigned char head[4] = {};
    std::uint64_t width = 0, height = 0;
    return SniffFormat(head, file.ReadAt(0, head, sizeof head)) == FileFormat::Jpeg &&
           ReadJpegSize(file, width, height) && width * height > CImage::kPreviewPixels;
}

}  // namespace

bool CImage::HasPreview(const char* path) {
    // The preview's decode reads the whole file as the full decode does: it
    // gains time only beside the full decode, on a CPU of its own.
    CImageFile file;
    return LoadThreads() > 1 && file.Open(path) == LoadError::None && IsLargeJpeg(file);
}

int CImage::LoadPreview(const char* path) {
    CImageFile file;
    if (file.Open(path) != LoadError::None || !IsLargeJpeg(file))
        return 0;
    auto preview = std::make_shared<CImageData>();
    const CLoadLimits limits(CMemoryBound::BytesForLoad(), file.Size());
    if (DecodeJpegPreview(file, limits, *preview) != LoadError::None ||
        !BuildPyramid(*preview, LoadThreads()))
        return 0;
    // The failures above leave m_lastError alone too. The preview is never passed to Remember, so
    // Load cannot pick it up as the full decode.
    m_lastError = LoadError::None;
    Take(preview);
    return 1;
}

bool CImage::IsPreview() const {
    return m_data && m_data->Full().shift > 0;
}

// Width() and Height() give the full image's size even for a preview: for a 12000 × 8000 JPEG at
// an eighth, levels[0] is 1500 × 1000 but m_nWidth is 12000, so source rectangles keep their
// meaning.
void CImage::Take(const std::shared_ptr<const CImageData>& data) {
    m_data = data;
    m_nWidth = data->Width();
    m_nHeight = data->Height();
    m_bHasImage = true;
}

bool CImage::GetInfo(CImageInfo& info) const {
    if (!m_data)
        return false;
    info.m_nDpiX = m_data->dpiX;
    info.m_nDpiY = m_data->dpiY;
    info.m_source = m_data->dpiSource;
    return true;
}

void CImage::DrawToBuffer(PixelBuffer& buffer, const RECT& dst, const RECT& src) const {
    if (m_data)
        RenderImage(*m_data, buffer, dst, src);
}

CString CImage::GetFormatName() const {
    return m_data ? CString(m_data->format) : CString();
}

unsigned long long CImage::GetPixelBytes() const {
    return m_data ? m_data->PixelBytes() : 0;
}

const CPixelLevel* CImage::GetFullPixels() const {
    return m_data && !IsPreview() ? &m_data->Full() : nullptr;
}
