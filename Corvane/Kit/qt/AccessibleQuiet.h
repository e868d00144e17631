#pragma once
// Waits for the app's stream of accessibility updates to go quiet, for what is told to a screen
// reader after an action (an Announcer's text): a screen reader flooded with changes drops a
// notification among them, and one still behind prunes it as the next focus change comes, so it
// shows only once the action's own changes have been sent, as the last of them. `quiet` comes
// `soonest` ms after start(), or later while updates keep coming, once none has come for
// `quietFor` ms; `latest` ms after start() at the latest. Without a screen reader Qt sends no
// updates, and it comes at `soonest`. The frames of a motion (an item's place) don't count: a
// screen reader doesn't hear them.
#include <QObject>
#include <QTimer>

#include "Kit/core/QuietWait.h"

namespace corvane {

class AccessibleQuiet : public QObject {
    Q_OBJECT
    Q_PROPERTY(int soonest READ soonest WRITE setSoonest NOTIFY timingChanged)
    Q_PROPERTY(int quietFor READ quietFor WRITE setQuietFor NOTIFY timingChanged)
    Q_PROPERTY(int latest READ latest WRITE setLatest NOTIFY timingChanged)
public:
    explicit AccessibleQuiet(QObject* parent = nullptr);

    int soonest() const { return int(wait_.soonest.count()); }
    void setSoonest(int ms);
    int quietFor() const { return int(wait_.quietFor.count()); }
    void setQuietFor(int ms);
    int latest() const { return int(wait_.latest.count()); }
    void setLatest(int ms);

    // A wait begun afresh from now; stop() ends it unsaid.
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

    static void registerType();

Q_SIGNALS:
    void timingChanged();
    void quiet();

private:
    void check();

    QuietWait wait_;
    QuietWait::Clock::time_point begun_;
    QTimer timer_;
};

}  // namespace corvane
