#include "platform/qt/Application.h"

#include <QApplication>
#include <QStringList>

#include "platform/qt/EventTranslation.h"

namespace platform_qt {

void StartApplication(int& argc, char** argv) {
    if (!QApplication::instance())
        new PlatformApplication(argc, argv);
    // Windows end when their owners say so: a hidden panel with a closing
    // message box is no reason to leave every message loop.
    QApplication::setQuitOnLastWindowClosed(false);
}

std::vector<CString> ApplicationArguments() {
    std::vector<CString> args;
    const QStringList all = QCoreApplication::arguments();
    for (int i = 1; i < all.size(); ++i)
        args.emplace_back(all[i].toStdString());
    return args;
}

CString ApplicationFilePath() {
    return CString(QCoreApplication::applicationFilePath().toStdString());
}

}  // namespace platform_qt
