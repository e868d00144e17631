#pragma once
// The Writing pane's background-helper row: the switch that lets scheduled mail go out, snoozed
// mail come back and reminders arrive while the app is closed. Its state is the stored
// "backgroundHelperEnabled" preference together with the helper's autostart entry; turning it on
// writes the preference, then the entry, and starts the helper at once, since an autostart entry
// alone would first run at the next login.
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

namespace corvane {

class DefaultsDomain;
class LoginItemModel;

class BackgroundHelperRowModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool switchedOn READ on NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString note READ note CONSTANT)

public:
    struct Hooks {
        // Brings the entry in line with the preference (the launch does the same).
        std::function<void()> reconcile;
        // Starts the helper process now; false when it could not be started (logged, not shown).
        std::function<bool()> startHelper;
    };

    BackgroundHelperRowModel(std::shared_ptr<DefaultsDomain> defaults, LoginItemModel& item, Hooks hooks,
                             QObject* parent = nullptr);

    // On only while the preference is on and the entry starts at login.
    bool on() const;
    QString error() const;
    QString title() const;
    QString note() const;

    // The switch turned: the preference first, then the entry; a failed switch-on stores the
    // preference off again.
    Q_INVOKABLE void setOn(bool on);
    // The row came on screen: the entry's status is read again and brought in line.
    Q_INVOKABLE void shown();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<DefaultsDomain> defaults_;
    LoginItemModel& item_;
    Hooks hooks_;
};

}  // namespace corvane
