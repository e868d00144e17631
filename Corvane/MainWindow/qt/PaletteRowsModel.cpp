/*
 * Keeps two numberings apart: a rank is a place in the ranking (rows_, tops_), a slot is a row of
 * the Qt model (slots_). slotOfRank_ and slotOfEntry_ lead from a rank or an entry's id to its
 * slot. setRows() gives slots their target ranks, then unsettle() settles those in sight and
 * starts the timer, whose turns run settleSomeMore() for the rest and end in putInOrder(). bind()
 * finds a slot for a rank that has none, and show() brings an existing slot to its target and
 * tells the view.
 */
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
    // A turn waits for the frame that shows the rows in sight; this only when no frame comes.
    later_.setInterval(100);
    connect(&later_, &QTimer::timeout, this, [this] {
        // The timer fires once, so each turn that leaves rows over has to arm the next.
        if (!settleSomeMore(slotsPerTurn)) later_.start();
    });
}

void PaletteRowsModel::setRows(std::vector<PaletteRow> rows) {
    // Count and height are taken before the rows are replaced, so the signals at the end go out
    // only for a real change.
    const bool recounted = rows.size() != rows_.size();
    const qreal height = contentHeight();
    rows_ = std::move(rows);
    // Raised before anything is settled, so slots shown from here on carry the new ranking's
    // number.
    ++ranking_;
    placeTops();
    slotOfRank_.assign(rows_.size(), -1);
    unsettled_ = 0;
    if (rows_.empty()) {
        later_.stop();
        // With no slots the last index would be -1, which is no valid range to remove.
        if (!slots_.empty()) {
            beginRemoveRows({}, 0, int(slots_.size() - 1));
            slots_.clear();
            endRemoveRows();
        }
        slotOfEntry_.clear();
    } else {
        // Each entry that has a slot keeps it; the other slots are free, keeping their texts.
        for (auto& slot : slots_) slot.target = -1;
        for (std::size_t rank = 0; rank < rows_.size(); ++rank) {
            const auto found = slotOfEntry_.constFind(rows_[rank].id);
            // An id that occurs twice gets the known slot for its first rank only; the later rank
            // stays at -1 and is bound separately. With slots a, b, c and a new ranking c, a, the
            // targets become a=1, b=-1, c=0.
            if (found == slotOfEntry_.cend() || slots_[*found].target >= 0) continue;
            slots_[*found].target = int(rank);
            slotOfRank_[rank] = int(*found);
        }
        unsettle();
    }
    if (recounted) Q_EMIT countChanged();
    if (height != contentHeight()) Q_EMIT contentHeightChanged();
}

void PaletteRowsModel::unsettle() {
    for (auto& slot : slots_) slot.settled = false;
    unsettled_ = 0;
    settleInSight();
    // Starting a running timer begins its wait again, so rankings in quick succession put off the
    // work out of sight.
    later_.start();
}

qreal PaletteRowsModel::headingOf(int rank) const {
    if (rank < 0 || std::size_t(rank) >= rows_.size() || rows_[std::size_t(rank)].header.isEmpty()) return 0;
    return rank == 0 ? firstHeading_ : heading_;
}

qreal PaletteRowsModel::lineOf(int rank) const {
    if (rank < 0 || std::size_t(rank) >= rows_.size()) return 0;
    return rows_[std::size_t(rank)].subtitle.isEmpty() ? plain_ : withSubtitle_;
}

qreal PaletteRowsModel::heightOf(int rank) const { return headingOf(rank) + lineOf(rank); }

qreal PaletteRowsModel::topOf(int rank) const {
    return rank >= 0 && std::size_t(rank) < rows_.size() ? tops_[std::size_t(rank)] : 0;
}

void PaletteRowsModel::placeTops() {
    // One entry more than there are rows: the last is the content's height. With heights 30 plain,
    // 44 with subtitle and 20 for the first heading, a headed plain row and then a row with a
    // subtitle give 0, 50, 94.
    tops_.assign(rows_.size() + 1, 0);
    for (std::size_t rank = 0; rank < rows_.size(); ++rank) tops_[rank + 1] = tops_[rank] + heightOf(int(rank));
}

bool PaletteRowsModel::inSight(qreal top, qreal height) const {
    // A row that only touches an edge is out of sight: with the sight at 0 to 400, a row starting
    // at 400 doesn't count.
    return top < sightTop_ + sightHeight_ && top + height > sightTop_;
}

void PaletteRowsModel::setRowHeights(qreal plain, qreal withSubtitle, qreal heading, qreal firstHeading) {
    if (plain == plain_ && withSubtitle == withSubtitle_ && heading == heading_ && firstHeading == firstHeading_) return;
    const qreal height = contentHeight();
    plain_ = plain;
    withSubtitle_ = withSubtitle;
    heading_ = heading;
    firstHeading_ = firstHeading;
    placeTops();
    // The slots hold their own copies of top and heights, so all of them have to be shown again.
    if (!rows_.empty()) unsettle();
    if (height != contentHeight()) Q_EMIT contentHeightChanged();
}

void PaletteRowsModel::setSight(qreal top, qreal height) {
    sightTop_ = top;
    sightHeight_ = height;
    settleInSight();
}

void PaletteRowsModel::settleInSight() {
    if (rows_.empty()) return;
    // What the view shows in sight that the ranking moves or drops...
    for (std::size_t slot = 0; slot < slots_.size(); ++slot)
        if (!slots_[slot].settled && slots_[slot].rank >= 0 && inSight(slots_[slot].top, slots_[slot].heading + slots_[slot].line))
            show(slot);
    // ...and the ranking's rows from the one the sight's top falls in to the one its bottom edge
    // falls in.
    const auto first = std::upper_bound(tops_.begin(), tops_.end() - 1, sightTop_);
    // The last entry of tops_ is an end, not a row, so both searches stop before it. With tops 0,
    // 50, 94, 138 and the sight from 60 to 100, first is index 2 and last is 3; stepping back one
    // from first gives ranks 1 and 2. The clamp to 0 covers a sight that starts above the content.
    const auto last = std::lower_bound(first, tops_.end() - 1, sightTop_ + sightHeight_);
    for (auto rank = std::size_t(std::max<std::ptrdiff_t>(0, first - tops_.begin() - 1)); rank < std::size_t(last - tops_.begin());
         ++rank) {
        if (slotOfRank_[rank] < 0)
            bind(rank, false);
        else if (!slots_[std::size_t(slotOfRank_[rank])].settled)
            show(std::size_t(slotOfRank_[rank]));
    }
}

bool PaletteRowsModel::settleSomeMore(std::size_t turn) {
    std::size_t done = 0;
    // Only rows that cost the view something count towards the turn. With 30 rows, 12 of them
    // settled in sight and the others without slots, a turn of 8 passes over ranks 0 to 11, binds
    // 12 to 19 and leaves unsettled_ at 20.
    for (; unsettled_ < rows_.size() && done < turn; ++unsettled_) {
        if (slotOfRank_[unsettled_] < 0) {
            bind(unsettled_, true);
            ++done;
        } else if (!slots_[std::size_t(slotOfRank_[unsettled_])].settled && show(std::size_t(slotOfRank_[unsettled_]))) {
            ++done;
        }
    }
    if (unsettled_ < rows_.size()) return false;
    // What is still unsettled now has no target, so show() hides it. Done last, because bind() may
    // have reused some of these slots in the meantime.
    for (std::size_t slot = 0; slot < slots_.size(); ++slot)
        if (!slots_[slot].settled) show(slot);
    putInOrder();
    return true;
}

void PaletteRowsModel::frameShown() {
    // With no turn waiting there is nothing to bring forward, and a turn due within a millisecond
    // is left alone rather than started again.
    if (later_.isActive() && later_.remainingTime() > 1) later_.start(1);
}

void PaletteRowsModel::settle() {
    later_.stop();
    // Each rank counts at most once, so a turn as long as the ranking covers all of it.
    settleSomeMore(rows_.size());
}

int PaletteRowsModel::freeSlot() const {
    int oldest = -1;
    for (std::size_t slot = 0; slot < slots_.size(); ++slot)
        if (slots_[slot].target < 0 && (oldest < 0 || slots_[slot].shownAt < slots_[std::size_t(oldest)].shownAt))
            oldest = int(slot);
    return oldest;
}

void PaletteRowsModel::bind(std::size_t rank, bool growing) {
    // Out of sight the slots grow to keep the rows of earlier rankings; in sight a free slot is
    // rebound, which costs less than a new one.
    const int free = growing && slots_.size() < std::max(slotsKept, rows_.size()) ? -1 : freeSlot();
    // While growing, free slots are passed over until the larger of slotsKept and the row count is
    // reached: at 20 slots and 12 rows a new one is made, at 96 the oldest free one is rebound.
    if (free >= 0) {
        slots_[std::size_t(free)].target = int(rank);
        slotOfRank_[rank] = free;
        show(std::size_t(free));
        return;
    }
    const auto slot = slots_.size();
    beginInsertRows({}, int(slot), int(slot));
    // Appended at the end, so the slot numbers held in the two maps stay right. It starts out
    // settled at its target, so the insertion alone tells the view everything.
    slots_.push_back({rows_[rank], int(rank), tops_[rank], headingOf(int(rank)), lineOf(int(rank)), int(rank), true, ranking_});
    slotOfEntry_.insert(rows_[rank].id, slot);
    slotOfRank_[rank] = int(slot);
    endInsertRows();
}

bool PaletteRowsModel::show(std::size_t slot) {
    auto& shown = slots_[slot];
    const int rank = shown.target;
    // Set even if nothing turns out to differ, so that later turns pass the slot by.
    shown.settled = true;
    QList<int> changed;
    if (rank >= 0) {
        const auto& row = rows_[std::size_t(rank)];
        for (const auto& [role, field] : kPaletteFields)
            if (shown.row.*field != row.*field) changed.append(role);
        if (shown.row.id != row.id) {
            // The old id is forgotten only if it still leads here; with a repeated id, another
            // slot may have taken it over.
            if (const auto held = slotOfEntry_.constFind(shown.row.id); held != slotOfEntry_.cend() && *held == slot)
                slotOfEntry_.erase(held);
            slotOfEntry_.insert(row.id, slot);
        }
        // Until here the list holds text roles only, so this must come before the placing below,
        // which adds roles of its own.
        if (!changed.isEmpty()) shown.row = row;
        const auto place = [&](qreal& part, qreal height, int role) {
            if (part == height) return;
            part = height;
            changed.append(role);
        };
        place(shown.top, tops_[std::size_t(rank)], topRole);
        place(shown.heading, headingOf(rank), headingHeightRole);
        place(shown.line, lineOf(rank), lineHeightRole);
        // Hidden slots keep their last number, which freeSlot() compares.
        shown.shownAt = ranking_;
    }
    // Hiding changes the rank alone. The texts and the entry's place in slotOfEntry_ stay, so the
    // entry can return to this slot.
    if (shown.rank != rank) {
        shown.rank = rank;
        changed.append(rankRole);
    }
    if (changed.isEmpty()) return false;
    Q_EMIT dataChanged(index(int(slot)), index(int(slot)), changed);
    return true;
}

void PaletteRowsModel::putInOrder() {
    // The shown slots in the ranking's order, then the hidden ones as they stand.
    bool moved = false;
    for (std::size_t rank = 0; rank < rows_.size(); ++rank) {
        // Slots before `rank` are already in place, so the search starts there. Slots showing
        // ranks 2, 0, -1, 1 become 0, 2, -1, 1 and then 0, 1, 2, -1.
        const auto at = std::size_t(std::find_if(slots_.begin() + std::ptrdiff_t(rank), slots_.end(),
                                                 [&](const Slot& slot) { return slot.rank == int(rank); }) -
                                    slots_.begin());
        if (at == rank || at == slots_.size()) continue;
        beginMoveRows({}, int(at), int(at), {}, int(rank));
        // Brings the slot at `at` up to `rank` and shifts those between down by one, just as the
        // move announced to Qt.
        std::rotate(slots_.begin() + std::ptrdiff_t(rank), slots_.begin() + std::ptrdiff_t(at),
                    slots_.begin() + std::ptrdiff_t(at + 1));
        endMoveRows();
        moved = true;
    }
    if (!moved) return;
    // Moving changes slot numbers, so both maps are filled again from the slots.
    slotOfEntry_.clear();
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        slotOfEntry_.insert(slots_[slot].row.id, slot);
        if (slots_[slot].rank >= 0) slotOfRank_[std::size_t(slots_[slot].rank)] = int(slot);
    }
}

QVariantList PaletteRowsModel::rowMaps() const {
    QVariantList maps;
    // Reads the ranking, not the slots, so the list is complete and in order while slots are still
    // waiting.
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

// Counts slots, hidden ones included, so it can differ from count(); the view tells hidden ones by
// rank -1.
int PaletteRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(slots_.size()); }

QVariant PaletteRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || std::size_t(index.row()) >= slots_.size()) return {};
    // Gives what the slot shows, not its target: until show() runs, the view keeps reading the
    // earlier row whole.
    const auto& slot = slots_[std::size_t(index.row())];
    if (role == rankRole) return slot.rank;
    if (role == topRole) return slot.top;
    if (role == headingHeightRole) return slot.heading;
    if (role == lineHeightRole) return slot.line;
    for (const auto& [known, field] : kPaletteFields)
        if (known == role) return slot.row.*field;
    return {};
}

QHash<int, QByteArray> PaletteRowsModel::roleNames() const {
    // "id" names an object in a view, never a property: the row's own is "rowID" there.
    return {{idRole, "rowID"},       {titleRole, "title"},       {subtitleRole, "subtitle"},
            {spokenRole, "spoken"},  {shortcutRole, "shortcut"}, {spokenShortcutRole, "spokenShortcut"},
            {symbolRole, "symbol"},  {headerRole, "header"},     {headingHeightRole, "headingHeight"},
            {rankRole, "rank"},      {topRole, "rowTop"},            {lineHeightRole, "lineHeight"}};
}

}  // namespace corvane
