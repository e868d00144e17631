#include "Reading/qt/ReaderWebEngine.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QUrl>

#include "Kit/qt/AppModule.h"
#include "Kit/qt/DesktopAccessibility.h"
#include "Reading/core/InertImageSources.h"
#include "Reading/qt/ReaderPageFocus.h"
#include "Reading/qt/ReaderWebModule.h"

namespace corvane {

namespace {

struct PublishedDocument {
    QString path;
    std::shared_ptr<const std::string> html;
    bool allowRemote = false;
    std::string id;  // empty: published without one
};

// The documents web views may load, newest last; a few are kept so that a view still loading an
// older one finds it: besides the newest, older ones while they come to at most 4 MB, 12 in all. A
// view reads its document once, when it loads it: a page of megabytes of inline images isn't kept
// once another document is the newest. Read from the engine's threads.
class DocumentShelf {
public:
    QString put(std::shared_ptr<const std::string> html, bool allowRemote, std::string id) {
        std::lock_guard lock(mutex_);
        auto path = QStringLiteral("/document/%1").arg(++counter_);
        documents_.push_back({path, std::move(html), allowRemote, std::move(id)});
        trim();
        return path;
    }
    std::optional<PublishedDocument> find(const QString& path) const {
        std::lock_guard lock(mutex_);
        for (const auto& document : documents_)
            if (document.path == path) return document;
        return std::nullopt;
    }
    // The path of the document published under `id` with this remote content policy, made the
    // newest; empty when there is none.
    QString take(const std::string& id, bool allowRemote) {
        std::lock_guard lock(mutex_);
        for (auto at = documents_.begin(); at != documents_.end(); ++at)
            if (!id.empty() && at->id == id && at->allowRemote == allowRemote) {
                auto document = std::move(*at);
                documents_.erase(at);
                documents_.push_back(std::move(document));
                trim();
                return documents_.back().path;
            }
        return {};
    }

private:
    static constexpr std::size_t olderBytes = std::size_t(4) << 20;
    void trim() {
        // From the newest back; the newest always stays.
        std::size_t first = documents_.size() - 1, kept = 1, older = 0;
        while (first > 0) {
            older += documents_[first - 1].html->size();
            if (older > olderBytes || kept == 12) break;
            ++kept;
            --first;
        }
        documents_.erase(documents_.begin(), documents_.begin() + std::ptrdiff_t(first));
    }

    mutable std::mutex mutex_;
    std::deque<PublishedDocument> documents_;
    quint64 counter_ = 0;
};

DocumentShelf& shelf() {
    static DocumentShelf instance;
    return instance;
}

bool isReaderPage(const QUrl& url) {
    return url.scheme() == QLatin1String(ReaderWebEngine::scheme) &&
           url.host() == QLatin1String(ReaderWebEngine::host);
}

std::shared_ptr<const std::string> publishedDocument(const QString& path) {
    const auto document = shelf().find(path);
    return document ? document->html : nullptr;
}

bool requestAllowed(const QUrl& url, const QUrl& page, int kind) {
    const auto request = kind == 0   ? ReaderWebEngine::Request::page
                         : kind == 1 ? ReaderWebEngine::Request::image
                                     : ReaderWebEngine::Request::other;
    return ReaderWebEngine::allows(url, page, request);
}

// The engine runs only in a process that prepared for it before its application was made: started
// anywhere else (a test program, say) it takes the process down.
bool prepared = false;

// The web engine module, loaded on first use and kept; nothing when it can't be loaded.
const ReaderWebModule* loadedWebModule() {
    if (!prepared) return nullptr;
    return AppModule::load<ReaderWebModule>("libcorvane_reader_web.so", "corvane_reader_web_module");
}

ReaderWebEngine* instance = nullptr;

}  // namespace

bool ReaderWebEngine::softwareGraphicsOnly(const QString& devices) {
    if (qEnvironmentVariableIntValue("LIBGL_ALWAYS_SOFTWARE") != 0) return true;
    // A graphics driver, Mesa's or the proprietary one, works through device nodes; with none the
    // process can see, Mesa's OpenGL is its software rasteriser (a virtual X server, a machine
    // without a GPU).
    const auto anyDevice = [](const QString& folder, const QStringList& names) {
        return !QDir(folder).entryList(names, QDir::System | QDir::Files).isEmpty();
    };
    return !anyDevice(devices + QStringLiteral("/dri"), {QStringLiteral("card*"), QStringLiteral("renderD*")}) &&
           !anyDevice(devices, {QStringLiteral("nvidia*")});
}

void ReaderWebEngine::prepareBeforeApplication() {
    // The engine draws through OpenGL into textures the windows' contexts share. The shared
    // context itself is made once the application exists (ReaderShareContext), so the module
    // loaded later finds the sharing it needs in place. Where the only OpenGL is Mesa's software
    // rasteriser, the windows are drawn by Qt Quick's own software renderer instead and the engine
    // composites its pages in software: the rasteriser and the compiler it runs its shaders
    // through hold about 100 MB for the app's whole run, to draw the same pixels on the same CPU.
    prepared = true;
    const bool software = softwareGraphicsOnly();
    QQuickWindow::setGraphicsApi(software ? QSGRendererInterface::Software : QSGRendererInterface::OpenGLRhi);
    // The engine still probes the X server's OpenGL as it starts, which alone loads the rasteriser;
    // without the platform's GLX it finds none and stays in software. A choice in the environment
    // stays. The software renderer draws on the main thread: its threaded loop (Qt 6.4) answers an
    // expose by sending the X server only what changed in the scene, so where a closed window
    // uncovers another on a desktop without a compositor, the closed one's pixels stay; and a window
    // destroyed while its render thread is awake can leave that thread asleep for good with the
    // window's destructor waiting on it, which hangs the quit.
    if (software && !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    // The renderer process serves message after message, so the pages it has left are collected
    // soon rather than when its heap has grown by a few of them (about 20 MB each for a
    // newsletter). The engine's second zygote, the unsandboxed one, only speeds up starting helper
    // processes that run without a sandbox (renderers fork from the sandboxed one), yet holds about
    // 50 MB for the app's whole run: such a helper is started directly instead. Switches given in the
    // environment come after and win.
    QByteArray switches("--js-flags=--optimize-for-size --no-unsandboxed-zygote");
    if (const auto given = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"); !given.isEmpty()) switches += ' ' + given;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", switches);
}

bool ReaderWebEngine::started() { return instance != nullptr; }

ReaderWebEngine& ReaderWebEngine::shared() {
    if (!instance) instance = new ReaderWebEngine(QCoreApplication::instance());
    return *instance;
}

ReaderWebEngine::ReaderWebEngine(QObject* parent) : QObject(parent) {
    // The engine keeps its pages out of the accessibility tree on Linux unless told before it
    // starts; only a running screen reader pays for building that tree in the renderer.
    if (DesktopAccessibility::screenReaderRunning()) {
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
        ReaderPageFocus::install();
    }
    if (const auto* module = loadedWebModule())
        profile_ = module->makeProfile(this, {.document = publishedDocument, .allows = requestAllowed});
}

QString ReaderWebEngine::print(const QString& pdfPath) {
    const auto* module = loadedWebModule();
    return module ? module->print(pdfPath) : QStringLiteral("Couldn't print.");
}

QUrl ReaderWebEngine::publish(std::string_view html, bool allowRemote, const std::string& id) {
    QUrl url;
    url.setScheme(QString::fromLatin1(scheme));
    url.setHost(QString::fromLatin1(host));
    if (auto path = shelf().take(id, allowRemote); !path.isEmpty()) {
        url.setPath(path);
        return url;
    }
    // The one copy the page takes: the engine reads the shelf's text as it stands.
    auto page = std::make_shared<const std::string>(allowRemote ? std::string(html) : InertImageSources::strip(html));
    url.setPath(shelf().put(std::move(page), allowRemote, id));
    return url;
}

bool ReaderWebEngine::allows(const QUrl& url, const QUrl& page, Request kind) {
    const auto requested = url.scheme().toLower();
    if (requested == QLatin1String("data")) return true;
    if (isReaderPage(url)) return kind == Request::page && shelf().find(url.path()).has_value();
    if (kind != Request::image || (requested != QLatin1String("http") && requested != QLatin1String("https")))
        return false;
    if (!isReaderPage(page)) return false;
    const auto document = shelf().find(page.path());
    return document && document->allowRemote;
}

QString ReaderWebEngine::focusRestScript() {
    if (!DesktopAccessibility::screenReaderRunning()) return {};
    return QStringLiteral(
        "(function () {"
        "  var rest = document.getElementById('corvane-focus-rest');"
        "  if (!rest) {"
        "    rest = document.createElement('div');"
        "    rest.id = 'corvane-focus-rest';"
        "    rest.tabIndex = -1;"
        "    rest.setAttribute('aria-hidden', 'true');"
        "    rest.style.cssText = 'position:absolute;width:0;height:0;overflow:hidden;outline:none';"
        "    (document.body || document.documentElement).prepend(rest);"
        "  }"
        "  if (document.activeElement !== rest) rest.kept = document.activeElement;"
        "  rest.focus({ preventScroll: true });"
        "})();");
}

QString ReaderWebEngine::focusBackScript() {
    if (!DesktopAccessibility::screenReaderRunning()) return {};
    return QStringLiteral(
        "(function () {"
        "  var rest = document.getElementById('corvane-focus-rest');"
        "  if (!rest) return;"
        "  var kept = rest.kept;"
        "  rest.kept = null;"
        "  if (kept && kept.isConnected && document.activeElement === rest) kept.focus({ preventScroll: true });"
        "})();");
}

}  // namespace corvane
