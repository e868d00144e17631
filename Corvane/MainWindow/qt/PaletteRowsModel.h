#pragma once
// The rows a keyboard palette shows, as a list model whose rows stay in place: a new ranking
// changes the rows that differ and adds or drops rows at the end, so the view keeps its row items
// and only rebinds them on a keystroke instead of building every row again. Each of a row's texts
// is a role of its own, so a keystroke rebinds only the texts that changed, and the view reads
// plain texts rather than a map made into a script object on every read. It never has fewer
// than `slotCount` rows: those past the ranking's are blank slots the view hides, so a keystroke
// that leaves fewer rows than fill the view, or brings them back, rebinds the view's row items
// rather than deleting and building them.
#include <cstddef>
#include <vector>

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>

namespace corvane {

struct PaletteRow {
    QString id;
    QString title;
    QString subtitle;
    QString spoken;  // its name for a screen reader
    QString shortcut;
    QString spokenShortcut;
    QString symbol;
    QString header;  // the section it opens, or empty
    friend bool operator==(const PaletteRow&, const PaletteRow&) = default;
};

class PaletteRowsModel : public QAbstractListModel {
    Q_OBJECT
    // The ranking's rows, without the blank slots.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // More rows than the palette's list shows at its tallest.
    static constexpr std::size_t slotCount = 16;

    enum Role {
        idRole = Qt::UserRole + 1,
        titleRole,
        subtitleRole,
        spokenRole,
        shortcutRole,
        spokenShortcutRole,
        symbolRole,
        headerRole,
    };
    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<PaletteRow> rows);
    int count() const { return int(count_); }
    // Each row as a map: id, title, subtitle, spoken, shortcut, spokenShortcut, symbol, header.
    QVariantList rowMaps() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    std::vector<PaletteRow> rows_;  // the ranking's, then blank slots up to slotCount
    std::size_t count_ = 0;
};

}  // namespace corvane
