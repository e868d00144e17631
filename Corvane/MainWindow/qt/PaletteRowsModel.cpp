#include "MainWindow/qt/PaletteRowsModel.h"

#include <QVariantMap>

#include <algorithm>
#include <array>
#include <utility>

namespace corvane {

namespace {

// Each role with its field.
constexpr std::array<std::pair<int, QString PaletteRow::*>, 8> kPaletteFields{{
    {PaletteRowsModel::idRole, &PaletteRow::id},
    {PaletteRowsModel::titleRole, &PaletteRow::title},
    {PaletteRowsModel::subtitleRole, &PaletteRow::subtitle},
    {PaletteRowsModel::spokenRole, &PaletteRow::spoken},
    {PaletteRowsModel::shortcutRole, &PaletteRow::shortcut},
    {PaletteRowsModel::spokenShortcutRole, &PaletteRow::spokenShortcut},
    {PaletteRowsModel::symbolRole, &PaletteRow::symbol},
    {PaletteRowsModel::headerRole, &PaletteRow::header},
}};

}  // namespace

void PaletteRowsModel::setRows(std::vector<PaletteRow> rows) {
    const auto before = rows_.size();
    const auto after = rows.size();
    if (after < before) {
        beginRemoveRows({}, int(after), int(before - 1));
        rows_.erase(rows_.begin() + std::ptrdiff_t(after), rows_.end());
        endRemoveRows();
    }
    for (std::size_t i = 0; i < std::min(before, after); ++i) {
        QList<int> changed;
        for (const auto& [role, field] : kPaletteFields)
            if (rows_[i].*field != rows[i].*field) changed.append(role);
        if (changed.isEmpty()) continue;
        rows_[i] = std::move(rows[i]);
        Q_EMIT dataChanged(index(int(i)), index(int(i)), changed);
    }
    if (after > before) {
        beginInsertRows({}, int(before), int(after - 1));
        for (std::size_t i = before; i < after; ++i) rows_.push_back(std::move(rows[i]));
        endInsertRows();
    }
}

QVariantList PaletteRowsModel::rowMaps() const {
    QVariantList maps;
    for (const auto& row : rows_)
        maps.append(QVariantMap{{QStringLiteral("id"), row.id},
                                {QStringLiteral("title"), row.title},
                                {QStringLiteral("subtitle"), row.subtitle},
                                {QStringLiteral("spoken"), row.spoken},
                                {QStringLiteral("shortcut"), row.shortcut},
                                {QStringLiteral("spokenShortcut"), row.spokenShortcut},
                                {QStringLiteral("symbol"), row.symbol},
                                {QStringLiteral("header"), row.header}});
    return maps;
}

int PaletteRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant PaletteRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || std::size_t(index.row()) >= rows_.size()) return {};
    for (const auto& [known, field] : kPaletteFields)
        if (known == role) return rows_[std::size_t(index.row())].*field;
    return {};
}

QHash<int, QByteArray> PaletteRowsModel::roleNames() const {
    // "id" names an object in a view, never a property: the row's own is "rowID" there.
    return {{idRole, "rowID"},      {titleRole, "title"},       {subtitleRole, "subtitle"},
            {spokenRole, "spoken"}, {shortcutRole, "shortcut"}, {spokenShortcutRole, "spokenShortcut"},
            {symbolRole, "symbol"}, {headerRole, "header"}};
}

}  // namespace corvane
