#pragma once
// The app's side of a D-Bus activatable desktop entry: org.freedesktop.Application on the single
// instance's object. A launcher starts the app through the bus and then asks it here to come
// forward (Activate), to open links (Open) or to run an action (ActivateAction): the entry's own
// actions, or a button of one of its notices that the desktop kept after the app had quit.
#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace corvane {

class SingleInstance;

class FreedesktopApplication : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit FreedesktopApplication(SingleInstance& instance);

public Q_SLOTS:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    // `message`: the call itself, for who made it.
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData,
                        const QDBusMessage& message);

private:
    SingleInstance& instance_;
};

}  // namespace corvane
