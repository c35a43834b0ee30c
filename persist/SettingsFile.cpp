#include "persist/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "model/Units.h"
#include "persist/Messages.h"
#include "platform/ClassicLocale.h"
#include "platform/MessageBox.h"
#include "platform/StdioFile.h"
#include "platform/XdgBaseDirs.h"
#include "res/StringTable.h"

namespace {

constexpr const char kUnit[] = "[unit]";
constexpr const char kDecimal[] = "[decimal]";
constexpr const char kScale[] = "[scale]";
constexpr const char kShowUnit[] = "[IsShowUnit]";
constexpr const char kLineColor[] = "[DrawLineColor]";
constexpr const char kSelectedLineColor[] = "[SelectedLineColor]";
constexpr const char kEnd[] = "[END]";

constexpr int kDefaultDecimals = 4;
constexpr int kDefaultScale = 1;
constexpr COLORREF kDefaultLineColor = RGB(255, 0, 0);
constexpr COLORREF kDefaultSelectedLineColor = RGB(0, 0, 255);

void SetDefaults(CImageRecord& settings) {
    settings.SetUnit(UNIT_PIXEL);
    settings.SetDecimals(kDefaultDecimals);
    settings.SetScale(kDefaultScale);
    settings.SetShowUnit(false);
    settings.SetLineColors(kDefaultLineColor, kDefaultSelectedLineColor);
}

// The number at the start of a line (blanks skipped), or fallback.
int LeadingNumber(const CString& line, int fallback) {
    int value = 0;
    return std::sscanf(line, "%d", &value) == 1 ? value : fallback;
}

// Red, green and blue from "%d,%d,%d", each cut to its low 8 bits; the
// components the line does not give keep those of previous.
COLORREF ParseColor(const CString& line, COLORREF previous) {
    int red = GetRValue(previous), green = GetGValue(previous), blue = GetBValue(previous);
    std::sscanf(line, "%d,%d,%d", &red, &green, &blue);
    return RGB(red, green, blue);
}

CString ColorText(COLORREF color) {
    return CString::Formatted("%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color));
}

// Reads the file's fixed layout: each heading is looked for only at its own
// place, as the writer puts it. The end of the file ends reading, and what
// was read so far stays.
class CSettingsReader {
public:
    CSettingsReader(CStdioFile& file, CImageRecord& settings)
        : m_file(file), m_settings(settings) {}

    void Run() {
        CString line;
        if (!Next(line))
            return;
        while (line != kEnd) {
            if (!Pass(line))
                return;
        }
    }

private:
    bool Next(CString& line) { return m_file.ReadString(line); }

    bool Pass(CString& line) {
        if (line == kUnit) {
            if (!Next(line))
                return false;
            m_settings.SetUnit(UnitFromName(line));
        }
        if (!Next(line))
            return false;
        if (line == kDecimal) {
            if (!Next(line))
                return false;
            m_settings.SetDecimals(LeadingNumber(line, kDefaultDecimals));
        }
        if (!Next(line))
            return false;
        if (line == kScale) {
            if (!Next(line))
                return false;
            m_settings.SetScale(LeadingNumber(line, kDefaultScale));
        }
        if (!Next(line))
            return false;
        if (line == kShowUnit) {
            if (!Next(line))
                return false;
            m_settings.SetShowUnit(line == "true");
        }
        return PassColors(line);
    }

    // The selected colour's heading is also looked for in the place of the
    // line colour's, so a file without the line colour still gives it.
    bool PassColors(CString& line) {
        if (!Next(line))
            return false;
        if (line == kLineColor) {
            if (!Next(line))
                return false;
            COLORREF color = ParseColor(line, m_settings.GetLineColor());
            m_settings.SetLineColors(color, m_settings.GetSelectedLineColor());
            if (!Next(line))
                return false;
        }
        if (line == kSelectedLineColor) {
            if (!Next(line))
                return false;
            COLORREF color = ParseColor(line, m_settings.GetSelectedLineColor());
            m_settings.SetLineColors(m_settings.GetLineColor(), color);
        }
        return Next(line);
    }

    CStdioFile& m_file;
    CImageRecord& m_settings;
};

// Whether we may create and replace files in the folder, by the effective
// user's rights as the kernel checks them.
bool IsWritableFolder(const CString& folder) {
    return !folder.IsEmpty() && ::faccessat(AT_FDCWD, folder, W_OK | X_OK, AT_EACCESS) == 0;
}

bool Exists(const CString& path) {
    struct stat st {};
    return ::stat(path, &st) == 0;
}

// A settings file that is there but that we cannot read is the user's, not
// ours to overwrite: its settings were not loaded either.
bool MayReplace(const CString& path) {
    if (path.IsEmpty())
        return false;
    CStdioFile probe;
    return !Exists(path) || probe.Open(path, CStdioFile::modeRead);
}

// Creates the folder and any missing parents, private to the user as the
// configuration folders are.
bool MakeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

}  // namespace

CSettingsFile::CSettingsFile() : CSettingsFile(GetProgramFolder(), DefaultUserFolder()) {}

CSettingsFile::CSettingsFile(const CString& programFolder, const CString& userFolder)
    : m_strProgramFolder(programFolder), m_strUserFolder(userFolder) {}

CString CSettingsFile::FileName() {
    return res::LoadString(res::IDS_PRODUCT_NAME) + ".ini";
}

CString CSettingsFile::DefaultUserFolder() {
    const CString base = XdgConfigHome();
    return base.IsEmpty() ? CString() : base + "/" + res::LoadString(res::IDS_PRODUCT_NAME) + "/";
}

CString CSettingsFile::GetProgramFilePath() const {
    return m_strProgramFolder.IsEmpty() ? CString() : m_strProgramFolder + FileName();
}

CString CSettingsFile::GetUserFilePath() const {
    return m_strUserFolder.IsEmpty() ? CString() : m_strUserFolder + FileName();
}

bool CSettingsFile::IsPortable() const {
    return IsWritableFolder(m_strProgramFolder);
}

std::vector<CString> CSettingsFile::GetReadPaths() const {
    if (IsPortable())
        return {GetProgramFilePath(), GetUserFilePath()};
    return {GetUserFilePath(), GetProgramFilePath()};
}

CString CSettingsFile::GetSavePath() const {
    std::vector<CString> places{GetUserFilePath()};
    if (IsPortable())
        places.insert(places.begin(), GetProgramFilePath());
    for (const CString& path : places) {
        if (MayReplace(path))
            return path;
    }
    return "";
}

void CSettingsFile::Load(CImageRecord& settings) const {
    SetDefaults(settings);
    for (const CString& path : GetReadPaths()) {
        CStdioFile file;
        if (path.IsEmpty() || !file.Open(path, CStdioFile::modeRead))
            continue;
        CClassicLocale classic;
        CSettingsReader(file, settings).Run();
        file.Close();
        return;
    }
}

bool CSettingsFile::Save(const CImageRecord& settings) const {
    CString path = GetSavePath();
    if (!path.IsEmpty() && path == GetUserFilePath())
        MakeFolders(m_strUserFolder.str());
    CStdioFile file;
    bool ok = !path.IsEmpty() && file.Open(path, CStdioFile::modeCreate);
    if (ok) {
        CClassicLocale classic;
        CString name;
        settings.GetUnitName(name);
        file.WriteString(CString(kUnit) + "\n" + name + "\n");
        file.WriteString(CString::Formatted("%s\n%d\n", kDecimal, settings.GetDecimals()));
        file.WriteString(CString::Formatted("%s\n%d\n", kScale, settings.GetScale()));
        file.WriteString(CString(kShowUnit) + "\n" + (settings.GetShowUnit() ? "true" : "false") +
                         "\n");
        file.WriteString(CString(kLineColor) + "\n" + ColorText(settings.GetLineColor()) + "\n");
        file.WriteString(CString(kSelectedLineColor) + "\n" +
                         ColorText(settings.GetSelectedLineColor()) + "\n");
        file.WriteString(kEnd);  // the last line has no line end
        ok = file.Close();
    }
    if (!ok)
        AfxMessageBox(persist::kSettingsWriteFailed, MB_OK);
    return ok;
}

CString GetProgramFolder() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "./";
    CString exe(path, static_cast<int>(n));
    return exe.Left(exe.ReverseFind('/') + 1);
}

void LoadSettingsFile(CImageRecord& settings) {
    CSettingsFile().Load(settings);
}

bool SaveSettingsFile(const CImageRecord& settings) {
    return CSettingsFile().Save(settings);
}
