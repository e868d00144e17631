#pragma once
// Whether the app can read the desktop's address book: Evolution Data Server's address book
// service on the session bus, running or startable. The desktop asks no permission for it, so
// the settings only say "Allowed" or "Not available"; the bus is asked once, without blocking.
#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace corvane {

class ContactsAccess : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString stateText READ stateText NOTIFY changed)
public:
    explicit ContactsAccess(QDBusConnection bus, QObject* parent = nullptr);

    bool available() const { return available_; }
    QString stateText() const;

Q_SIGNALS:
    void changed();

private:
    void ask(const QString& method);

    QDBusConnection bus_;
    bool available_ = false;
};

}  // namespace corvane
