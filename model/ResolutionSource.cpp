/*
 * Builds the Japanese texts for a resolution source: a bare name, and the unit pane's line, which
 * puts the dpi in brackets unless the image is calibrated.
 */
#include "model/ResolutionSource.h"

CString ResolutionSourceText(ResolutionSource source) {
    switch (source) {
        case ResolutionSource::TiffTags:
            return "ファイル（TIFFタグ）";
        case ResolutionSource::BmpPixelsPerMetre:
            return "ファイル（BMP）";
        case ResolutionSource::Jfif:
            return "ファイル（JFIF）";
        case ResolutionSource::Exif:
            return "ファイル（EXIF）";
        case ResolutionSource::Assumed:
            return "解像度不明（72 dpi）";
        case ResolutionSource::Calibration:
            return "校正済";
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return CString();
}

namespace {

CString SourceInBrackets(ResolutionSource source, int dpiX, int dpiY) {
    if (source == ResolutionSource::Calibration)
        return "（校正済）";
    CString dpi = dpiX == dpiY ? CString::Formatted("%d dpi", dpiX)
                               : CString::Formatted("%d×%d dpi", dpiX, dpiY);
    // The number shown is the caller's dpi, whereas ResolutionSourceText has its 72 written into
    // the text.
    if (source == ResolutionSource::Assumed)
        return "（解像度不明 " + dpi + "）";
    return "（" + dpi + "）";
}

}  // namespace

CString UnitPaneText(const CString& unit, ResolutionSource source, int dpiX, int dpiY) {
    return "単位：" + unit + SourceInBrackets(source, dpiX, dpiY);
}
