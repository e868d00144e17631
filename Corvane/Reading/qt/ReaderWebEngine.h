#pragma once
// The web engine behind the reader's HTML pages, made on first use and kept: one off-the-record
// profile, the reader's own URL scheme serving the finished documents (no size limit, no base
// URL), and a request filter that fails closed: nothing loads but the document itself and data:
// URLs, except http(s) images of a page published with remote content allowed.
#include <QObject>
#include <QString>
#include <QUrl>

class QQuickWebEngineProfile;

namespace corvane {

class ReaderWebEngine : public QObject {
    Q_OBJECT
public:
    // Before the application object: registers the scheme and prepares the engine's GL sharing.
    static void prepareBeforeApplication();
    static ReaderWebEngine& shared();
    // Whether the engine was made (the profile exists).
    static bool started();

    QQuickWebEngineProfile* profile() const { return profile_; }
    // The URL a web view loads the document from.
    QUrl publish(const QString& html, bool allowRemote);
    // Whether a request of this kind, for that page, may load (what the filter decides).
    static bool allows(const QUrl& url, const QUrl& page, bool isImage);

    static constexpr const char* scheme = "corvane-reader";

private:
    explicit ReaderWebEngine(QObject* parent);
    QQuickWebEngineProfile* profile_ = nullptr;
};

}  // namespace corvane
