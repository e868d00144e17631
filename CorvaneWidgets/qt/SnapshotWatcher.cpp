#include "qt/SnapshotWatcher.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

SnapshotWatcher::SnapshotWatcher(QString file, QObject* parent) : QObject(parent), file_(std::move(file)) {
    settle_.setSingleShot(true);
    settle_.setInterval(50);
    connect(&settle_, &QTimer::timeout, this, &SnapshotWatcher::changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SnapshotWatcher::noticed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SnapshotWatcher::noticed);
    arm();
}

void SnapshotWatcher::arm() {
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    const QFileInfo info(file_);
    if (info.exists()) watcher_.addPath(file_);
    QString folder = info.absolutePath();
    while (!QFileInfo::exists(folder) && folder != QDir::rootPath()) folder = QFileInfo(folder).absolutePath();
    watcher_.addPath(folder);
}

void SnapshotWatcher::noticed() {
    // A rename onto the file drops the watch on the old one, and a new folder on the path needs
    // a watch of its own: look again each time.
    arm();
    settle_.start();
}

}  // namespace corvane
