#pragma once
// One running app per user session: the first launch owns the name "app.tandrel.corvane" on
// the session bus and answers there; a later launch hands its links to that instance and ends.
// Without a session bus every launch runs on its own.
#include <functional>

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
    };

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the name. When another instance holds it, gives it `urls` (or asks it to come
    // forward when there are none) and returns handedOver.
    Role claim(const QStringList& urls);
    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

public Q_SLOTS:
    Q_SCRIPTABLE void Open(const QStringList& urls);
    Q_SCRIPTABLE void Activate();
    Q_SCRIPTABLE bool ContinueActivity(const QString& activityType, const QVariantMap& userInfo);

private:
    Handlers handlers_;
    bool registered_ = false;
};

}  // namespace corvane
