/*
 * Carries the inbox content over to QML: header texts go into members behind the properties,
 * messages into row maps passed to the base class. Each update replaces both from one freshly made
 * content, so they describe the same snapshot.
 */
#include "qt/InboxWidgetModel.h"

#include <QColor>

#include "core/InboxContent.h"
#include "core/SnapshotEntry.h"

namespace corvane {

InboxWidgetModel::InboxWidgetModel(WidgetFamily family, QObject* parent)
    : WidgetListModel(family, InboxContent::title,
                      {"rowId", "sender", "dateText", "subject", "hasSubject", "dotColor", "divider", "link",
                       "accessibleLabel"},
                      parent) {}

void InboxWidgetModel::update(const SnapshotEntry& entry, InkAppearance appearance, const WidgetWording& wording,
                              Date drawingTime) {
    const InboxContent content = InboxContent::make(entry, family(), appearance, wording, drawingTime);
    // Both texts are stored before replace(), so they are current by the time the rows change.
    // With the notice showing, both are empty, which clears earlier texts and makes
    // showsEmptyText() false.
    unreadText_ = QString::fromStdString(content.unreadText);
    emptyText_ = QString::fromStdString(content.emptyText);
    QVector<QVariantMap> rows;
    for (const auto& row : content.rows) {
        rows.push_back({{"rowId", QString::fromStdString(row.id)},
                        {"sender", QString::fromStdString(row.sender)},
                        {"dateText", QString::fromStdString(row.date)},
                        {"subject", QString::fromStdString(row.subject.value_or(std::string()))},
                        {"hasSubject", row.subject.has_value()},
                        {"dotColor", QColor::fromRgba(row.dotColor)},
                        {"divider", row.divider},
                        {"link", QString::fromStdString(row.link)},
                        {"accessibleLabel", QString::fromStdString(row.accessibilityLabel)}});
    }
    replace(content.showsNotice, content.link, std::move(rows));
}

}  // namespace corvane
