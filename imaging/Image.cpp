#include "imaging/Image.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "imaging/Decoders.h"
#include "imaging/DrawCore.h"
#include "imaging/Pyramid.h"

namespace {

constexpr std::uint64_t kDefaultMaxMegabytes = 4096;

std::uint64_t MaxPixelBytes() {
    if (const char* env = std::getenv("MENSORA_MAX_IMAGE_MB")) {
        char* end = nullptr;
        errno = 0;
        unsigned long long mb = std::strtoull(env, &end, 10);
        if (errno == 0 && end != env && *end == '\0' && mb > 0 && mb < (1ull << 40))
            return mb << 20;
    }
    return kDefaultMaxMegabytes << 20;
}

// A file is decoded once while any image object holds it: the loupe loads the
// file of its window again and shares its pixels. The key changes whenever
// the file is replaced or rewritten.
struct FileKey {
    dev_t device;
    ino_t inode;
    off_t size;
    std::int64_t mtimeNs;
    bool operator<(const FileKey& o) const {
        return std::tie(device, inode, size, mtimeNs) <
               std::tie(o.device, o.inode, o.size, o.mtimeNs);
    }
};

std::mutex g_cacheMutex;
std::map<FileKey, std::weak_ptr<const CImageData>> g_cache;

std::shared_ptr<const CImageData> Cached(const FileKey& key) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto it = g_cache.find(key);
    if (it == g_cache.end())
        return nullptr;
    auto data = it->second.lock();
    if (!data)
        g_cache.erase(it);
    return data;
}

void Remember(const FileKey& key, const std::shared_ptr<const CImageData>& data) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    for (auto it = g_cache.begin(); it != g_cache.end();)
        it = it->second.expired() ? g_cache.erase(it) : std::next(it);
    g_cache[key] = data;
}

FileFormat SniffFile(const char* path, LoadError& error) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        error = LoadError::CannotOpen;
        return FileFormat::Unknown;
    }
    unsigned char head[8] = {};
    std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    FileFormat format = SniffFormat(head, n);
    error = format == FileFormat::Unknown ? LoadError::UnknownFormat : LoadError::None;
    return format;
}

LoadError Decode(const char* path, FileFormat format, CImageData& data) {
    const std::uint64_t limit = MaxPixelBytes();
    LoadError e = format == FileFormat::Jpeg ? DecodeJpeg(path, limit, data)
                                             : DecodeTiffOrBmp(path, format, limit, data);
    if (e != LoadError::None)
        return e;
    const int threads =
        static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    return BuildPyramid(data, threads) ? LoadError::None : LoadError::OutOfMemory;
}

}  // namespace

FileFormat SniffFormat(const unsigned char* h, std::size_t n) {
    if (n >= 4 && ((h[0] == 'I' && h[1] == 'I' && (h[2] == 42 || h[2] == 43) && h[3] == 0) ||
                   (h[0] == 'M' && h[1] == 'M' && h[2] == 0 && (h[3] == 42 || h[3] == 43))))
        return FileFormat::Tiff;
    if (n >= 2 && h[0] == 'B' && h[1] == 'M')
        return FileFormat::Bmp;
    if (n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF)
        return FileFormat::Jpeg;
    return FileFormat::Unknown;
}

std::uint64_t CompactBytes(std::uint64_t width, std::uint64_t height, int bitsPerPixel) {
    if (width > (1ull << 32) || height > (1ull << 32))
        return UINT64_MAX;
    const std::uint64_t rowBytes = (width * static_cast<std::uint64_t>(bitsPerPixel) + 31) / 32 * 4;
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
    struct stat st {};
    if (!path || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_lastError = LoadError::CannotOpen;
        return 0;
    }
    const FileKey key{st.st_dev, st.st_ino, st.st_size,
                      std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    std::shared_ptr<const CImageData> data = Cached(key);
    if (!data) {
        LoadError error = LoadError::None;
        const FileFormat format = SniffFile(path, error);
        if (error != LoadError::None) {
            m_lastError = error;
            return 0;
        }
        auto decoded = std::make_shared<CImageData>();
        error = Decode(path, format, *decoded);
        if (error != LoadError::None) {
            m_lastError = error;
            return 0;
        }
        data = decoded;
        Remember(key, data);
    }
    m_data = data;
    m_nWidth = data->Full().width;
    m_nHeight = data->Full().height;
    m_bHasImage = true;
    m_lastError = LoadError::None;
    return 1;
}

bool CImage::GetInfo(CImageInfo& info) const {
    if (!m_data)
        return false;
    info.m_nDpiX = m_data->dpiX;
    info.m_nDpiY = m_data->dpiY;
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
