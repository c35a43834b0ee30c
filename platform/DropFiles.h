#pragma once
// What a drop of files on a window carries. A top-level window that called
// DragAcceptFiles receives WM_DROPFILES, whose wParam points to a DropFiles
// that lives while the message is handled; the drop itself has ended by
// then, so the handler may ask questions and open files.
//
// Only files of this machine (file: URLs without a remote host) come as
// paths; nothing dropped is ever fetched from a network. Whatever else was
// dropped is named in m_refused, so that the window can say so.

#include <vector>

#include "platform/String.h"
#include "platform/Types.h"

struct DropFiles {
    std::vector<CString> m_files;    // absolute paths, in the order dropped
    std::vector<CString> m_refused;  // the addresses of what was no local file
};

inline const DropFiles& DropFilesOf(WPARAM wParam) {
    return *reinterpret_cast<const DropFiles*>(wParam);
}
