#pragma once
// The Inbox widget for QML: the header texts as properties, the message rows as rows ("rowId",
// "sender", "dateText", "subject", "hasSubject", "dotColor", "divider", "link",
// "accessibleLabel").
#include "qt/WidgetListModel.h"

namespace corvane {

class InboxWidgetModel : public WidgetListModel {
    Q_OBJECT
    Q_PROPERTY(QString unreadText READ unreadText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // True while the widget has accounts but no message to list.
    Q_PROPERTY(bool showsEmptyText READ showsEmptyText NOTIFY changed)
public:
    InboxWidgetModel(WidgetFamily family, QObject* parent);

    void update(const SnapshotEntry& entry, InkAppearance appearance, const WidgetWording& wording,
                Date drawingTime) override;
    QString unreadText() const { return unreadText_; }
    QString emptyText() const { return emptyText_; }
    bool showsEmptyText() const { return !emptyText_.isEmpty(); }

private:
    QString unreadText_;
    QString emptyText_;
};

}  // namespace corvane
