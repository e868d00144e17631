#pragma once
// What the list's settings sections share: the store they are made with (the store's object from
// QML), announcing `changed()` when the store's groups they show change or when a list setting
// ("list…") is written in the defaults, by them or by the list's own menus.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <QObject>

#include "MailStore/core/MailStore.h"

namespace corvane {

class DefaultsDomain;

class ListSettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY changed)
public:
    ~ListSettingsModel() override;

    QObject* store() const { return storeObject_; }
    void setStore(QObject* store);
    void setMailStore(MailStore* store);

    // The three sections' models, for QML.
    static void registerTypes();

Q_SIGNALS:
    void changed();

protected:
    ListSettingsModel(std::vector<StoreGroup> groups, QObject* parent);
    MailStore* mailStore() const { return store_; }
    DefaultsDomain* defaults() const;

private:
    std::vector<StoreGroup> groups_;
    QObject* storeObject_ = nullptr;
    MailStore* store_ = nullptr;
    std::vector<std::pair<StoreGroup, std::size_t>> tokens_;
    // The defaults keep their observers for their whole life: a model gone finds this expired.
    std::shared_ptr<ListSettingsModel*> alive_;
    bool watchingDefaults_ = false;
};

}  // namespace corvane
