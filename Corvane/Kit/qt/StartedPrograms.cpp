#include "Kit/qt/StartedPrograms.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "Platform/StartEnvironment.h"

namespace corvane::StartedPrograms {

// Qt starts each of these programs with the process's own environment, within the call.

bool openUrl(const QUrl& url) {
    const StartEnvironment::Presented started;
    return QDesktopServices::openUrl(url);
}

void start(QProcess& process) {
    const StartEnvironment::Presented started;
    process.start();
}

bool startDetached(QProcess& process) {
    const StartEnvironment::Presented started;
    return process.startDetached();
}

}  // namespace corvane::StartedPrograms
