#pragma once
// IImageWindowFactory: makes the window objects of the open-image table. The
// view library provides the one that makes real image windows; the table's
// tests provide fakes.

#include "platform/String.h"

class IImageWindow;

class IImageWindowFactory {
public:
    // A window object not created yet (IImageWindow::OpenWindow creates it);
    // it deletes itself in Dispose.
    virtual IImageWindow* NewImageWindow(const CString& path, const CString& title,
                                         const CString& projectPath) = 0;

protected:
    ~IImageWindowFactory() = default;
};
