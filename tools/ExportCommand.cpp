/*
 * Prints the distance lines of a project as CSV on standard output, one row per line with its end
 * points, its length in millimetres and its label. The arguments are parsed into ExportOptions
 * before the project is loaded, and the project's calibration then supplies the resolution if
 * --dpi did not. The completed options configure a CImageRecord, whose measurement set formats the
 * labels, while the lines themselves come from the project's own set. The CSV heading is printed
 * after these steps have succeeded, so a refused option or project yields no rows.
 */
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/ImageRecord.h"
#include "model/Units.h"
#include "tools/Commands.h"
#include "tools/DisplayOptions.h"
#include "tools/LoadedProject.h"

namespace {

constexpr const char kUsage[] =
    "usage: cldtool export FILE.cld --unit NAME [--scale N] [--decimals D] [--show-unit] "
    "[--dpi X,Y]";

struct ExportOptions {
    std::string file;
    // No unit, scale 1, four decimals, unit hidden. The -1 is still there after parsing only when
    // --unit was not given, which ParseArguments then refuses.
    DisplayOptions display{-1, 1, 4, false};
    bool hasDpi = false;
    double dpiX = 0.0, dpiY = 0.0;
};

// Reads one number that stop must follow directly; value and end are set only on success. For
// "300,150" the first call ends at the comma, and the second starts behind it and must end at the
// terminator.
bool ParsePositive(const char* text, char stop, const char*& end, double& value) {
    char* e = nullptr;
    errno = 0;
    double v = std::strtod(text, &e);
    if (e == text || *e != stop || errno != 0 || !std::isfinite(v) || v <= 0)
        return false;
    value = v;
    end = e;
    return true;
}

// "X,Y": two positive resolutions in dots per inch.
bool ParseDpi(const std::string& text, double& x, double& y) {
    const char* rest = nullptr;
    // The order of the && matters: rest is still null when the first number is refused.
    return ParsePositive(text.c_str(), ',', rest, x) && ParsePositive(rest + 1, '\0', rest, y);
}

bool TakesValue(const std::string& option) {
    return TakesDisplayValue(option) || option == "--dpi";
}

int ParseValue(const std::string& option, const std::string& value, ExportOptions& o) {
    if (option != "--dpi")
        return ParseDisplayValue(option, value, o.display);
    if (!ParseDpi(value, o.dpiX, o.dpiY))
        return ReportError("--dpi takes two positive numbers X,Y, not '" + value + "'");
    o.hasDpi = true;
    return 0;
}

int ParseOption(const CommandArgs& args, size_t& i, ExportOptions& o) {
    const std::string& option = args[i];
    if (option == "--show-unit") {
        o.display.showUnit = true;
        return 0;
    }
    if (!TakesValue(option))
        return ReportError("unknown option '" + option + "'\n" + kUsage);
    if (i + 1 >= args.size())
        return ReportError(option + " needs a value\n" + kUsage);
    // Stepping i onto the value here keeps the loop in ParseArguments from taking it for the
    // project file.
    return ParseValue(option, args[++i], o);
}

int ParseArguments(const CommandArgs& args, ExportOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            if (ParseOption(args, i, o) != 0)
                return 1;
        } else if (o.file.empty()) {
            o.file = args[i];
        } else {
            return ReportError(std::string("more than one file given\n") + kUsage);
        }
    }
    if (o.file.empty())
        return ReportError(std::string("no project file given\n") + kUsage);
    if (o.display.unit < 0)
        return ReportError(std::string("--unit is required\n") + kUsage);
    return 0;
}

// A calibrated project states its resolution; --dpi, when given, overrides it.
bool TakeResolution(const ProjectExtensions& extensions, ExportOptions& o) {
    if (!o.hasDpi && extensions.m_bCalibrated) {
        o.hasDpi = true;
        o.dpiX = extensions.m_calibration.x;
        o.dpiY = extensions.m_calibration.y;
    }
    // Pixel lengths go back through the resolution, which only a calibration stores.
    if (o.display.unit == UNIT_PIXEL && !o.hasDpi) {
        ReportError(
            "the unit pixel needs --dpi X,Y: a project file without calibration stores no "
            "resolution");
        return false;
    }
    return true;
}

// A record with the export's display settings, so that labels come out as
// the viewer shows them.
CImageRecord LabelSettings(const ExportOptions& o) {
    CImageRecord record;
    record.ResetToDefaults();
    // Without a resolution the record keeps its default one; TakeResolution has already refused
    // the pixel unit in that case.
    if (o.hasDpi)
        record.SetResolution(C2DVector(o.dpiX, o.dpiY));
    record.SetUnit(o.display.unit);
    // ParseInteger has limited the scale to 100000000 and the decimals to 6, so a 32-bit int holds
    // both.
    record.SetScale(static_cast<int>(o.display.scale));
    record.SetDecimals(static_cast<int>(o.display.decimals));
    record.SetShowUnit(o.display.showUnit);
    return record;
}

}  // namespace

int RunExport(const CommandArgs& args) {
    ExportOptions options;
    if (ParseArguments(args, options) != 0)
        return 1;
    LoadedProject project;
    if (!project.Load(options.file) || !TakeResolution(project.extensions, options))
        return 1;
    CImageRecord record = LabelSettings(options);
    const CMeasurementSet& labels = record.GetMeasurementSet();

    std::printf("id,x1,y1,x2,y2,length_mm,label\n");
    for (const auto& [id, line] : project.set.GetLines()) {
        C2DLineSegment segment;
        double mm = 0.0;
        line.GetSegment(segment, mm);
        C2DCoordinate a, b;
        segment.GetEndPoints(a, b);
        std::printf("%d,%f,%f,%f,%f,%f,%s\n", id, a.x, a.y, b.x, b.y, mm,
                    labels.FormatLength(mm).GetString());
    }
    return 0;
}
