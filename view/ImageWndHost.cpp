/*
 * Casts the main window afresh at each call; an unrelated one gives null.
 */
#include "view/ImageWndHost.h"

#include "platform/WinApp.h"
#include "platform/Wnd.h"

IImageWndHost* GetImageWndHost() {
    return dynamic_cast<IImageWndHost*>(AfxGetMainWnd());
}
