#pragma once
// The settings file: the display settings of the control panel's settings
// template (unit, decimals, scale, unit names on labels, the two pen colours)
// from one run to the next.
//
// Its place: beside the executable when the file is there or that folder is
// writable (portable installs); otherwise in the user's configuration folder,
// $XDG_CONFIG_HOME/Mensora Viewer/ (~/.config by default). Reading tries both
// places in that order.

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

    // The file beside the executable, and the one in the user's folder.
    CString GetProgramFilePath() const;
    CString GetUserFilePath() const;
    // Where Save writes.
    CString GetSavePath() const;

    // "Mensora Viewer.ini", from the string table.
    static CString FileName();
    // $XDG_CONFIG_HOME (or ~/.config) followed by "Mensora Viewer/".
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
