#pragma once
// The Accounts widget for QML: one row per shown account ("accountId", "name", "countText",
// "ringColor", "countColor", "accessibleLabel").
#include "qt/WidgetListModel.h"

namespace corvane {

class AccountsWidgetModel : public WidgetListModel {
    Q_OBJECT
public:
    AccountsWidgetModel(WidgetFamily family, QObject* parent);

    void update(const SnapshotEntry& entry, InkAppearance appearance, const WidgetWording& wording,
                Date drawingTime) override;
};

}  // namespace corvane
