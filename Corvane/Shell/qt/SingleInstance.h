#pragma once
// One running app per user session: the first launch owns the name "app.tandrel.corvane" on
// the session bus and answers there; a later launch hands its links to that instance and ends.
// Without a session bus every launch runs on its own. The same object answers as
// org.freedesktop.Application (FreedesktopApplication), which the desktop calls when it starts the
// app through the bus. Calls that come before the app has set its handlers wait for them: the bus
// may deliver the call that started the app while the app is still starting.
#include <functional>
#include <vector>

#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace corvane {

class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.tandrel.corvane.Application")
public:
    static constexpr const char* serviceName = "app.tandrel.corvane";
    static constexpr const char* objectPath = "/app/tandrel/corvane";
    static constexpr const char* interfaceName = "app.tandrel.corvane.Application";

    enum class Role { primary, handedOver, standalone };

    struct Handlers {
        std::function<void(const QStringList& urls)> open;
        std::function<void()> activate;
        std::function<bool(const QString& activityType, const QVariantMap& userInfo)> continueActivity;
        // An action of the desktop entry or of a notice; `caller` is the bus name that asked.
        std::function<void(const QString& action, const QVariantList& parameter, const QString& caller)> activateAction;
    };

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the name. When another instance holds it, gives it `urls` (or asks it to come
    // forward when there are none) and returns handedOver.
    Role claim(const QStringList& urls);
    // Sets the handlers and runs the calls that waited for them, in order.
    void setHandlers(Handlers handlers);
    void activateAction(const QString& action, const QVariantList& parameter, const QString& caller);

public Q_SLOTS:
    Q_SCRIPTABLE void Open(const QStringList& urls);
    Q_SCRIPTABLE void Activate();
    Q_SCRIPTABLE bool ContinueActivity(const QString& activityType, const QVariantMap& userInfo);

private:
    // Runs `call` now, or once the handlers are set.
    void whenHandled(std::function<void(const Handlers&)> call);

    Handlers handlers_;
    bool handled_ = false;
    std::vector<std::function<void(const Handlers&)>> waiting_;
    bool registered_ = false;
};

}  // namespace corvane
