#pragma once
// Private: Qt's input events as window messages. Our QApplication turns key,
// mouse, wheel and focus events into messages with the platform's key codes
// and mouse flags before any widget sees them.

#include <QApplication>

#include "platform/Messages.h"
#include "platform/qt/WindowHandle.h"

class QKeyEvent;
class QWidget;

namespace platform_qt {

UINT VirtualKeyOf(int qtKey);
UINT VirtualKeyOfEvent(const QKeyEvent& event);
// Records the key and button state that comes with a queued input message.
void RecordInputState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
UINT MouseFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

class PlatformApplication : public QApplication {
public:
    PlatformApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool TranslateKey(QWidget* receiver, QEvent* event);
    bool TranslateMouse(QWidget* receiver, QEvent* event);
    bool TranslateWheel(QWidget* receiver, QEvent* event);
    bool TranslateFocus(QWidget* receiver, QEvent* event);
    bool DeliverInput(QObject* receiver, QEvent* event, MSG& msg);
};

}  // namespace platform_qt
