#pragma once
// The rows a keyboard palette shows, as a list model of slots, each keeping the entry it was last
// bound to. A new ranking finds each of its entries' slot, shown or hidden, and only moves it (its
// `rowTop` and `rank`), so a row whose entry comes back with a keystroke is neither rebound nor laid
// out again; an entry with no slot takes a hidden one, or a new one, and only then are its texts
// rebound. The slots for the rows in sight are settled with the ranking itself, the rest a few at a
// time just after, when slots are also put back in the ranking's order for whatever reads the
// list's children in turn (a screen reader). Every slot goes once there are no rows at all (the
// palette closed). Each of a row's texts is a role of its own, so a rebinding changes only the
// texts that differ, and the view reads plain texts rather than a map made into a script object on
// every read.
#include <cstdint>
#include <span>
#include <vector>

#include <QAbstractListModel>
#include <QHash>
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
    // How many rows the ranking has now.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The height of all the ranking's rows, placed one under the other.
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentHeightChanged)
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
        rankRole,           // the row's place in the ranking, -1 while hidden
        topRole,            // where the row starts, in the list's content
        headingHeightRole,  // the part of it its section's heading takes, 0 for none
        lineHeightRole,     // the part of it below the heading
    };
    // Slots for rows out of sight settled per turn, a turn just after each frame (or a while after,
    // when no frame comes), so the rows in sight paint first.
    static constexpr std::size_t slotsPerTurn = 8;
    // Out of sight, a row with no slot gets a new one rather than a hidden one until this many
    // stand, so the rows of the last few rankings keep theirs and a letter taken back shows them
    // again as they were.
    static constexpr std::size_t slotsKept = 96;

    explicit PaletteRowsModel(QObject* parent = nullptr);

    void setRows(std::vector<PaletteRow> rows);
    std::span<const PaletteRow> rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    qreal contentHeight() const { return tops_.empty() ? 0 : tops_.back(); }
    // The heights the view draws a row at: without and with a second line, and a section's heading
    // over a row (the first row's heading has less room above it).
    Q_INVOKABLE void setRowHeights(qreal plain, qreal withSubtitle, qreal heading, qreal firstHeading);
    // The part of the content the view shows; its rows are settled at once from now on.
    Q_INVOKABLE void setSight(qreal top, qreal height);
    // Where the row at `rank` starts and how tall it is, its heading included.
    Q_INVOKABLE qreal topOf(int rank) const;
    Q_INVOKABLE qreal heightOf(int rank) const;
    // The window showed a frame: the rows out of sight are bound just after it, not before.
    Q_INVOKABLE void frameShown();
    // Every slot settled and in order now, as the turns after a ranking would leave them.
    void settle();
    // Each row as a map: id, title, subtitle, spoken, shortcut, spokenShortcut, symbol, header.
    QVariantList rowMaps() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    void contentHeightChanged();

private:
    struct Slot {
        PaletteRow row;
        int rank = -1;  // what the view shows
        qreal top = 0;
        qreal heading = 0;
        qreal line = 0;
        int target = -1;       // the rank the ranking gives it, -1: none
        bool settled = false;  // the view shows the target
        std::uint64_t shownAt = 0;  // the ranking that last showed it, to give up the oldest first
    };
    qreal headingOf(int rank) const;
    qreal lineOf(int rank) const;
    void placeTops();
    // Every slot to be settled again: those in sight at once, the rest in the turns after.
    void unsettle();
    bool inSight(qreal top, qreal height) const;
    // Binds the row at `rank`, which has no slot: a hidden one, or a new one where `growing` and
    // fewer than `slotsKept` stand.
    void bind(std::size_t rank, bool growing);
    // Settles whatever the view shows or will show in sight.
    void settleInSight();
    // Settles up to `turn` rows past those in sight, and once every row is, hides the slots the
    // ranking has no row for and puts the slots in order; false while rows are left.
    bool settleSomeMore(std::size_t turn);
    // The slot shown at its target, telling the view what changed; false if nothing did.
    bool show(std::size_t slot);
    int freeSlot() const;
    void putInOrder();

    std::vector<PaletteRow> rows_;
    std::vector<qreal> tops_;  // where each row starts, then the end of the last
    std::vector<Slot> slots_;
    std::vector<int> slotOfRank_;  // -1 until the row has a slot
    QHash<QString, std::size_t> slotOfEntry_;
    std::size_t unsettled_ = 0;  // the first rank that may not be settled yet
    std::uint64_t ranking_ = 0;
    qreal plain_ = 0, withSubtitle_ = 0, heading_ = 0, firstHeading_ = 0;
    qreal sightTop_ = 0, sightHeight_ = 400;
    QTimer later_;
};

}  // namespace corvane
