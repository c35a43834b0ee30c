#pragma once
// The settings file: the display settings of the control panel's settings
// template (unit, decimals, scale, unit names on labels, the two pen colours)
// from one run to the next.
//
// Its place: beside the executable when that folder is writable (portable
// installs); otherwise in the user's configuration folder,
// $XDG_CONFIG_HOME/Mensora Viewer/ (~/.config by default), even when a file
// lies beside a read-only executable. Reading tries the place of saving
// first, then the other one. A file that is there but cannot be read is
// never overwritten: the next place takes the save.

#include <vector>

#include "model/ImageRecord.h"
#include "platform/String.h"

class CSettingsFile {
public:
    // The places of a normal run: GetProgramFolder() and the user's folder.
    CSettingsFile();
    // Both folders end with '/'.
    CSettingsFile(const CString& programFolder, const CString& userFolder);

    // Sets the template's defaults, then reads the first file that opens.
    // Silent: without a file the defaults stay.
    void Load(CImageRecord& settings) const;
    // Writes the file where it belongs, creating the user's folder when that
    // is the place. Shows "iniファイル作成を失敗しました。" and returns false on
    // any failure; an old file is then intact.
    bool Save(const CImageRecord& settings) const;

    // The file beside the executable, and the one in the user's folder;
    // empty when that folder is empty.
    CString GetProgramFilePath() const;
    CString GetUserFilePath() const;
    // True when the executable's folder is writable, so that the file lives
    // there.
    bool IsPortable() const;
    // The files Load tries, in order.
    std::vector<CString> GetReadPaths() const;
    // Where Save writes; empty when no place may take the file.
    CString GetSavePath() const;

    // "Mensora Viewer.ini", from the string table.
    static CString FileName();
    // $XDG_CONFIG_HOME (or ~/.config) followed by "Mensora Viewer/"; empty
    // when neither it nor HOME (nor the password database) gives an absolute
    // folder.
    static CString DefaultUserFolder();

private:
    CString m_strProgramFolder;
    CString m_strUserFolder;
};

// The folder of the running executable, with a trailing '/'.
CString GetProgramFolder();

// The settings template's load and save at their normal places; the control
// panel's members of the same names call these.
void LoadSettingsFile(CImageRecord& settings);
bool SaveSettingsFile(const CImageRecord& settings);
