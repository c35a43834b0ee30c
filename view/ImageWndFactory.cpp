/*
 * Builds image windows on the heap, passing each the owner given to the factory's constructor.
 */
#include "view/ImageWndFactory.h"

#include "view/ImageWnd.h"

IImageWindow* CImageWndFactory::NewImageWindow(const CString& path, const CString& title,
                                               const CString& projectPath) {
    return new CImageWnd(path, title, m_pOwner, false, projectPath);
}
