#include "Kit/qt/DefaultMailApp.h"

#include <QGuiApplication>
#include <QProcess>

namespace corvane {

DefaultMailApp::DefaultMailApp(QObject* parent) : QObject(parent) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) refresh();
        });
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
        process->deleteLater();
        done(code, output, errors);
    };
    connect(process, &QProcess::finished, this, [process, finish](int code, QProcess::ExitStatus status) {
        process->disconnect();
        finish(status == QProcess::NormalExit ? code : -1);
    });
    connect(process, &QProcess::errorOccurred, this, [process, finish](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        process->disconnect();
        finish(-1);
    });
    process->start();
}

void DefaultMailApp::answer(unsigned generation, bool isDefault) {
    if (generation != generation_ || isDefault == isDefault_) return;
    isDefault_ = isDefault;
    Q_EMIT changed();
}

void DefaultMailApp::refresh() {
    const unsigned generation = ++generation_;
    const QString mine = QString::fromLatin1(desktopEntry);
    run(QStringLiteral("xdg-settings"), {QStringLiteral("get"), QStringLiteral("default-url-scheme-handler"),
                                         QStringLiteral("mailto")},
        [this, generation, mine](int code, const QString& output, const QString&) {
            if (code == 0) return answer(generation, output.trimmed() == mine);
            run(QStringLiteral("gio"), {QStringLiteral("mime"), QStringLiteral("x-scheme-handler/mailto")},
                [this, generation, mine](int gioCode, const QString& gioOutput, const QString&) {
                    answer(generation, gioCode == 0 && gioDefault(gioOutput) == mine);
                });
        });
}

void DefaultMailApp::makeDefault() {
    if (!lastError_.isEmpty()) {
        lastError_.clear();
        Q_EMIT changed();
    }
    run(QStringLiteral("xdg-mime"),
        {QStringLiteral("default"), QString::fromLatin1(desktopEntry), QStringLiteral("x-scheme-handler/mailto")},
        [this](int code, const QString&, const QString& errors) {
            if (code != 0) {
                const QString reason = errors.trimmed();
                lastError_ = reason.isEmpty() ? QStringLiteral("Corvane couldn't become the default email app.")
                                              : QStringLiteral("Corvane couldn't become the default email app: ") +
                                                    reason;
                Q_EMIT changed();
            }
            refresh();
        });
}

}  // namespace corvane
