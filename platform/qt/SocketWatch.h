#pragma once
// Private: how the cross-process endpoint hears from the event loop. A
// watched socket calls its function whenever it can be read while a message
// loop runs; the idle call runs once, the first time the event loop has
// nothing left to do and waits for input.

#include <functional>

namespace platform_qt {

void WatchSocket(int fd, std::function<void()> onReadable);
// Stops watching before the socket is closed, so that a later socket with
// the same number is not mistaken for it.
void UnwatchSocket(int fd);
void WhenFirstIdle(std::function<void()> onIdle);
// While held (holds nest), no watched socket is heard, new ones included:
// what arrives waits in the socket until the last hold ends.
void HoldSockets();
void ReleaseSockets();

}  // namespace platform_qt
