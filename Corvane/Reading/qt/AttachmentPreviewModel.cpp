/*
 * Keeps the state behind the preview and fills it by what the current attachment turns out to be.
 * show() and step() choose the attachment and both end in load(), which serves text straight from
 * memory, reuses a copy already on disk or has the worker write one. Results come back on the main
 * thread, where loadID_ tells the latest request from superseded ones. Work on the worker
 * therefore touches no member. open() and save() take their own copy of the attachment and don't
 * depend on loadID_.
 */
#include "Reading/qt/AttachmentPreviewModel.h"

#include <algorithm>
#include <system_error>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QStandardPaths>

#include "Kit/qt/StartedPrograms.h"
#include "MIME/AttachmentSafety.h"
#include "Kit/qt/PictureDecoder.h"
#include "Reading/core/AttachmentBar.h"
#include "MailStore/core/AttachmentPreview.h"
#include "Reading/qt/AttachmentFileWork.h"

namespace corvane {

namespace {

// A text attachment beyond this shows its beginning only.
constexpr std::size_t shownTextLimit = 512 * 1024;

QString previewText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The outer function runs on the worker, so it must capture values, not the model. The function it
// returns gets the model, or is dropped if the model is gone.
void offMainThread(AttachmentPreviewModel* model, std::function<std::function<void(AttachmentPreviewModel&)>()> work) {
    AttachmentFileWork::run(model, std::move(work));
}

QString kindName(AttachmentPreview::Kind kind) {
    switch (kind) {
    case AttachmentPreview::Kind::image: return QStringLiteral("image");
    case AttachmentPreview::Kind::pdf: return QStringLiteral("pdf");
    case AttachmentPreview::Kind::text: return QStringLiteral("text");
    case AttachmentPreview::Kind::other: return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

}  // namespace

AttachmentPreviewModel::AttachmentPreviewModel(QObject* parent) : QObject(parent) {
    // pdfPages(), pdfDrawing() and pdfFailed() read straight from the renderer, so its changes
    // have to be passed on as the model's own.
    connect(&pdfPages_, &PdfPageRenderer::changed, this, &AttachmentPreviewModel::changed);
}

// Drawing stops before the files go. They are removed right here rather than through the worker,
// and the error_code overload keeps a failed removal from throwing out of a destructor, which
// would end the program.
AttachmentPreviewModel::~AttachmentPreviewModel() {
    pdfPages_.stop();
    for (const auto& [id, path] : copies_) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

AttachmentPreviewModel& AttachmentPreviewModel::shared() {
    static auto* model = new AttachmentPreviewModel(QCoreApplication::instance());
    return *model;
}

void AttachmentPreviewModel::registerType() {
    qmlRegisterSingletonInstance<AttachmentPreviewModel>("Corvane.Reading", 1, 0, "AttachmentPreview", &shared());
}

// Replaces the worker for every caller of AttachmentFileWork, not for this model alone. Even with
// work run in place the second stage is still queued, so a test has to let the event loop run
// before it sees a result.
void AttachmentPreviewModel::useWorker(std::function<void(std::function<void()>)> worker) {
    AttachmentFileWork::worker() = std::move(worker);
}

void AttachmentPreviewModel::show(std::vector<MailAttachment> attachments, std::size_t position, std::string key) {
    // A new request supersedes whatever an earlier one is still writing.
    ++loadID_;
    if (attachments.empty()) return;
    // Copies are looked up by attachment id alone, so those of another message must go before its
    // list is replaced; the same message opened again keeps its copies.
    if (key != key_) close();
    attachments_ = std::move(attachments);
    key_ = std::move(key);
    // Position 7 in a list of 3 becomes 2. The empty list has already returned, otherwise size() -
    // 1 would wrap round to a huge number.
    current_ = static_cast<int>(std::min(position, attachments_.size() - 1));
    shown_ = true;
    load();
}

QString AttachmentPreviewModel::name() const {
    if (attachments_.empty()) return {};
    return previewText(AttachmentSafety::sanitizedFilename(attachments_[static_cast<std::size_t>(current_)].filename));
}

QString AttachmentPreviewModel::position() const {
    if (attachments_.size() < 2) return {};
    return QStringLiteral("%1 of %2").arg(current_ + 1).arg(attachments_.size());
}

qint64 AttachmentPreviewModel::byteCount() const {
    return attachments_.empty() ? 0 : static_cast<qint64>(attachments_[static_cast<std::size_t>(current_)].size());
}

bool AttachmentPreviewModel::risky() const {
    if (attachments_.empty()) return false;
    const auto& attachment = attachments_[static_cast<std::size_t>(current_)];
    return AttachmentSafety::isExecutableOrScript(attachment.filename, attachment.mimeType);
}

bool AttachmentPreviewModel::program() const {
    if (attachments_.empty()) return false;
    const auto& attachment = attachments_[static_cast<std::size_t>(current_)];
    return AttachmentSafety::isProgram(attachment.filename, attachment.mimeType);
}

QString AttachmentPreviewModel::openTitle() const { return risky() ? QStringLiteral("Open…") : QStringLiteral("Open"); }

void AttachmentPreviewModel::load() {
    // Each load takes a new number, also one that finishes at once, so a copy still being written
    // for the previous attachment can't overwrite what is shown now.
    const auto run = ++loadID_;
    const MailAttachment& attachment = attachments_[static_cast<std::size_t>(current_)];
    url_.clear();
    text_.clear();
    status_.clear();
    pdfPages_.stop();
    auto kind = AttachmentPreview::kindOf(attachment);
    // A picture by its name is shown only when its bytes are one: a document called "photo.png"
    // would otherwise reach the decoder Qt picks from the content, a PDF renderer among them.
    if (kind == AttachmentPreview::Kind::image &&
        PictureDecoder::formatOf(QByteArrayView(attachment.data.data(), static_cast<qsizetype>(attachment.data.size())))
            .isEmpty())
        kind = AttachmentPreview::Kind::other;
    if (kind == AttachmentPreview::Kind::text) {
        text_ = previewText(std::string_view(attachment.data).substr(0, shownTextLimit));
        kind_ = kindName(kind);
    } else if (kind == AttachmentPreview::Kind::other) {
        kind_ = kindName(kind);
    } else if (const auto copy = copies_.find(attachment.id); copy != copies_.end()) {
        kind_ = kindName(kind);
        showCopy(copy->second);
    } else {
        // Only the attachment on show is written; its copy is found again by its id.
        kind_ = QStringLiteral("loading");
        offMainThread(this, [attachment, key = key_, run, kind]() -> std::function<void(AttachmentPreviewModel&)> {
            auto copy = AttachmentPreview::temporaryCopy(attachment, key, AttachmentPreview::Use::preview);
            return [copy = std::move(copy), id = attachment.id, run, kind](AttachmentPreviewModel& model) {
                // Recorded before the check below, so a copy finished too late is still found by a
                // later load() and removed by close() or the destructor. If step() moves on while
                // run 5 is writing, loadID_ becomes 6 and the result of run 5 goes no further than
                // this.
                if (copy) model.copies_[id] = *copy;
                if (model.loadID_ != run || !model.shown_) return;
                if (!copy) {
                    model.kind_ = QStringLiteral("failed");
                    model.status_ = QStringLiteral("Couldn't preview “%1”: %2")
                                        .arg(model.name(), previewText(copy.error().message()));
                } else {
                    model.kind_ = kindName(kind);
                    model.showCopy(*copy);
                }
                Q_EMIT model.changed();
            };
        });
    }
    Q_EMIT changed();
}

// kind_ has to be set before the call: it decides here whether pages are drawn from the copy or
// url_ alone is filled.
void AttachmentPreviewModel::showCopy(const std::filesystem::path& copy) {
    url_ = QUrl::fromLocalFile(previewText(copy.string()));
    if (kind_ == kindName(AttachmentPreview::Kind::pdf)) pdfPages_.start(url_.toLocalFile());
}

void AttachmentPreviewModel::close() {
    ++loadID_;
    const bool wasShown = shown_;
    shown_ = false;
    url_.clear();
    text_.clear();
    pdfPages_.stop();
    if (!copies_.empty()) {
        // copies_ is emptied before the worker deletes anything, so a load() in the meantime can't
        // pick a path that is about to vanish.
        auto copies = std::exchange(copies_, {});
        // The preview's own copies only: an opened or dragged file keeps its own path.
        offMainThread(this, [copies = std::move(copies)]() -> std::function<void(AttachmentPreviewModel&)> {
            for (const auto& [id, path] : copies) {
                std::error_code ignored;
                std::filesystem::remove(path, ignored);
            }
            return [](AttachmentPreviewModel&) {};
        });
    }
    if (wasShown) Q_EMIT changed();
}

void AttachmentPreviewModel::step(int by) {
    if (!shown_ || attachments_.size() < 2) return;
    const int size = count();
    // C++ keeps the sign in a remainder, hence the added size: from 0 with -1 in a list of 3, -1 %
    // 3 is -1, plus 3 is 2. From 2 with 1, 3 % 3 is 0 and stays 0.
    current_ = ((current_ + by) % size + size) % size;
    load();
}

bool AttachmentPreviewModel::open(bool confirmed) {
    if (!shown_ || attachments_.empty()) return true;
    // Tested before the confirmation, so confirming can't open a program.
    if (program()) return false;
    if (risky() && !confirmed) return false;
    offMainThread(this, [attachment = attachments_[static_cast<std::size_t>(current_)],
                         key = key_]() -> std::function<void(AttachmentPreviewModel&)> {
        const auto copy = AttachmentPreview::temporaryCopy(attachment, key, AttachmentPreview::Use::open);
        if (!copy) {
            const auto status = QStringLiteral("Couldn't open “%1”: %2")
                                    .arg(previewText(AttachmentSafety::sanitizedFilename(attachment.filename)),
                                         previewText(copy.error().message()));
            return [status](AttachmentPreviewModel& model) { model.report(status); };
        }
        const auto url = QUrl::fromLocalFile(previewText(copy->string()));
        return [url](AttachmentPreviewModel&) { StartedPrograms::openUrl(url); };
    });
    return true;
}

QString AttachmentPreviewModel::riskyTitle() const {
    return attachments_.empty() ? QString() : previewText(AttachmentBar::riskyTitle(name().toStdString()));
}

QString AttachmentPreviewModel::riskyText() const { return previewText(AttachmentBar::riskyText()); }

QString AttachmentPreviewModel::proposedSavePath() const {
    auto folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return QDir(folder).filePath(name());
}

void AttachmentPreviewModel::save(const QString& path) {
    if (attachments_.empty() || path.isEmpty()) return;
    // The attachment is captured by value because the user may step on or close before the worker
    // gets to it.
    offMainThread(this, [attachment = attachments_[static_cast<std::size_t>(current_)],
                         path]() -> std::function<void(AttachmentPreviewModel&)> {
        const auto saved = AttachmentBar::save(attachment, path.toStdString());
        const auto status = saved ? QStringLiteral("Saved “%1”").arg(QFileInfo(path).fileName())
                                  : QStringLiteral("Couldn't save “%1”: %2")
                                        .arg(QFileInfo(path).fileName(), previewText(saved.error().message()));
        return [status](AttachmentPreviewModel& model) { model.report(status); };
    });
}

void AttachmentPreviewModel::report(const QString& status) {
    status_ = status;
    Q_EMIT changed();
}

}  // namespace corvane
