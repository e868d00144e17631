/*
 * Translates the accounts content into the row maps that QML reads. Each update builds the content
 * afresh for this model's size and hands the notice flag, link and rows to the base class
 * together.
 */
#include "qt/AccountsWidgetModel.h"

#include <QColor>

#include "core/AccountsContent.h"
#include "core/SnapshotEntry.h"

namespace corvane {

AccountsWidgetModel::AccountsWidgetModel(WidgetFamily family, QObject* parent)
    : WidgetListModel(family, AccountsContent::title,
                      {"accountId", "name", "countText", "ringColor", "countColor", "accessibleLabel"}, parent) {}

// The drawing time is left unnamed because nothing in these rows is worded by date.
void AccountsWidgetModel::update(const SnapshotEntry& entry, InkAppearance appearance, const WidgetWording& wording,
                                 Date) {
    const AccountsContent content = AccountsContent::make(entry.snapshot, family(), appearance, wording);
    QVector<QVariantMap> rows;
    for (const auto& row : content.rows) {
        rows.push_back({{"accountId", QString::fromStdString(row.id)},
                        {"name", QString::fromStdString(row.name)},
                        {"countText", QString::fromStdString(row.count)},
                        {"ringColor", QColor::fromRgba(row.ringColor)},
                        {"countColor", QColor::fromRgba(row.countColor)},
                        {"accessibleLabel", QString::fromStdString(row.accessibilityLabel)}});
    }
    replace(content.showsNotice, content.link, std::move(rows));
}

}  // namespace corvane
