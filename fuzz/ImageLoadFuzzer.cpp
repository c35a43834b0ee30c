// Feeds arbitrary bytes to CImage::Load through a temporary file, and draws
// what decodes at a shrinking and an enlarging zoom.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/Image.h"

namespace {

std::string TempPath() {
    // A small bound, so that files declaring huge images are refused at once.
    setenv("MENSORA_MAX_IMAGE_MB", "64", 1);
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
        CImageInfo info;
        image.GetInfo(info);
        DrawSome(image);
    } else if (image.GetLastErrorText().IsEmpty()) {
        std::abort();  // every failure must say why
    }
    return 0;
}
