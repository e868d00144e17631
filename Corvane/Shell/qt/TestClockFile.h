#pragma once
// Test builds only: a window test may move the app's wall clock forward, so that it sees a
// scheduled message go out at its time without waiting that time out. The clock runs as the
// system's, ahead by the whole number of seconds in the file that CORVANE_TEST_CLOCK_FILE names,
// read again whenever the file changes; monotonic time is left alone.
#ifdef CORVANE_TEST_HOOKS

#include <QTimer>

#include <functional>
#include <memory>

namespace corvane {

class Clock;

class TestClockFile {
public:
    // None unless the variable names a file.
    static std::unique_ptr<TestClockFile> fromEnvironment();

    std::shared_ptr<Clock> clock() const;
    // Runs on the main thread after each move of the clock.
    void onMove(std::function<void()> moved) { moved_ = std::move(moved); }

    explicit TestClockFile(QString path);
    ~TestClockFile();

private:
    struct Ahead;
    void read();

    QString path_;
    std::shared_ptr<Ahead> clock_;
    QTimer poll_;
    std::function<void()> moved_;
};

}  // namespace corvane

#endif
