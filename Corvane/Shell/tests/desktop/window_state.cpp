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
//   window_state attention READY SECONDS
//                                  listens as a window manager does for a window asking for the
//                                  person's attention (_NET_WM_STATE_DEMANDS_ATTENTION added),
//                                  creates the file READY once it listens, and prints the first
//                                  such window's id; exits 1 when none asks within SECONDS
//
// WINDOW is the X window id in decimal; the X server comes from DISPLAY. Exits 0 on success, 1
// when the window can't be read or changed, 2 on wrong use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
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

// The first window that asks for attention within `seconds`, or 0.
Window firstAskingForAttention(Display* display, const char* ready, int seconds) {
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom attention = XInternAtom(display, "_NET_WM_STATE_DEMANDS_ATTENTION", False);
    // A window's state requests go to the root window, for whoever manages the windows.
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask | SubstructureNotifyMask);
    XSync(display, False);
    std::ofstream{ready};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (true) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            const auto& message = event.xclient;
            if (event.type == ClientMessage && message.message_type == state && message.format == 32 &&
                message.data.l[0] == 1 &&
                (static_cast<Atom>(message.data.l[1]) == attention || static_cast<Atom>(message.data.l[2]) == attention))
                return message.window;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return 0;
        pollfd readable{ConnectionNumber(display), POLLIN, 0};
        ::poll(&readable, 1, static_cast<int>(left));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string verb = argc >= 3 ? argv[1] : "";
    if (verb == "attention" && argc == 4) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            std::cerr << "window_state: no X display\n";
            return 2;
        }
        const Window asking = firstAskingForAttention(display, argv[2], std::atoi(argv[3]));
        XCloseDisplay(display);
        if (asking == 0) return 1;
        std::cout << asking << "\n";
        return 0;
    }
    if (!((verb == "maximize" || verb == "query") && argc == 3) && !(verb == "restore" && argc == 7)) {
        std::cerr << "usage: window_state maximize|query WINDOW, window_state restore WINDOW X Y WIDTH HEIGHT, "
                     "window_state attention READY SECONDS\n";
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
