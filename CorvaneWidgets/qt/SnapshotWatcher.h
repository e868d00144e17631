#pragma once
// Tells when the snapshot file may have changed: written in place, replaced by a rename (which
// ends a watch on the old file), created, or removed, including when its folder appears only
// later. Bursts of file-system events come out as one signal.
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace corvane {

class SnapshotWatcher : public QObject {
    Q_OBJECT
public:
    SnapshotWatcher(QString file, QObject* parent = nullptr);

signals:
    void changed();

private:
    // Watches the file when it exists and the nearest existing folder on its path.
    void arm();
    void noticed();

    QString file_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
};

}  // namespace corvane
