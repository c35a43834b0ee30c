#include "platform/qt/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "platform/WinApp.h"
#include "platform/qt/EventTranslation.h"
#include "platform/qt/RunLoop.h"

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

bool AfxLoadToolkitTranslations(const char* language) {
    if (!QCoreApplication::instance() || !language)
        return false;
    // Kept for the run: the application only refers to it.
    static QTranslator* translator = nullptr;
    auto next = std::make_unique<QTranslator>();
    if (!next->load(QStringLiteral("qtbase_") + QString::fromUtf8(language),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    translator = next.release();
    QCoreApplication::installTranslator(translator);
    return true;
}

void AfxPumpMessages(DWORD ms) {
    platform_qt::RunLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&loop] { loop.Exit(0); });
    timer.start(static_cast<int>(ms));
    loop.Exec();
}
