#pragma once
// CBackgroundLoad: CImage::Load of one file on a worker thread, for a window
// that shows a preview meanwhile. The rest of the program runs on the
// user-interface thread without locks, so the result is handed over there:
// when the decode has ended, the worker posts an event to the thread that
// made this object, and that thread's event loop calls `done` with the image,
// loaded or not (its GetLastError then says why).

#include <functional>
#include <memory>
#include <thread>

#include "platform/String.h"

class CImage;

class CBackgroundLoad {
public:
    // Called on the creating thread, at most once; it must not destroy this object.
    using Done = std::function<void(std::unique_ptr<CImage>)>;

    CBackgroundLoad(const CString& path, Done done);
    // Waits until the decode has ended; `done` is not called after this.
    ~CBackgroundLoad();
    CBackgroundLoad(const CBackgroundLoad&) = delete;

    // While held, decoded images wait on their creating thread instead of
    // reaching `done`; releasing hands them over through the event loop as
    // usual. For tests that must see a window before its image, however
    // fast the decode.
    static void HoldHandOvers(bool hold);
    CBackgroundLoad& operator=(const CBackgroundLoad&) = delete;

private:
    class CReceiver;

    std::unique_ptr<CReceiver> m_receiver;  // lives on the creating thread
    std::thread m_worker;
};
