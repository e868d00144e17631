#include "Shell/qt/LostDisplay.h"

#include <dlfcn.h>

#include <atomic>
#include <string>
#include <string_view>
#include <utility>

#include <QGuiApplication>

#include "Platform/Logger.h"

// Last, and this file compiles on its own (Shell/CMakeLists.txt): Xlib's macros (None, Bool,
// Status) would rewrite the Qt code after them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

namespace corvane {

namespace {

// The watcher the quit is asked of; once one was made, the event handling is told the connection
// holds for the rest of the run, a lost display during the quit itself included.
std::atomic<LostDisplay*> lostDisplayWatcher{nullptr};
std::atomic<bool> lostDisplayWatched{false};
std::atomic<bool> lostDisplayNoticed{false};
// The X11 plugin's connection, which its Xlib display shares.
std::atomic<xcb_connection_t*> lostDisplayConnection{nullptr};

// The library's own function of that name, which the program's definitions below stand in for
// (the library is loaded by then: the plugin links it).
template <class Function>
Function libraryFunction(const char* library, const char* name) {
    void* found = ::dlsym(RTLD_NEXT, name);
    if (!found)
        if (void* loaded = ::dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) found = ::dlsym(loaded, name);
    return reinterpret_cast<Function>(found);
}

int libraryConnectionError(xcb_connection_t* connection) {
    static const auto library = libraryFunction<int (*)(xcb_connection_t*)>("libxcb.so.1", "xcb_connection_has_error");
    return library ? library(connection) : XCB_CONN_ERROR;
}

// The X11 plugin's event handling, which ends the process on a broken connection; every other
// asker (the plugin's start, its waits for an answer from the server, libxcb itself) hears the
// truth, so that none of them waits on a server that is gone.
bool askedByXcbEventHandling(const void* caller) {
    Dl_info info{};
    return ::dladdr(caller, &info) != 0 && info.dli_sname != nullptr &&
           std::string_view(info.dli_sname).find("QXcbConnection16processXcbEvents") != std::string_view::npos;
}

// Asks for the quit, once, from whichever thread noticed.
void noticeLostDisplay(const std::string& how) {
    if (lostDisplayNoticed.exchange(true)) return;
    Logger("app").error("the display's connection broke (" + how + "); quitting");
    if (LostDisplay* watcher = lostDisplayWatcher) LostDisplay::quitFor(watcher);
}

// Whether an Xlib call of the plugin's (a window's title, a cursor) is to be left out: once the
// connection broke, Xlib would find it so and end the process, or with its handler made to
// return, fail that call's request and crash on it.
bool xlibCallLeftOut() {
    if (!lostDisplayWatched) return false;
    xcb_connection_t* connection = lostDisplayConnection;
    if (!connection || libraryConnectionError(connection) == 0) return false;
    noticeLostDisplay("seen by an Xlib call");
    return true;
}

}  // namespace

LostDisplay::LostDisplay(std::function<void()> quit, QObject* parent) : QObject(parent), quit_(std::move(quit)) {
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        lostDisplayConnection = x11->connection();
    lostDisplayWatcher = this;
    lostDisplayWatched = true;
}

LostDisplay::~LostDisplay() {
    LostDisplay* self = this;
    lostDisplayWatcher.compare_exchange_strong(self, nullptr);
}

void LostDisplay::quitFor(LostDisplay* watcher) {
    QMetaObject::invokeMethod(watcher, [watcher] { watcher->quit_(); }, Qt::QueuedConnection);
}

int LostDisplay::answer(int error, const void* caller) {
    if (error == 0 || !lostDisplayWatched || !askedByXcbEventHandling(caller)) return error;
    noticeLostDisplay("xcb error " + std::to_string(error));
    return 0;
}

}  // namespace corvane

// These take the libraries' places in the program (exported from it: Corvane/CMakeLists.txt), so
// that the X11 plugin's calls come here first: its question whether the connection broke, and the
// only Xlib calls it makes on a running display.
extern "C" int xcb_connection_has_error(xcb_connection_t* connection) {
    return corvane::LostDisplay::answer(corvane::libraryConnectionError(connection), __builtin_return_address(0));
}

extern "C" void XSetWMName(Display* display, Window window, XTextProperty* name) {
    static const auto library = corvane::libraryFunction<void (*)(Display*, Window, XTextProperty*)>("libX11.so.6", "XSetWMName");
    if (library && !corvane::xlibCallLeftOut()) library(display, window, name);
}

extern "C" Cursor XCreateFontCursor(Display* display, unsigned int shape) {
    static const auto library = corvane::libraryFunction<Cursor (*)(Display*, unsigned int)>("libX11.so.6", "XCreateFontCursor");
    return library && !corvane::xlibCallLeftOut() ? library(display, shape) : Cursor{0};
}

extern "C" int XFlush(Display* display) {
    static const auto library = corvane::libraryFunction<int (*)(Display*)>("libX11.so.6", "XFlush");
    return library && !corvane::xlibCallLeftOut() ? library(display) : 0;
}
