#pragma once
// The web engine behind the reader's HTML pages, made on first use and kept (its module is loaded
// then, not at start): one off-the-record
// profile, the reader's own URL scheme serving the finished documents (no size limit, no base
// URL), and a request filter that fails closed: nothing loads but the document itself and data:
// URLs, except http(s) images of a page published with remote content allowed. Every document
// shares one origin, so a view moves from message to message inside the renderer process it has;
// a document loads only as a view's page, never into another one.
#include <string>
#include <string_view>

#include <QObject>
#include <QString>
#include <QUrl>

namespace corvane {

class ReaderWebEngine : public QObject {
    Q_OBJECT
public:
    // Before the application object: the graphics the engine draws with, and its switches, set in
    // the environment for the app alone (the programs it starts get the one it was started with).
    static void prepareBeforeApplication();
    // Whether the only OpenGL the process could get is a software rasteriser: no graphics device
    // under `devices`, or Mesa told to rasterise in software.
    static bool softwareGraphicsOnly(const QString& devices = QStringLiteral("/dev"));
    static ReaderWebEngine& shared();
    // Whether the engine was made (the profile exists).
    static bool started();

    // The engine's profile; null when its module couldn't be loaded.
    QObject* profile() const { return profile_; }
    // Paper printing of a finished print page's PDF (the module draws it): the status line to show
    // afterwards ("" when the user cancelled).
    static QString print(const QString& pdfPath);
    // The URL a web view loads the document from (the engine itself needn't be made for it). A
    // document published again under the same `id` (and remote content policy) keeps its URL,
    // so its views don't load it again, and is neither copied nor kept twice.
    static QUrl publish(std::string_view html, bool allowRemote, const std::string& id = {});
    enum class Request { page, image, other };
    // Whether a request of this kind, for that page, may load (what the filter decides).
    static bool allows(const QUrl& url, const QUrl& page, Request kind);
    // While a screen reader runs, the script (for the views' own script world) that rests the
    // page's own focus on an empty, hidden point at its top: the engine reports the page's
    // document as focused whenever nothing in it is, list's focus or not. Run as a page loads
    // and as its view gives up the keys (unheard then: ReaderPageFocus); a Tab into the page goes
    // on from there. Empty otherwise.
    static QString focusRestScript();
    // The script that gives the page's own focus back to the element the last rest took it from,
    // for a view that gave up the keys with its window and has them back: while another window is
    // active nothing in the page says it is focused, and the person comes back where they were.
    static QString focusBackScript();

    static constexpr const char* scheme = "corvane-reader";
    static constexpr const char* host = "message";

private:
    explicit ReaderWebEngine(QObject* parent);
    QObject* profile_ = nullptr;
};

}  // namespace corvane
