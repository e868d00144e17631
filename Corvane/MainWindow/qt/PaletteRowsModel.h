#pragma once
// The rows a keyboard palette shows, as a list model whose rows stay in place: a new ranking
// changes the rows that differ and adds or drops rows at the end, so the view keeps its row items
// and only rebinds them on a keystroke instead of building every row again. Each of a row's texts
// is a role of its own, so a keystroke rebinds only the texts that changed, and the view reads
// plain texts rather than a map made into a script object on every read.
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
public:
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
    const std::vector<PaletteRow>& rows() const { return rows_; }
    // Each row as a map: id, title, subtitle, spoken, shortcut, spokenShortcut, symbol, header.
    QVariantList rowMaps() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<PaletteRow> rows_;
};

}  // namespace corvane
