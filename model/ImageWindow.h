#pragma once
// IImageWindow: what the open-image table needs of an image's window. The
// view library implements it; the table only creates, shows, activates,
// redraws and disposes of windows through it.

#include "platform/String.h"

class CImageRecord;

class IImageWindow {
public:
    // Creates the window (owned by the control panel), which loads its image;
    // false when the window could not be created.
    virtual bool OpenWindow() = 0;
    // True once the image is decoded and the record made.
    virtual bool IsLoaded() const = 0;
    // Why loading failed, in the imaging library's words.
    virtual CString GetLoadError() const = 0;
    // Shows the window as it is (restored = false) or in its normal state.
    virtual void ShowImageWindow(bool restored) = 0;
    // The image's record; null while no image is loaded.
    virtual CImageRecord* GetRecord() = 0;
    // The image's name as the selector and the save question show it.
    virtual const CString& GetTitle() const = 0;
    // Activates the window and gives it the keyboard focus.
    virtual void ActivateImageWindow() = 0;
    // Rebuilds the frame, then draws the distance lines again.
    virtual void Render() = 0;
    virtual void RedrawLines() = 0;
    // Deletes the window object with everything it owns; the pointer is dead after.
    virtual void Dispose() = 0;

protected:
    ~IImageWindow() = default;
};
