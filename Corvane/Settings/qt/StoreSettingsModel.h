#pragma once
// What the settings models that show the store share: the store they are made with (the store's
// object from QML, or the store itself), announcing `changed()` when it is set and whenever the
// store groups they follow, or the profile book for those that show profiles, change.
#include <vector>

#include <QObject>
#include <QPointer>

#include "MailStore/core/MailStore.h"
#include "Settings/qt/SettingsStoreWatch.h"

namespace corvane {

class StoreSettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY changed)
public:
    QObject* store() const { return storeObject_; }
    void setStore(QObject* store);
    void setMailStore(MailStore* store);

Q_SIGNALS:
    void changed();

protected:
    StoreSettingsModel(std::vector<StoreGroup> groups, bool profiles, QObject* parent);
    MailStore* mailStore() const { return watch_.store(); }
    // A new store is followed: read what comes from it once, before `changed()` is announced.
    virtual void storeAttached(MailStore&) {}

private:
    QPointer<QObject> storeObject_;
    SettingsStoreWatch watch_;
};

}  // namespace corvane
