/*
 * A clock whose wall time can be pushed ahead from outside the app: a timer rereads the file, a
 * changed number becomes the offset that now() adds, and the onMove() callback is then run.
 */
#include "Shell/qt/TestClockFile.h"

#ifdef CORVANE_TEST_HOOKS

#include <QFile>

#include <atomic>
#include <chrono>

#include "Support/Clock.h"

namespace corvane {

struct TestClockFile::Ahead final : Clock {
    SystemClock system;
    std::atomic<long long> seconds{0};

    Date now() const override { return system.now() + std::chrono::seconds(seconds.load()); }
    // Sleep deadlines are monotonic, so moving the wall clock wakes no sleeper; onMove() is how
    // waiting code hears of it.
    TimePoint monotonicNow() const override { return system.monotonicNow(); }
    asio::awaitable<std::error_code> sleepUntil(TimePoint deadline) override {
        return system.sleepUntil(deadline);
    }
};

std::unique_ptr<TestClockFile> TestClockFile::fromEnvironment() {
    const QString path = qEnvironmentVariable("CORVANE_TEST_CLOCK_FILE");
    if (path.isEmpty()) return nullptr;
    return std::make_unique<TestClockFile>(path);
}

TestClockFile::TestClockFile(QString path) : path_(std::move(path)), clock_(std::make_shared<Ahead>()) {
    // Read before the first tick, so the clock starts with its offset; moved_ is still empty here.
    read();
    // Polled rather than watched: a test that replaces the file would end a watch.
    poll_.setInterval(100);
    QObject::connect(&poll_, &QTimer::timeout, [this] { read(); });
    poll_.start();
}

TestClockFile::~TestClockFile() = default;

std::shared_ptr<Clock> TestClockFile::clock() const { return clock_; }

void TestClockFile::read() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return;
    bool number = false;
    const long long seconds = file.readAll().trimmed().toLongLong(&number);
    // "3600" with a newline puts the clock an hour ahead; an empty file or other text that isn't a
    // whole number keeps the last offset.
    if (!number || seconds == clock_->seconds.load()) return;
    clock_->seconds.store(seconds);
    if (moved_) moved_();
}

}  // namespace corvane

#endif
