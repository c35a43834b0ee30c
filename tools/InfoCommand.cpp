// cldtool info IMAGE: what the imaging library makes of a scan, so that it can
// be checked before anyone measures on it.

#include <cstdio>

#include "imaging/Image.h"
#include "tools/Commands.h"

int RunInfo(const CommandArgs& args) {
    if (args.size() != 1)
        return ReportError("info needs exactly one image file");
    const std::string& path = args[0];
    CImage image;
    if (!image.Load(path.c_str(), CLoadOption())) {
        return ReportError(path + ": " + image.GetLastErrorText().str());
    }
    CImageInfo info;
    image.GetInfo(info);
    std::printf("format: %s\n", image.GetFormatName().GetString());
    std::printf("width: %d\n", image.m_nWidth);
    std::printf("height: %d\n", image.m_nHeight);
    std::printf("dpi: %d,%d\n", info.m_nDpiX, info.m_nDpiY);
    return 0;
}
