// Plays a window manager's maximise button for tests on an X server without one, and reads back
// what a window asked of it:
//
//   window_state maximize WINDOW   marks the window maximised (_NET_WM_STATE) and gives it the
//                                  whole screen, as a window manager does
//   window_state restore WINDOW X Y WIDTH HEIGHT
//                                  takes the maximised states away and gives the window that
//                                  frame back, as the button does a second time
//   window_state query WINDOW      prints "maximized" when the window's _NET_WM_STATE holds both
//                                  maximised states, else "normal"
//
// WINDOW is the X window id in decimal; the X server comes from DISPLAY. Exits 0 on success, 1
// when the window can't be read or changed, 2 on wrong use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int failedCall = 0;
int noteError(Display*, XErrorEvent*) {
    failedCall = 1;
    return 0;
}

bool maximized(Display* display, Window window, bool& answer) {
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom vertical = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom horizontal = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) !=
        Success)
        return false;
    bool seenVertical = false, seenHorizontal = false;
    if (data && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            seenVertical = seenVertical || atoms[i] == vertical;
            seenHorizontal = seenHorizontal || atoms[i] == horizontal;
        }
    }
    if (data) XFree(data);
    answer = seenVertical && seenHorizontal;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string verb = argc >= 3 ? argv[1] : "";
    if (!((verb == "maximize" || verb == "query") && argc == 3) && !(verb == "restore" && argc == 7)) {
        std::cerr << "usage: window_state maximize|query WINDOW, window_state restore WINDOW X Y WIDTH HEIGHT\n";
        return 2;
    }
    char* end = nullptr;
    const Window window = std::strtoul(argv[2], &end, 10);
    if (!end || *end != '\0' || window == 0) {
        std::cerr << "window_state: not a window id: " << argv[2] << "\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::cerr << "window_state: no X display\n";
        return 2;
    }
    XSetErrorHandler(noteError);
    int status = 0;
    if (verb == "maximize") {
        const Atom states[] = {XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                               XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states), 2);
        const int screen = DefaultScreen(display);
        XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
                          static_cast<unsigned>(DisplayHeight(display, screen)));
        XSync(display, False);
        status = failedCall;
    } else if (verb == "restore") {
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        nullptr, 0);
        XMoveResizeWindow(display, window, std::atoi(argv[3]), std::atoi(argv[4]),
                          static_cast<unsigned>(std::atoi(argv[5])), static_cast<unsigned>(std::atoi(argv[6])));
        XSync(display, False);
        status = failedCall;
    } else {
        bool answer = false;
        status = maximized(display, window, answer) && !failedCall ? 0 : 1;
        if (status == 0) std::cout << (answer ? "maximized" : "normal") << "\n";
    }
    XCloseDisplay(display);
    return status;
}
