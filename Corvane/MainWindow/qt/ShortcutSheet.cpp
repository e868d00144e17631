/*
 * Lays out the keymap's cheat sheet for QML as one or two columns of sections, and passes keymap
 * changes on as changed(). columns() converts each section and counts its rows, and split()
 * decides from those counts where the second column begins.
 */
#include "MainWindow/qt/ShortcutSheet.h"

#include <algorithm>
#include <numeric>

#include <QStringList>

#include "MainWindow/qt/KeymapStore.h"
#include "Surfaces/CheatSheet.h"

namespace corvane {

ShortcutSheet::ShortcutSheet(KeymapStore& keymaps, QObject* parent) : QObject(parent), keymaps_(keymaps) {
    connect(&keymaps_, &KeymapStore::changed, this, &ShortcutSheet::changed);
}

QString ShortcutSheet::presetLabel() const { return keymaps_.presetName() + QStringLiteral(" keys"); }

QString ShortcutSheet::groupTitle(ShortcutGroup group) {
    if (group == ShortcutGroup::list) return QStringLiteral("List");
    return group == ShortcutGroup::reader ? QStringLiteral("Reader") : QStringLiteral("Compose");
}

std::size_t ShortcutSheet::split(const std::vector<std::size_t>& rowCounts) {
    // Zero is the sign for a single column, so with fewer than two sections nothing is split.
    if (rowCounts.size() < 2) return 0;
    std::vector<std::size_t> weights;
    for (const auto rows : rowCounts) weights.push_back(rows + 2);
    const auto total = std::accumulate(weights.begin(), weights.end(), std::size_t{0});
    // bestCost starts above any possible cost, so the first split is always taken. Row counts 10,
    // 4, 3 weigh 12, 6, 5, in total 23: splitting after one section costs max(12, 11) = 12, after
    // two max(18, 5) = 18, so the result is 1.
    std::size_t best = 1, bestCost = total + 1, left = 0;
    for (std::size_t s = 1; s < weights.size(); ++s) {
        left += weights[s - 1];
        const auto cost = std::max(left, total - left);
        if (cost < bestCost) {
            best = s;
            bestCost = cost;
        }
    }
    return best;
}

QVariantList ShortcutSheet::columns() const {
    const auto sections = CheatSheet::sections(keymaps_.keymap());
    std::vector<std::size_t> counts;
    QVariantList built;
    for (const auto& section : sections) {
        counts.push_back(section.rows.size());
        QVariantList rows;
        for (const auto& row : section.rows) {
            QStringList keys;
            for (const auto& key : row.keys) keys << QString::fromStdString(key);
            rows.append(QVariantMap{{"title", QString::fromStdString(row.title)},
                                    {"symbol", QString::fromStdString(row.symbol)},
                                    {"keys", keys},
                                    {"menu", QString::fromStdString(row.menu.value_or(""))},
                                    {"spoken", QString::fromStdString(row.spoken)}});
        }
        built.append(QVariantMap{{"title", groupTitle(section.group)}, {"rows", rows}});
    }
    // counts and built were filled in the same loop, so a place in one is the same place in the
    // other.
    const auto at = split(counts);
    if (at == 0) return {QVariant(built)};
    return {QVariant(built.mid(0, qsizetype(at))), QVariant(built.mid(qsizetype(at)))};
}

}  // namespace corvane
