#pragma once
// IImageTableHost: what the open-image table needs of the control panel. The
// table lives below the panel, so it knows the panel only through these calls;
// the panel implements them.

#include "platform/String.h"

class CImageRecord;

class IImageTableHost {
public:
    // Whether the host is the application's main window: without one the
    // table opens and closes nothing.
    virtual bool IsMainWindow() const = 0;
    // The display settings that every newly opened image takes.
    virtual const CImageRecord& GetSettingsTemplate() const = 0;
    // The table key of the current image; empty when there is none.
    virtual const CString& GetCurrentImage() const = 0;
    // Both empty: there is no current image any more.
    virtual void OnCurrentImageChanged(const CString& key, const CString& title) = 0;
    // action 1 rebuilds the image selector and selects key's item, -1
    // removes the item that key had, 0 selects key's item. An item's position
    // is its key's position in the table.
    virtual void SyncImageSelector(int action, const CString& key) = 0;
    // Puts back the current image and the selector's choice after an image
    // that could not be opened had reported itself as current.
    virtual void RestoreCurrentImage(const CString& key) = 0;
    virtual void SendToolBarText(const CString& text) = 0;
    virtual void NotifyGridShown() = 0;
    virtual void NotifyRulersShown() = 0;
    // The save command for the image under key; false when nothing was written.
    virtual bool SaveImage(const CString& key, bool saveAs) = 0;

protected:
    ~IImageTableHost() = default;
};
