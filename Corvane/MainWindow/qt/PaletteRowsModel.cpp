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

PaletteRowsModel::PaletteRowsModel(QObject* parent) : QAbstractListModel(parent) {
    later_.setSingleShot(true);
    later_.setInterval(16);
    connect(&later_, &QTimer::timeout, this, &PaletteRowsModel::syncSomeMore);
}

void PaletteRowsModel::setRows(std::vector<PaletteRow> rows) {
    const bool recounted = rows.size() != rows_.size();
    rows_ = std::move(rows);
    if (rows_.empty()) {
        later_.stop();
        stale_ = 0;
        if (!slots_.empty()) {
            beginRemoveRows({}, 0, int(slots_.size() - 1));
            slots_.clear();
            endRemoveRows();
        }
    } else {
        stale_ = 0;
        sync(0, slotsAtOnce);
        if (stale_ < std::max(slots_.size(), rows_.size())) later_.start();
    }
    if (recounted) Q_EMIT countChanged();
}

void PaletteRowsModel::reach(int slots) {
    if (slots > 0 && stale_ < std::size_t(slots)) sync(stale_, std::size_t(slots));
}

void PaletteRowsModel::settle() {
    later_.stop();
    sync(stale_, std::max(slots_.size(), rows_.size()));
}

void PaletteRowsModel::syncSomeMore() {
    sync(stale_, stale_ + slotsPerTurn);
    if (stale_ < std::max(slots_.size(), rows_.size())) later_.start();
}

void PaletteRowsModel::sync(std::size_t from, std::size_t to) {
    to = std::min(to, std::max(slots_.size(), rows_.size()));
    for (std::size_t i = from; i < std::min(to, slots_.size()); ++i) {
        auto& slot = slots_[i];
        const bool present = i < rows_.size();
        QList<int> changed;
        if (present) {
            for (const auto& [role, field] : kPaletteFields)
                if (slot.row.*field != rows_[i].*field) changed.append(role);
            // A hidden slot keeps its texts, so a row shown there again rebinds only what differs.
            if (!changed.isEmpty()) slot.row = rows_[i];
        }
        if (slot.present != present) {
            slot.present = present;
            changed.append(presentRole);
        }
        if (!changed.isEmpty()) Q_EMIT dataChanged(index(int(i)), index(int(i)), changed);
    }
    if (to > slots_.size()) {
        beginInsertRows({}, int(slots_.size()), int(to - 1));
        for (std::size_t i = slots_.size(); i < to; ++i) slots_.push_back({rows_[i], true});
        endInsertRows();
    }
    stale_ = std::max(stale_, to);
}

QVariantList PaletteRowsModel::rowMaps() const {
    QVariantList maps;
    for (const auto& row : rows())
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

int PaletteRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(slots_.size()); }

QVariant PaletteRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || std::size_t(index.row()) >= slots_.size()) return {};
    const auto& slot = slots_[std::size_t(index.row())];
    if (role == presentRole) return slot.present;
    for (const auto& [known, field] : kPaletteFields)
        if (known == role) return slot.row.*field;
    return {};
}

QHash<int, QByteArray> PaletteRowsModel::roleNames() const {
    // "id" names an object in a view, never a property: the row's own is "rowID" there.
    return {{idRole, "rowID"},      {titleRole, "title"},       {subtitleRole, "subtitle"},
            {spokenRole, "spoken"}, {shortcutRole, "shortcut"}, {spokenShortcutRole, "spokenShortcut"},
            {symbolRole, "symbol"}, {headerRole, "header"},     {presentRole, "present"}};
}

}  // namespace corvane
