#pragma once
// The rows a keyboard palette shows, as a list model of slots that stay in place: a new ranking
// changes the slots that differ, and a shorter one leaves the slots past its end standing, not
// `present`, so the view keeps every row item it built while the palette shows and only rebinds
// the ones that change. Slots are added at the end as a ranking needs them and all go once there
// are no rows at all (the palette closed). The first few slots are brought up to date at once and
// as many more as the view finds in sight (`reach`); the rest a few at a time just after, so a
// keystroke's frame holds only what it shows. Each of a row's texts is a role of its own, so a
// keystroke rebinds only the texts that changed, and the view reads plain texts rather than a map
// made into a script object on every read.
#include <span>
#include <vector>

#include <QAbstractListModel>
#include <QString>
#include <QTimer>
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
    // How many rows the ranking has now (the slots past them stand hidden).
    Q_PROPERTY(int count READ count NOTIFY countChanged)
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
        presentRole,
    };
    // Slots brought up to date with the ranking itself: as many as the list shows of its shortest
    // rows; the view reaches further where it shows more.
    static constexpr std::size_t slotsAtOnce = 14;
    // Slots past those in sight brought up to date per turn, a frame apart so the shown rows paint
    // first.
    static constexpr std::size_t slotsPerTurn = 6;

    explicit PaletteRowsModel(QObject* parent = nullptr);

    void setRows(std::vector<PaletteRow> rows);
    std::span<const PaletteRow> rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    // The first `slots` slots up to date now: those the view finds in sight.
    Q_INVOKABLE void reach(int slots);
    // Every slot up to date now, as the turns after a ranking would leave them.
    void settle();
    // Each row as a map: id, title, subtitle, spoken, shortcut, spokenShortcut, symbol, header.
    QVariantList rowMaps() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Slot {
        PaletteRow row;
        bool present = false;
    };
    // Brings the slots [from, to) up to what the ranking says, adding slots it needs.
    void sync(std::size_t from, std::size_t to);
    void syncSomeMore();

    std::vector<PaletteRow> rows_;
    // What the view was told: the rows, then slots past them kept with what they last showed.
    std::vector<Slot> slots_;
    // The first slot not yet brought up to date.
    std::size_t stale_ = 0;
    QTimer later_;
};

}  // namespace corvane
