/*
 * Exposes the unread total, its spoken label and the account dots to QML, rebuilding all three
 * from the entry on every update.
 */
#include "qt/UnreadWidgetModel.h"

#include <QColor>

#include "core/SnapshotEntry.h"
#include "core/UnreadContent.h"

namespace corvane {

UnreadWidgetModel::UnreadWidgetModel(WidgetFamily family, QObject* parent)
    : WidgetListModel(family, UnreadContent::title, {"dotColor", "filled", "fillColor"}, parent) {}

void UnreadWidgetModel::update(const SnapshotEntry& entry, InkAppearance appearance, const WidgetWording& wording,
                               Date) {
    const UnreadContent content = UnreadContent::make(entry.snapshot, appearance, wording);
    countText_ = QString::fromStdString(content.count);
    // Content made for the notice has an empty label, so the notice's own text is spoken instead.
    accessibleLabel_ = content.showsNotice ? noticeText() : QString::fromStdString(content.accessibilityLabel);
    QVector<QVariantMap> rows;
    for (const auto& dot : content.dots) {
        const QColor color = QColor::fromRgba(dot.color);
        // An unfilled dot keeps its account colour in dotColor for the ring, while its fill turns
        // transparent.
        rows.push_back({{"dotColor", color}, {"filled", dot.filled}, {"fillColor", dot.filled ? color : QColor(Qt::transparent)}});
    }
    replace(content.showsNotice, content.link, std::move(rows));
}

}  // namespace corvane
