#include "Reading/qt/PdfPageRenderer.h"

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "Kit/qt/StartedPrograms.h"

namespace corvane {

namespace {

QString installedProgram() {
    const QString name = QStringLiteral("corvane-pdf-pages");
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString& place :
         {programFolder.filePath(name), programFolder.filePath(QStringLiteral("../" CORVANE_MODULE_DIR "/") + name)})
        if (QFileInfo(place).isExecutable()) return place;
    return {};
}

}  // namespace

PdfPageRenderer::PdfPageRenderer(QObject* parent) : QObject(parent) {}

PdfPageRenderer::~PdfPageRenderer() { stop(); }

QString& PdfPageRenderer::program() {
    static QString path = installedProgram();
    return path;
}

std::chrono::milliseconds& PdfPageRenderer::pageDeadline() {
    static std::chrono::milliseconds deadline{10000};
    return deadline;
}

void PdfPageRenderer::start(const QString& pdf) {
    stop();
    started_ = true;
    folder_ = std::make_unique<QTemporaryDir>(QFileInfo(pdf).absolutePath() + QStringLiteral("/.pages-XXXXXX"));
    if (program().isEmpty() || !folder_->isValid()) {
        Q_EMIT changed();
        return;
    }
    drawing_ = true;
    process_ = new QProcess(this);
    // What the drawing program says on failing (an allocation refused) is of no use to anyone here.
    process_->setStandardErrorFile(QProcess::nullDevice());
    deadline_ = new QTimer(this);
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, [this] {
        if (process_) process_->kill();
    });
    connect(process_, &QProcess::readyReadStandardOutput, this, &PdfPageRenderer::readPages);
    connect(process_, &QProcess::finished, this, &PdfPageRenderer::finish);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) finish();
    });
    deadline_->start(pageDeadline());
    process_->setProgram(program());
    process_->setArguments({pdf, folder_->path()});
    StartedPrograms::start(*process_);
    Q_EMIT changed();
}

void PdfPageRenderer::stop() {
    if (process_) {
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(1000);
        process_->deleteLater();
        process_ = nullptr;
    }
    delete deadline_;
    deadline_ = nullptr;
    const bool had = started_ || !pages_.isEmpty();
    pages_.clear();
    unread_.clear();
    drawing_ = false;
    started_ = false;
    // The pages go a moment after the views are told: a page's image still being made (a list
    // makes its delegates over a few frames) finds its file rather than a missing one.
    std::shared_ptr<QTemporaryDir> folder(std::move(folder_));
    if (had) Q_EMIT changed();
    if (folder) QTimer::singleShot(2000, QCoreApplication::instance(), [folder] {});
}

void PdfPageRenderer::readPages() {
    if (!process_) return;
    unread_ += process_->readAllStandardOutput();
    bool added = false;
    for (qsizetype end = unread_.indexOf('\n'); end >= 0; end = unread_.indexOf('\n')) {
        const QByteArray line = unread_.left(end);
        unread_.remove(0, end + 1);
        bool number = false;
        // Pages come in order; anything else from the drawing program is not a page.
        if (line.toInt(&number) != pages_.size() + 1 || !number) continue;
        pages_.append(QUrl::fromLocalFile(QDir(folder_->path()).filePath(QString::fromLatin1(line) + QStringLiteral(".png"))));
        added = true;
    }
    // Keeps no more than a line's worth of what it wrote without an end.
    if (unread_.size() > 64) unread_.clear();
    if (added) {
        deadline_->start(pageDeadline());
        Q_EMIT changed();
    }
}

void PdfPageRenderer::finish() {
    if (!drawing_) return;
    readPages();
    drawing_ = false;
    if (deadline_) deadline_->stop();
    Q_EMIT changed();
}

}  // namespace corvane
