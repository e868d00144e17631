#include "Shell/qt/QmlModulePreload.h"

#include <thread>

#include <QDir>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QStringList>

namespace corvane {

namespace {

// The module folders below Qt's QML imports that the main window's imports reach, in the order the
// type loader does: QtQuick.Controls with the styles it picks on Linux, its templates, Layouts and
// Window.
constexpr const char* kPreloadedModules[] = {
    "QtQml/WorkerScript",     "QtQuick/Controls",      "QtQuick/Controls/Fusion",
    "QtQuick/Controls/Basic", "QtQuick/Controls/impl", "QtQuick/Layouts",
    "QtQuick/Templates",      "QtQuick/Window",        "QtQuick/Controls/Fusion/impl",
};

void loadModules() {
    const QDir imports(QLibraryInfo::path(QLibraryInfo::QmlImportsPath));
    for (const char* module : kPreloadedModules) {
        const QDir folder(imports.filePath(QString::fromLatin1(module)));
        for (const auto& plugin : folder.entryInfoList({QStringLiteral("lib*.so")}, QDir::Files)) {
            // Dropped without unloading: the library stays loaded for the engine's own loader,
            // which finds it by the same path.
            QPluginLoader loader(plugin.absoluteFilePath());
            (void)loader.load();
        }
    }
}

// Joined at exit, also when the app ends before its engine (a second instance hands over).
struct PreloadThread {
    std::thread thread;
    ~PreloadThread() {
        if (thread.joinable()) thread.join();
    }
};

PreloadThread preload;

}  // namespace

void QmlModulePreload::start() {
    if (preload.thread.joinable()) return;
    preload.thread = std::thread(loadModules);
}

}  // namespace corvane
