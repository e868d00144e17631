#pragma once
// Reads an area of a window on the screen over and over on its own X connection and keeps the
// moments its content changed, each with a hash of what was shown: what a person sees, watched
// from outside the program that draws it. The benchmarks that time something "until it is on
// screen" share it.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace corvane::bench {

class ScreenWatcher {
public:
    using Clock = std::chrono::steady_clock;
    // An area in the window's own coordinates.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // `display`: the X display's name (none: $DISPLAY); `area`: the part of the window read (none:
    // all of it); `rightStrip`: columns left out at the area's right edge, where a page's
    // scrollbar thumb settles last (the person reads the page, not the thumb).
    ScreenWatcher(unsigned long window, std::optional<std::string> display = std::nullopt,
                  std::optional<Area> area = std::nullopt, int rightStrip = 0) {
        display_ = XOpenDisplay(display ? display->c_str() : nullptr);
        if (!display_) fail("the bench needs an X server (xvfb-run)");
        Window child = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x_, &y_, &child);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        const Area read = area.value_or(Area{0, 0, attributes.width, attributes.height});
        x_ += read.x;
        y_ += read.y;
        // Read through shared memory: the X server copies the pixels without the socket, so the
        // watching takes little from the server the app draws through.
        if (!XShmQueryExtension(display_)) fail("the X server has no shared-memory images");
        const int screen = DefaultScreen(display_);
        image_ = XShmCreateImage(display_, DefaultVisual(display_, screen),
                                 unsigned(DefaultDepth(display_, screen)), ZPixmap, nullptr, &segment_,
                                 unsigned(read.width - rightStrip), unsigned(read.height));
        segment_.shmid = shmget(
            IPC_PRIVATE, std::size_t(image_->bytes_per_line) * std::size_t(image_->height), IPC_CREAT | 0600);
        segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        segment_.readOnly = False;
        XShmAttach(display_, &segment_);
        XSync(display_, False);
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        thread_ = std::thread([this] { run(); });
    }
    ~ScreenWatcher() {
        stop_ = true;
        thread_.join();
        XShmDetach(display_, &segment_);
        XDestroyImage(image_);
        shmdt(segment_.shmaddr);
        XCloseDisplay(display_);
    }
    ScreenWatcher(const ScreenWatcher&) = delete;
    ScreenWatcher& operator=(const ScreenWatcher&) = delete;

    // Forgets what was seen and starts noting changes from now on.
    void begin() {
        std::lock_guard lock(mutex_);
        changes_.clear();
        last_ = 0;
    }
    // The first moment the screen showed what it shows now.
    Clock::time_point settledSince() {
        std::vector<Change> seen;
        {
            std::lock_guard lock(mutex_);
            seen = changes_;
        }
        if (seen.empty()) fail("the screen was never read");
        const auto settled = seen.back().hash;
        for (const auto& change : seen)
            if (change.hash == settled) return change.at;
        return seen.back().at;
    }
    // The last change seen (begin's moment when there was none since).
    Clock::time_point lastChange() {
        std::lock_guard lock(mutex_);
        return changes_.empty() ? Clock::time_point{} : changes_.back().at;
    }

private:
    struct Change {
        Clock::time_point at;
        std::uint64_t hash = 0;
    };

    [[noreturn]] static void fail(const char* why) {
        std::fprintf(stderr, "%s\n", why);
        std::abort();
    }

    std::uint64_t grab() {
        if (!XShmGetImage(display_, DefaultRootWindow(display_), image_, x_, y_, AllPlanes)) return 0;
        std::uint64_t hash = 1469598103934665603ULL;
        const auto rowWords = std::size_t(image_->width * image_->bits_per_pixel / 64);
        for (int y = 0; y < image_->height; ++y) {
            const auto* row = image_->data + std::ptrdiff_t(y) * image_->bytes_per_line;
            for (std::size_t i = 0; i < rowWords; ++i) {
                std::uint64_t word = 0;
                std::memcpy(&word, row + i * 8, 8);
                hash = (hash ^ word) * 1099511628211ULL;
            }
        }
        return hash;
    }

    void run() {
        while (!stop_) {
            const auto hash = grab();
            // The frame was on screen by the end of the read that saw it.
            const auto at = Clock::now();
            {
                std::lock_guard lock(mutex_);
                if (hash != last_) changes_.push_back({at, hash});
                last_ = hash;
            }
            // A breath for the X server between reads; the figures are read to about 1.5 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    Display* display_ = nullptr;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    int x_ = 0, y_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::vector<Change> changes_;
    std::uint64_t last_ = 0;
};

}  // namespace corvane::bench
