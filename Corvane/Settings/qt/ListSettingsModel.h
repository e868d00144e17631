#pragma once
// What the list's settings sections share: besides the store's groups they show, they announce
// `changed()` when a list setting ("list…") is written in the defaults, by them or by the list's
// own menus.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "Settings/qt/StoreSettingsModel.h"

namespace corvane {

class DefaultsDomain;

class ListSettingsModel : public StoreSettingsModel {
    Q_OBJECT
public:
    ~ListSettingsModel() override;

    // The three sections' models, for QML.
    static void registerTypes();

protected:
    ListSettingsModel(std::vector<StoreGroup> groups, QObject* parent);
    DefaultsDomain* defaults() const;
    void storeAttached(MailStore& store) override;

private:
    // The defaults keep their observers for their whole life: a model gone finds this expired.
    std::shared_ptr<ListSettingsModel*> alive_;
    bool watchingDefaults_ = false;
};

}  // namespace corvane
