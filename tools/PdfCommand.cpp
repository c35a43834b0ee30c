// cldtool pdf: the annotated export of the viewer, without a window. The
// image window's object draws the overlays as it does on the screen; it is
// never created, and Qt runs on its offscreen platform for the fonts.

#include <cstdlib>
#include <string>

#include "model/ImageRecord.h"
#include "persist/ImageLocator.h"
#include "persist/ProjectExtensions.h"
#include "persist/SettingsFile.h"
#include "platform/WinApp.h"
#include "tools/Commands.h"
#include "tools/DisplayOptions.h"
#include "tools/LoadedProject.h"
#include "view/ImageExport.h"
#include "view/ImageWnd.h"

namespace {

constexpr const char kUsage[] =
    "usage: cldtool pdf FILE.cld OUT.pdf [--unit NAME] [--scale N] [--decimals D] [--show-unit]";

// Each setting not given on the command line comes from the settings file.
struct PdfOptions {
    std::string project, output;
    DisplayOptions display;
};

int ParseOption(const CommandArgs& args, size_t& i, PdfOptions& o) {
    const std::string& option = args[i];
    if (option == "--show-unit") {
        o.display.showUnit = true;
        return 0;
    }
    if (!TakesDisplayValue(option))
        return ReportError("unknown option '" + option + "'\n" + kUsage);
    if (i + 1 >= args.size())
        return ReportError(option + " needs a value\n" + kUsage);
    return ParseDisplayValue(option, args[++i], o.display);
}

int ParseArguments(const CommandArgs& args, PdfOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            if (ParseOption(args, i, o) != 0)
                return 1;
        } else if (o.project.empty()) {
            o.project = args[i];
        } else if (o.output.empty()) {
            o.output = args[i];
        } else {
            return ReportError(std::string("more than two files given\n") + kUsage);
        }
    }
    if (o.output.empty())
        return ReportError(std::string("a project file and an output file are needed\n") + kUsage);
    return 0;
}

// The settings template as the viewer reads it, with the options over it.
CImageRecord DisplaySettings(const DisplayOptions& o) {
    CImageRecord settings;
    LoadSettingsFile(settings);
    if (o.unit >= 0)
        settings.SetUnit(o.unit);
    if (o.scale > 0)
        settings.SetScale(static_cast<int>(o.scale));
    if (o.decimals >= 0)
        settings.SetDecimals(static_cast<int>(o.decimals));
    if (o.showUnit)
        settings.SetShowUnit(true);
    return settings;
}

// Qt's fonts need its application object; a script has no display.
void StartHeadlessPlatform() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "cldtool";
    static char* argv[] = {name, nullptr};
    AfxStartPlatform(argc, argv);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The record as the viewer has it once the project is open: the lines, the
// comment, the rulers shown when there are any, the calibration.
void GiveProject(const LoadedProject& project, CImageWnd& wnd) {
    CImageRecord& record = *wnd.GetRecord();
    if (!project.rulers.empty()) {
        record.SetRulers(project.rulers);
        wnd.ToggleRulers();
    }
    record.SetComment(project.comment);
    for (const auto& [id, line] : project.set.GetLines())
        record.GetMeasurementSet().AddLine(id, line);
    ApplyExtensions(project.extensions, record);
}

}  // namespace

int RunPdf(const CommandArgs& args) {
    PdfOptions options;
    if (ParseArguments(args, options) != 0)
        return 1;
    LoadedProject project;
    if (!project.Load(options.project))
        return 1;
    // A project whose folder moved finds its image as the viewer does.
    const ImageLocation location = LocateImage(options.project.c_str(), project.imagePath,
                                               project.extensions.m_strRelativeImagePath);
    if (!location.IsFound())
        return ReportError(project.imagePath.str() + ": the project's image is not found");
    StartHeadlessPlatform();
    const std::string imagePath = location.m_strPath.str();
    CImageWnd wnd(imagePath.c_str(), FileNameOf(imagePath).c_str(), nullptr, true,
                  options.project.c_str());
    if (!wnd.LoadWithoutWindow(imagePath.c_str(), FileNameOf(imagePath).c_str()))
        return ReportError(imagePath + ": " + wnd.GetLoadError().str());
    wnd.GetRecord()->CopySettingsFrom(DisplaySettings(options.display));
    GiveProject(project, wnd);
    if (ExportPdf(wnd, options.output.c_str(), nullptr) != ExportResult::Done)
        return ReportError(options.output + ": " + kPdfExportFailed);
    return 0;
}
