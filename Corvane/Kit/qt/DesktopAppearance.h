#pragma once
// The desktop's light or dark preference, from the portal's Settings interface
// ("org.freedesktop.appearance" "color-scheme": 0 no preference, 1 dark, 2 light), kept current
// through its SettingChanged signal. Without a portal there is no preference.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

namespace corvane {

class DesktopAppearance : public QObject {
    Q_OBJECT
public:
    enum class Scheme { noPreference = 0, dark = 1, light = 2 };

    static constexpr const char* service = "org.freedesktop.portal.Desktop";
    static constexpr const char* path = "/org/freedesktop/portal/desktop";
    static constexpr const char* interface = "org.freedesktop.portal.Settings";
    static constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
    static constexpr const char* colorSchemeKey = "color-scheme";

    // Asks the portal on `bus` once (the answer arrives later) and follows its changes.
    explicit DesktopAppearance(QDBusConnection bus, QObject* parent = nullptr);

    Scheme scheme() const { return scheme_; }
    bool prefersDark() const { return scheme_ == Scheme::dark; }

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    // SettingChanged(namespace, key, value).
    void settingChanged(const QDBusMessage& message);

private:
    void take(const QVariant& value);

    QDBusConnection bus_;
    Scheme scheme_ = Scheme::noPreference;
};

}  // namespace corvane
