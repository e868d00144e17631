/*
 * Asks the desktop's command-line tools which program handles mailto: links, and sets this app as
 * that handler on request. Every question goes through run, which starts a child process and calls
 * back later from the event loop, so nothing here waits. Since several reads can be under way at
 * once, each takes a generation number, and answer accepts only the newest. An attempt to become
 * the default ends in a read as well, so the published state comes from what the desktop reports.
 */
#include "Kit/qt/DefaultMailApp.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include "Kit/qt/StartedPrograms.h"

namespace corvane {

DefaultMailApp::DefaultMailApp(QObject* parent) : QObject(parent) {
    // Without a QGuiApplication the cast gives null, and no reads follow activation.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && !shownRows_.isEmpty()) refresh();
        });
}

void DefaultMailApp::setShown(QObject* row, bool shown) {
    if (!row) return;
    if (!shown) {
        if (const auto found = shownRows_.find(row); found != shownRows_.end()) {
            // Dropping the hook along with the entry keeps a row that is shown and hidden
            // repeatedly from piling up connections.
            disconnect(found.value());
            shownRows_.erase(found);
        }
        return;
    }
    // A row already counted neither gets a second hook nor causes another read.
    if (shownRows_.contains(row)) return;
    // A row gone without saying so leaves the set too.
    shownRows_.insert(row, connect(row, &QObject::destroyed, this, [this, row] { shownRows_.remove(row); }));
    refresh();
}

QString DefaultMailApp::detail() const {
    if (!lastError_.isEmpty()) return lastError_;
    if (!isDefault_) return QStringLiteral("Open mailto: links in Corvane.");
    return {};
}

QString DefaultMailApp::statusText() const {
    return isDefault_ ? QStringLiteral("Corvane") : QStringLiteral("Not set");
}

QString DefaultMailApp::onboardingDetail() const {
    return lastError_.isEmpty() ? QStringLiteral("Open mailto: links in Corvane.") : lastError_;
}

// Takes what follows the last colon and space, so the sample line below gives
// "app.tandrel.corvane.desktop". Output without such a line gives an empty string, which matches
// no desktop entry.
QString DefaultMailApp::gioDefault(const QString& output) {
    // "Default application for “x-scheme-handler/mailto”: app.tandrel.corvane.desktop"
    for (const auto& line : output.split(u'\n')) {
        if (!line.startsWith(QLatin1String("Default application for"))) continue;
        const auto colon = line.lastIndexOf(QLatin1String(": "));
        if (colon >= 0) return line.mid(colon + 2).trimmed();
    }
    return {};
}

void DefaultMailApp::run(const QString& program, const QStringList& arguments,
                         std::function<void(int, const QString&, const QString&)> done) {
    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(arguments);
    auto finish = [process, done = std::move(done)](int code) {
        const QString output = QString::fromUtf8(process->readAllStandardOutput());
        const QString errors = QString::fromUtf8(process->readAllStandardError());
        // Deferred because this runs inside one of the process's own signals; the output has to be
        // read before it goes.
        process->deleteLater();
        done(code, output, errors);
    };
    connect(process, &QProcess::finished, this, [process, finish](int code, QProcess::ExitStatus status) {
        // Cutting the process's connections before reporting keeps done to a single call.
        process->disconnect();
        finish(status == QProcess::NormalExit ? code : -1);
    });
    connect(process, &QProcess::errorOccurred, this, [process, finish](QProcess::ProcessError error) {
        // A process that failed to start never emits finished, so it is reported here. A crash
        // emits both signals and is left to finished, which turns it into -1.
        if (error != QProcess::FailedToStart) return;
        process->disconnect();
        finish(-1);
    });
    StartedPrograms::start(*process);
}

void DefaultMailApp::answer(unsigned generation, bool isDefault) {
    // If reads 4 and 5 are both running, an answer to 4 is dropped whenever it comes. An unchanged
    // answer emits nothing.
    if (generation != generation_ || isDefault == isDefault_) return;
    isDefault_ = isDefault;
    Q_EMIT changed();
}

void DefaultMailApp::read(std::function<void(bool)> done) {
    const QString mine = QString::fromLatin1(desktopEntry);
    run(QStringLiteral("xdg-settings"), {QStringLiteral("get"), QStringLiteral("default-url-scheme-handler"),
                                         QStringLiteral("mailto")},
        [this, mine, done = std::move(done)](int code, const QString& output, const QString&) {
            // A zero exit settles the question even when another app is named; only a failed run
            // goes on to gio.
            if (code == 0) return done(output.trimmed() == mine);
            run(QStringLiteral("gio"), {QStringLiteral("mime"), QStringLiteral("x-scheme-handler/mailto")},
                [mine, done](int gioCode, const QString& gioOutput, const QString&) {
                    // If gio fails too, the answer is that this app is not the default.
                    done(gioCode == 0 && gioDefault(gioOutput) == mine);
                });
        });
}

void DefaultMailApp::refresh() {
    const unsigned generation = ++generation_;
    read([this, generation](bool isDefault) { answer(generation, isDefault); });
}

void DefaultMailApp::fail(const QString& text) {
    // Signals on its own account: the read that goes with a failure often finds the same answer,
    // and answer then stays silent.
    lastError_ = text;
    Q_EMIT changed();
}

void DefaultMailApp::makeDefault() {
    // The previous attempt's error goes first, so rows don't show it while the new attempt runs.
    if (!lastError_.isEmpty()) {
        lastError_.clear();
        Q_EMIT changed();
    }
    // The desktop names handlers by their desktop entry: without an installed one (a build run
    // from its folder) xdg-mime still succeeds, and nothing changes.
    if (QStandardPaths::locate(QStandardPaths::ApplicationsLocation, QString::fromLatin1(desktopEntry)).isEmpty()) {
        fail(QStringLiteral("Corvane can't become the default email app until its desktop entry is installed "
                            "(\u201cmake links\u201d or \u201cmake install\u201d in its source folder)."));
        // The read updates only whether this app is the default; the error just set stays until
        // the next attempt.
        return refresh();
    }
    run(QStringLiteral("xdg-mime"),
        {QStringLiteral("default"), QString::fromLatin1(desktopEntry), QStringLiteral("x-scheme-handler/mailto")},
        [this](int code, const QString&, const QString& errors) {
            if (code != 0) {
                const QString reason = errors.trimmed();
                fail(reason.isEmpty() ? QStringLiteral("Corvane couldn't become the default email app.")
                                      : QStringLiteral("Corvane couldn't become the default email app: ") + reason);
                return refresh();
            }
            // A zero exit doesn't say the desktop took the choice: read it back.
            const unsigned generation = ++generation_;
            // Taking a new number first makes reads begun before the change stale, so their older
            // answer can't overwrite this one.
            read([this, generation](bool isDefault) {
                if (!isDefault)
                    fail(QStringLiteral("Corvane couldn't become the default email app: the desktop still opens "
                                        "mailto: links in another app."));
                answer(generation, isDefault);
            });
        });
}

}  // namespace corvane
