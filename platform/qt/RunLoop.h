#pragma once
// Private: a nested message loop (the application's Run, a modal dialog's
// run). Every window keeps receiving its messages while it runs.

#include <memory>

namespace platform_qt {

class RunLoop {
public:
    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Handles messages until Exit; returns Exit's code.
    int Exec();
    void Exit(int code);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace platform_qt
