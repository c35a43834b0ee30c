// 8-bit grey TIFFs in many LZW or Deflate strips, decoded on several threads:
// a strip's code depends on nothing outside it, so each thread takes strips
// one at a time through a libtiff handle of its own, all over one mapping of
// the file, and halves the rows of each strip into the pyramid's first level
// while they are still in its cache.

#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "imaging/Decoders.h"
#include "imaging/MappedFile.h"
#include "imaging/PixelMemory.h"
#include "imaging/Pyramid.h"
#include "imaging/TiffHandle.h"
#include "imaging/TiffLayout.h"

namespace {

// What the threads share: the strips still to take and the first failure.
struct StripWork {
    const CMappedFile& file;
    const CLoadLimits& limits;
    const CPixelLevel& full;
    std::uint8_t* pixels;
    const CPixelLevel* halved;  // null: the pyramid halves afterwards
    std::uint8_t* halvedPixels;
    std::uint32_t rowsPerStrip;
    std::uint32_t strips;
    std::atomic<std::uint32_t> next{0};
    std::atomic<int> failure{static_cast<int>(LoadError::None)};

    void Fail(LoadError e) {
        int none = static_cast<int>(LoadError::None);
        failure.compare_exchange_strong(none, static_cast<int>(e));
    }
};

void DecodeStrips(StripWork& work) {
    CTiffHandle handle(work.file.Bytes(), work.file.Size(), work.limits);
    TIFF* tif = handle.Get();
    if (!tif) {
        work.Fail(handle.Failure());
        return;
    }
    const int height = work.full.height;
    for (std::uint32_t s; (s = work.next++) < work.strips;) {
        if (work.failure.load() != static_cast<int>(LoadError::None))
            return;
        const int first = static_cast<int>(s * work.rowsPerStrip);
        const int rows = std::min<int>(static_cast<int>(work.rowsPerStrip), height - first);
        const tmsize_t bytes = static_cast<tmsize_t>(rows) * work.full.stride;
        // A strip cut short or damaged decodes to fewer bytes than its rows.
        if (TIFFReadEncodedStrip(tif, s, work.pixels + first * work.full.stride, bytes) != bytes) {
            work.Fail(handle.Failure());
            return;
        }
        if (work.halved)
            HalveRows(work.full, *work.halved, work.halvedPixels, first / 2,
                      (first + rows + 1) / 2);
    }
}

}  // namespace

LoadError DecodeTiffStrips(const CImageFile& file, const CTiffLayout& layout,
                           const CLoadLimits& limits, CImageData& out) {
    const std::uint32_t w = layout.Width(), h = layout.Height();
    const std::uint64_t bytes = MultiplyBytes(w, h);
    // The mapping's pages count as the decoder's own while it runs.
    const std::uint64_t scratch =
        AddBytes(file.Size(), MultiplyBytes(layout.RowReaderScratch(), kMaxLoadThreads));
    LoadError e = limits.Admit(
        CLoadLimits::PeakBytes(bytes, scratch, 0, PyramidBytes(w, h, PixelKind::Grey)));
    if (e != LoadError::None)
        return e;
    CMappedFile mapped(file);
    if (!mapped.Bytes())
        return LoadError::CannotOpen;
    CPixelLevel full;
    full.kind = PixelKind::Grey;
    full.width = static_cast<int>(w);
    full.height = static_cast<int>(h);
    full.stride = static_cast<std::ptrdiff_t>(w);
    std::shared_ptr<std::uint8_t> pixels = AllocatePixels(bytes);
    if (!pixels)
        return LoadError::OutOfMemory;
    full.bits = pixels.get();
    // Strips of an even number of rows start on even rows, so each halves on its own.
    CPixelLevel halved;
    std::shared_ptr<std::uint8_t> halvedPixels;
    const bool fused = layout.RowsPerStrip() % 2 == 0 && NewHalvedLevel(full, halved, halvedPixels);

    StripWork work{mapped,
                   limits,
                   full,
                   pixels.get(),
                   fused ? &halved : nullptr,
                   halvedPixels.get(),
                   layout.RowsPerStrip(),
                   static_cast<std::uint32_t>(layout.Strips())};
    const int threads = std::min<int>(LoadThreads(), static_cast<int>(work.strips));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(DecodeStrips, std::ref(work));
    DecodeStrips(work);
    for (std::thread& t : pool)
        t.join();
    e = static_cast<LoadError>(work.failure.load());
    if (e != LoadError::None)
        return e;
    out.levels.assign(1, full);
    out.owners.assign(1, pixels);
    if (fused) {
        out.levels.push_back(halved);
        out.owners.push_back(halvedPixels);
    }
    out.format = "tiff";
    return LoadError::None;
}
