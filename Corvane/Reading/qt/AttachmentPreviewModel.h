#pragma once
// The in-app attachment preview: the attachments of one message, one shown at a time (images,
// PDF pages, plain text; any other file as its name and size with Open and Save). The store's
// preview hook and the reader's chips open it on one attachment. Only the attachment on show is
// written, as a private copy for the preview (AttachmentPreview), off the main thread; each copy
// is found again by the attachment's id, so a copy that failed or finished late never stands in
// for another, and the latest request alone fills the preview. Closing it removes its copies.
// Opening in another program asks first for a risky file; a program is only offered for saving.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include "MIME/MailAttachment.h"
#include "Reading/qt/PdfPageRenderer.h"

namespace corvane {

class AttachmentPreviewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int current READ current NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString position READ position NOTIFY changed)
    Q_PROPERTY(qint64 byteCount READ byteCount NOTIFY changed)
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QUrl url READ url NOTIFY changed)
    // A PDF's pages, as pictures drawn so far; still drawing; or none could be drawn.
    Q_PROPERTY(QList<QUrl> pdfPages READ pdfPages NOTIFY changed)
    Q_PROPERTY(bool pdfDrawing READ pdfDrawing NOTIFY changed)
    Q_PROPERTY(bool pdfFailed READ pdfFailed NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool risky READ risky NOTIFY changed)
    Q_PROPERTY(bool program READ program NOTIFY changed)
    Q_PROPERTY(QString openTitle READ openTitle NOTIFY changed)
    // The risky-file question's title for the attachment on show.
    Q_PROPERTY(QString riskyTitle READ riskyTitle NOTIFY changed)

public:
    explicit AttachmentPreviewModel(QObject* parent = nullptr);
    ~AttachmentPreviewModel() override;

    // The one preview of the process.
    static AttachmentPreviewModel& shared();
    // Makes it available to QML as Corvane.Reading/AttachmentPreview.
    static void registerType();
    // Where file work runs (a thread pool by default); tests run it in place.
    static void useWorker(std::function<void(std::function<void()>)> worker);

    // Opens the preview on `attachments`, showing the one at `position` (the last when beyond the
    // end); `key` names the message (account id, "/", mailbox path, U+001F, UID). Nothing opens
    // for an empty list.
    void show(std::vector<MailAttachment> attachments, std::size_t position, std::string key);

    bool shown() const { return shown_; }
    int count() const { return static_cast<int>(attachments_.size()); }
    int current() const { return current_; }
    // The cleaned file name, "2 of 3" (empty for one), and the size in bytes.
    QString name() const;
    QString position() const;
    qint64 byteCount() const;
    // "image", "pdf", "text", "other"; "loading" while the copy is written, "failed" when it
    // couldn't be.
    QString kind() const { return kind_; }
    // The private copy on show (images and PDF pages).
    QUrl url() const { return url_; }
    QList<QUrl> pdfPages() const { return pdfPages_.pages(); }
    bool pdfDrawing() const { return pdfPages_.drawing(); }
    bool pdfFailed() const { return pdfPages_.failed(); }
    // The text of a text attachment, as plain text.
    QString text() const { return text_; }
    QString status() const { return status_; }
    bool risky() const;
    bool program() const;
    // "Open…" for a risky file (it asks first), else "Open".
    QString openTitle() const;

    Q_INVOKABLE void close();
    // The next (1) or previous (-1) attachment, wrapping round.
    Q_INVOKABLE void step(int by);
    // Opens the attachment on show in its default program, unless it is risky and not yet
    // confirmed (false: ask first). A program is never opened.
    Q_INVOKABLE bool open(bool confirmed);
    QString riskyTitle() const;
    Q_INVOKABLE QString riskyText() const;
    Q_INVOKABLE QString proposedSavePath() const;
    Q_INVOKABLE void save(const QString& path);

    // The preview's copies on disk now, by attachment id (for tests).
    std::map<std::string, std::filesystem::path> copies() const { return copies_; }

Q_SIGNALS:
    void changed();

private:
    void load();
    void showCopy(const std::filesystem::path& copy);
    void report(const QString& status);

    bool shown_ = false;
    std::vector<MailAttachment> attachments_;
    std::string key_;
    int current_ = 0;
    std::uint64_t loadID_ = 0;
    QString kind_;
    QUrl url_;
    QString text_;
    QString status_;
    std::map<std::string, std::filesystem::path> copies_;
    PdfPageRenderer pdfPages_;
};

}  // namespace corvane
