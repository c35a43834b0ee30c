#pragma once
// IImageWndHost: what an image window needs of the control panel. The panel
// is the application's main window and implements these calls; a window
// without such a main window skips them.

#include "platform/String.h"

class CImageRecord;
class CImageTable;

class IImageWndHost {
public:
    // The window was activated: the image under key is now current.
    virtual void OnCurrentImageChanged(const CString& key, const CString& title) = 0;
    // 0 selects key's item in the image selector (see IImageTableHost).
    virtual void SyncImageSelector(int action, const CString& key) = 0;
    virtual void SetCurrentImage(const CString& key) = 0;
    virtual void AddShownImages(int delta) = 0;
    // Asks the open-image table to close the image; false when it stays open.
    virtual bool CloseImage(const CString& key) = 0;

    // Measurement mode is one switch for every window.
    virtual bool IsMeasureMode() const = 0;
    virtual void ToggleMeasureMode() = 0;
    // Unit names on labels, for every open image and the template.
    virtual void ToggleUnitLabels() = 0;

    // The tool-bar link; each does nothing while the tool-bar program is absent.
    virtual bool IsToolBarShown() = 0;
    virtual void SendToolBarText(const CString& text) = 0;
    virtual void NotifyGridShown() = 0;
    virtual void NotifyRulersShown() = 0;
    virtual void NotifyMeasureMode() = 0;

    // What the measurement settings apply to besides every open image.
    // The display settings that every newly opened image takes.
    virtual CImageRecord& GetSettingsTemplate() = 0;
    // The open images, by path; null while there is no table.
    virtual CImageTable* GetImageTable() const = 0;

protected:
    ~IImageWndHost() = default;
};

// The control panel as the application's main window; null without one.
IImageWndHost* GetImageWndHost();
