#pragma once
// The Unread widget for QML: the total and its spoken label (the notice while there are no
// accounts) as properties, the account dots as rows ("dotColor", "filled", "fillColor": the dot's
// colour when filled, else transparent).
#include "qt/WidgetListModel.h"

namespace corvane {

class UnreadWidgetModel : public WidgetListModel {
    Q_OBJECT
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)
public:
    UnreadWidgetModel(WidgetFamily family, QObject* parent);

    void update(const SnapshotEntry& entry, InkAppearance appearance, const WidgetWording& wording,
                Date drawingTime) override;
    QString countText() const { return countText_; }
    QString accessibleLabel() const { return accessibleLabel_; }

private:
    QString countText_;
    QString accessibleLabel_;
};

}  // namespace corvane
