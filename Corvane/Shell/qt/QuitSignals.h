#pragma once
// SIGTERM and SIGINT (logging out, a kill, Ctrl+C in a terminal) reach the Qt loop as a request to
// quit, so the app quits the way its menu does. One object per process.
#include <functional>

#include <QObject>

class QSocketNotifier;

namespace corvane {

class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
    ~QuitSignals() override;

private:
    std::function<void()> onQuit_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace corvane
