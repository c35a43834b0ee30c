// Feeds arbitrary bytes to CImage::Load through a temporary file, checks that
// what decodes keeps within the memory bound, and draws it at a shrinking and
// an enlarging zoom.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/Image.h"

namespace {

// A small bound, so that files declaring large images are refused at once:
// the instrumented pyramid of a 50-megapixel image takes the fuzzer seconds.
constexpr const char* kBoundMegabytes = "16";
constexpr unsigned long long kBoundBytes = 16ull << 20;

std::string TempPath() {
    setenv("MENSORA_MAX_IMAGE_MB", kBoundMegabytes, 1);
    char dir[] = "/tmp/image_load_fuzzer.XXXXXX";
    if (!mkdtemp(dir))
        std::abort();
    return std::string(dir) + "/input";
}

void DrawSome(const CImage& image) {
    std::vector<std::uint32_t> pixels(64 * 48);
    PixelBuffer buffer{pixels.data(), 64, 48, 64 * 4};
    RECT whole{0, 0, image.m_nWidth, image.m_nHeight};
    image.DrawToBuffer(buffer, RECT{0, 0, 64, 48}, whole);
    RECT corner{image.m_nWidth - 3, image.m_nHeight - 2, image.m_nWidth, image.m_nHeight};
    image.DrawToBuffer(buffer, RECT{-5, -5, 59, 43}, corner);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = TempPath();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CImage image;
    if (image.Load(path.c_str(), CLoadOption())) {
        if (image.GetPixelBytes() > kBoundBytes)
            std::abort();  // the bound counts what is kept
        CImageInfo info;
        image.GetInfo(info);
        DrawSome(image);
    } else if (image.GetLastErrorText().IsEmpty()) {
        std::abort();  // every failure must say why
    }
    return 0;
}
