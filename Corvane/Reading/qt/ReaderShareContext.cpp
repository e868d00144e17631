#include "Reading/qt/ReaderShareContext.h"

#include "Kit/qt/SoftGlassStyle.h"

#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

QT_BEGIN_NAMESPACE
// Qt's own hook for the context windows share (what Qt::AA_ShareOpenGLContexts makes, and what
// the web engine reads).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace corvane {

namespace {

std::unique_ptr<QOpenGLContext> shareContextMade;
std::thread shareContextMaker;
bool shareContextInstalled = false;

// At quit: a start that ended before its first window waits for the maker, and the context goes
// while the window system is still there.
void dropShareContext() {
    if (shareContextMaker.joinable()) shareContextMaker.join();
    if (qt_gl_global_share_context() == shareContextMade.get()) qt_gl_set_global_share_context(nullptr);
    shareContextMade.reset();
}

}  // namespace

void ReaderShareContext::start() {
    if (shareContextMaker.joinable() || shareContextInstalled || qt_gl_global_share_context()) return;
    auto* mainThread = QCoreApplication::instance()->thread();
    const bool softwareWindows = SoftGlassStyle::drawnInSoftware();
    qAddPostRoutine(dropShareContext);
    shareContextMaker = std::thread([mainThread, softwareWindows] {
        auto context = std::make_unique<QOpenGLContext>();
        context->setFormat(QSurfaceFormat::defaultFormat());
        // Kept even when the platform can't make it (offscreen), as the engine keeps the one it
        // makes itself: the engine stops the app when it finds no shared context at all. Windows
        // drawn in software share nothing and the engine composites in software, so the driver
        // isn't loaded for it.
        if (!softwareWindows) context->create();
        // Owned by the main thread from here, as a context made there would be.
        context->moveToThread(mainThread);
        shareContextMade = std::move(context);
    });
}

void ReaderShareContext::install() {
    if (shareContextInstalled) return;
    shareContextInstalled = true;
    if (shareContextMaker.joinable()) shareContextMaker.join();
    if (!shareContextMade || qt_gl_global_share_context()) return;
    // The scene graph's contexts and the web engine read it from here (Qt::AA_ShareOpenGLContexts
    // would have Qt make it during the application's construction, on the main thread).
    qt_gl_set_global_share_context(shareContextMade.get());
}

}  // namespace corvane
