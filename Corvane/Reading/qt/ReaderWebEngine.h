#pragma once
// The web engine behind the reader's HTML pages, made on first use and kept: one off-the-record
// profile, the reader's own URL scheme serving the finished documents (no size limit, no base
// URL), and a request filter that fails closed: nothing loads but the document itself and data:
// URLs, except http(s) images of a page published with remote content allowed. Every document
// shares one origin, so a view moves from message to message inside the renderer process it has;
// a document loads only as a view's page, never into another one.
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
    // The URL a web view loads the document from (the engine itself needn't be made for it).
    static QUrl publish(const QString& html, bool allowRemote);
    enum class Request { page, image, other };
    // Whether a request of this kind, for that page, may load (what the filter decides).
    static bool allows(const QUrl& url, const QUrl& page, Request kind);

    static constexpr const char* scheme = "corvane-reader";
    static constexpr const char* host = "message";

private:
    explicit ReaderWebEngine(QObject* parent);
    QQuickWebEngineProfile* profile_ = nullptr;
};

}  // namespace corvane
