/*
 * Opens a module's library on the first ask, calls its entry function and remembers the resulting
 * table under the file's name for later asks.
 */
#include "Kit/qt/AppModule.h"

#include <dlfcn.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace corvane::AppModule {

namespace {

// Atomic because load() reads it before taking the mutex, perhaps while another thread sets it.
std::atomic<AskWatch> askWatch{nullptr};

}  // namespace

void watchAsks(AskWatch watch) { askWatch = watch; }

const void* load(const char* file, const char* entry) {
    if (const AskWatch watch = askWatch.load()) watch(file);
    // One load per module, kept for the process's life: its tables and objects stay in use.
    static std::mutex lock;
    static std::map<std::string, const void*> loaded;
    // Held while the module loads, so threads asking together load it once. The mutex isn't
    // recursive: an entry function must not call load().
    std::lock_guard guard(lock);
    // The key is the file alone, so a later ask with another entry gets the first table.
    if (const auto found = loaded.find(file); found != loaded.end()) return found->second;

    const QString name = QString::fromUtf8(file);
    const QDir programFolder(QCoreApplication::applicationDirPath());
    QStringList places{programFolder.filePath(name),
                       programFolder.filePath(QStringLiteral("../" CORVANE_MODULE_DIR "/") + name)};
#ifdef CORVANE_BUILD_MODULE_DIR
    // Test programs live in folders of their own below the build tree's program.
    places.append(QDir(QStringLiteral(CORVANE_BUILD_MODULE_DIR)).filePath(name));
#endif
    QByteArray failures;
    const void* table = nullptr;
    for (const auto& place : places) {
        if (!QFile::exists(place)) continue;
        // RTLD_NOW makes an unresolved function fail here, with a message, and not at some later
        // call.
        void* handle = ::dlopen(QFile::encodeName(place).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failures += ::dlerror();
            failures += "; ";
            continue;
        }
        using Entry = const void* (*)();
        if (auto function = reinterpret_cast<Entry>(::dlsym(handle, entry))) {
            table = function();
            break;
        }
        failures += place.toUtf8() + " has no " + entry + "; ";
        ::dlclose(handle);
    }
    if (table == nullptr)
        qWarning("The module %s could not be loaded: %s", file,
                 failures.isEmpty() ? "not found beside the program or in its library folder" : failures.constData());
    // Null is kept too: a failed module isn't searched for or warned about again.
    loaded.emplace(file, table);
    return table;
}

}  // namespace corvane::AppModule
