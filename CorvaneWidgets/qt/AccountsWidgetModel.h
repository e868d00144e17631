#pragma once
// The Accounts widget for QML: one row per shown account ("accountId", "name", "countText",
// "ringColor", "countColor", "accessibleLabel").
#include "qt/WidgetListModel.h"
#include "MessageList/InkAppearance.h"
#include "Support/Date.h"

namespace corvane {

struct SnapshotEntry;
class WidgetWording;

class AccountsWidgetModel : public WidgetListModel {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    AccountsWidgetModel(WidgetFamily family, QObject* parent);

    void update(const SnapshotEntry& entry, InkAppearance appearance, const WidgetWording& wording, Date drawingTime);

    QString title() const;
};

}  // namespace corvane
