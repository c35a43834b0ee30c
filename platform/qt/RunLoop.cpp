/*
 * Wraps QEventLoop so that the header names no Qt type.
 */
#include "platform/qt/RunLoop.h"

#include <QEventLoop>

namespace platform_qt {

struct RunLoop::Impl {
    QEventLoop loop;
};

RunLoop::RunLoop() : m_pImpl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs Impl complete to delete it.
RunLoop::~RunLoop() = default;

int RunLoop::Exec() {
    return m_pImpl->loop.exec();
}

void RunLoop::Exit(int code) {
    m_pImpl->loop.exit(code);
}

}  // namespace platform_qt
