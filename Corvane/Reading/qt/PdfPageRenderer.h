#pragma once
// A PDF's pages for the attachment preview, drawn as pictures by corvane-pdf-pages in a process of
// its own: a hostile document costs that process its bounded memory and time, never the app's,
// and the window's thread only waits for page files. The pages are pictures, so nothing in the
// document (a link, a form, a script) can act. The pages go to a private folder beside the PDF,
// removed with them.
#include <chrono>
#include <memory>

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QProcess;
class QTemporaryDir;
class QTimer;

namespace corvane {

class PdfPageRenderer : public QObject {
    Q_OBJECT

public:
    explicit PdfPageRenderer(QObject* parent = nullptr);
    ~PdfPageRenderer() override;

    // Draws the pages of the PDF at `pdf`, ending any drawing before; pages arrive one by one.
    void start(const QString& pdf);
    // Ends the drawing and removes its pages.
    void stop();

    // The pages drawn so far, in order.
    const QList<QUrl>& pages() const { return pages_; }
    bool drawing() const { return drawing_; }
    // The drawing ended before a first page: the document can't be shown.
    bool failed() const { return !drawing_ && started_ && pages_.isEmpty(); }

    // The drawing program: beside this program, else in its installed library folder; tests name
    // another. The longest a page may take before the drawing is ended.
    static QString& program();
    static std::chrono::milliseconds& pageDeadline();

Q_SIGNALS:
    void changed();

private:
    void readPages();
    void finish();

    std::unique_ptr<QTemporaryDir> folder_;
    QProcess* process_ = nullptr;
    QTimer* deadline_ = nullptr;
    QList<QUrl> pages_;
    QByteArray unread_;
    bool drawing_ = false;
    bool started_ = false;
};

}  // namespace corvane
