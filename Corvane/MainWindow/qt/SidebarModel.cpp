/*
 * Presents the sidebar's rows, profile tiles and account warnings to QML and carries clicks, menus
 * and drops back to the store. Signals from the store, its profile center and its organizer, as
 * well as a timer, lead to rebuild(), which makes a complete new SidebarContent. applyRows() then
 * turns the difference into model changes, and the tiles go to their own model. Actions take row
 * numbers that hold only until the next rebuild, so they check the range and copy what they need
 * before calling the store.
 */
#include "MainWindow/qt/SidebarModel.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>

#include <unicode/calendar.h>

#include <QQmlEngine>

#include "Kit/qt/WallTimer.h"
#include "Kit/core/StationeryPalette.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "MainWindow/core/ProfileTileMenu.h"
#include "MainWindow/core/SidebarContent.h"
#include "MainWindow/qt/FolderRowActions.h"
#include "MainWindow/qt/ProfileTilesModel.h"
#include "Support/Clock.h"
#include "Support/LinuxWording.h"
#include "Platform/DefaultsDomain.h"

namespace corvane {

namespace {

// The person's own calendar: quiet hours are wall-clock times.
std::unique_ptr<icu::Calendar> sidebarCalendar() {
    // ICU makes this calendar from the default time zone and locale. On failure the result is
    // null, and callers then give up their work and leave things as they are.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (!U_SUCCESS(status)) return nullptr;
    return calendar;
}

QString qstr(const std::string& text) { return QString::fromStdString(text); }

// Asks the main window for the account form: for this account, or for a new one.
void openAccountForm(MailStore& store, const std::optional<Uuid>& account) {
    // Three outcomes: no id given leaves editing empty and opens the form for a new account, a
    // known id fills it with a copy of that account, and an id the store does not list opens
    // nothing.
    std::optional<MailAccount> editing;
    for (const auto& candidate : store.accounts())
        if (account && candidate.id == *account) editing = candidate;
    if (account && !editing) return;
    // Both fields are set inside one change, so the form is not requested before the account it
    // should edit is in place.
    store.changeRequests([&](StoreRequests& requests) {
        requests.editingAccount = editing;
        requests.showAccountSetup = true;
    });
}

// These names reach QML as the "kind" role; renaming one breaks the delegates that compare it.
QString kindName(SidebarRow::Kind kind) {
    switch (kind) {
    case SidebarRow::Kind::header: return QStringLiteral("header");
    case SidebarRow::Kind::mailbox: return QStringLiteral("mailbox");
    case SidebarRow::Kind::accountInbox: return QStringLiteral("accountInbox");
    case SidebarRow::Kind::account: return QStringLiteral("account");
    case SidebarRow::Kind::placeholder: return QStringLiteral("placeholder");
    case SidebarRow::Kind::filter: return QStringLiteral("filter");
    case SidebarRow::Kind::folderGroup: return QStringLiteral("folderGroup");
    }
    return {};
}

// A row that is no favorite gets an empty string, which is how the "favorite" role tells it apart.
QString favoriteName(SidebarRow::Favorite favorite) {
    switch (favorite) {
        case SidebarRow::Favorite::none:
            return {};
        case SidebarRow::Favorite::unified:
            return QStringLiteral("unified");
        case SidebarRow::Favorite::toReply:
            return QStringLiteral("toReply");
        case SidebarRow::Favorite::filter:
            return QStringLiteral("filter");
        case SidebarRow::Favorite::pin:
            return QStringLiteral("pin");
    }
    return {};
}

// The action string is what comes back to favoriteAction(), so the two must use the same words.
QVariantMap menuEntry(const QString& action, const QString& title, bool destructive = false) {
    return {{QStringLiteral("action"), action},
            {QStringLiteral("title"), title},
            {QStringLiteral("destructive"), destructive}};
}

// The organizer is observed by no one: its changes are announced first.
void announceOrganizerChange(MailStore& store) { store.changed(StoreGroup::books).emit(); }

// The store groups whose changes rebuild the sidebar. A row that shows data of another group would
// go stale until one of these reports a change.
constexpr StoreGroup sidebarGroups[] = {StoreGroup::accounts, StoreGroup::mailboxes, StoreGroup::selection,
                                        StoreGroup::activity, StoreGroup::passwords, StoreGroup::books,
                                        StoreGroup::snoozes,  StoreGroup::settings};

}  // namespace

// content_ is an empty content from the start and is never null, so the model can answer for its
// rows before a store is set. The tiles model is a child of this object and goes with it.
SidebarModel::SidebarModel(QObject* parent)
    : QAbstractListModel(parent), content_(std::make_unique<SidebarContent>()), tiles_(new ProfileTilesModel(this)) {
    // Fires once per rebuild at most; each rebuild with a store arms it again for the next change
    // of the time-dependent texts.
    countdown_.setSingleShot(true);
    connect(&countdown_, &QTimer::timeout, this, &SidebarModel::rebuild);
}

// The store's signals hold lambdas that capture this, so they are disconnected before the object
// goes.
SidebarModel::~SidebarModel() { disconnectStore(); }

QObject* SidebarModel::store() const { return store_.data(); }

void SidebarModel::setStore(QObject* store) {
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == store_.data()) return;
    // Must come before store_ changes: the tokens belong to the old store, and disconnectStore()
    // finds that store through store_.
    disconnectStore();
    store_ = object;
    connectStore();
    rebuild();
    Q_EMIT storeChanged();
}

void SidebarModel::connectStore() {
    if (!store_) return;
    MailStore& store = store_->store();
    // Each token is kept with its group, because disconnecting needs the same signal that gave it
    // out.
    for (const StoreGroup group : sidebarGroups)
        connections_.emplace_back(int(group), store.changed(group).connect([this, group] {
            // Each key press in the list selects a message: only another mailbox moves the sidebar.
            if (group == StoreGroup::selection && store_ && store_->store().selectedMailbox() == builtForMailbox_) return;
            rebuild();
        }));
    profileToken_ = store.profileCenter().changed().connect([this] { rebuild(); });
    // The organizer's changes are announced before they are made: this later signal sees them.
    organizerConnection_ = connect(store_, &StoreObject::organizerChanged, this, [this] { rebuild(); });
}

void SidebarModel::disconnectStore() {
    if (!store_) return;
    MailStore& store = store_->store();
    for (const auto& [group, token] : connections_) store.changed(static_cast<StoreGroup>(group)).disconnect(token);
    connections_.clear();
    store.profileCenter().changed().disconnect(profileToken_);
    disconnect(organizerConnection_);
}

// The one way new content gets in. Without a store, the content stays empty and all rows are
// removed.
void SidebarModel::rebuild() {
    if (store_) {
        // Accounts added or removed: the profile book forgets removed ones, and added ones that
        // the selected profile hides switch the sidebar to all accounts.
        std::vector<Uuid> ids;
        for (const auto& account : store_->store().accounts()) ids.push_back(account.id);
        // The ids are swapped in first, so a rebuild set off by revealAddedAccounts() already
        // compares against the new list and does not report the same accounts twice. The very
        // first pass has nothing to compare with and only remembers the ids.
        const auto before = std::exchange(accountIDs_, ids);
        if (before && *before != ids) store_->store().revealAddedAccounts(*before, ids);
    }
    SidebarContent next;
    if (store_) {
        MailStore& store = store_->store();
        // A missing setting shows the tiles.
        const bool showsProfiles = store.environment().defaults->boolean("sidebarShowsProfiles").value_or(true);
        const auto calendar = sidebarCalendar();
        // Without a calendar the rows, the tiles and the timer stay as they were and nothing is
        // announced.
        if (!calendar) return;
        // Read once, so that the content and the timer agree on the moment they were worked out
        // for.
        const Date now = store.environment().clock->now();
        next = SidebarContent::build(store, showsProfiles, now, *calendar, folderFilter_.toStdString());
        // Remembered for the selection handler in connectStore(), which skips the rebuild while
        // the mailbox is still this one.
        builtForMailbox_ = store.selectedMailbox();
        WallTimer::startUntil(countdown_, store.accountTextsChangeAt(now), now);
    }
    // The order matters: tileMaps() reads content_, so the new content must be in place before the
    // tiles are made, and contentChanged() goes out last, when rows and tiles agree.
    applyRows(std::move(next));
    tiles_->setTiles(tileMaps());
    Q_EMIT contentChanged();
}

// Rows that stay keep their delegates: only the rows that came or went are inserted or removed,
// so a row being dragged, or the folder filter being typed into, lives through the folder lists
// arriving in a new order and the sync's comings and goings. Of the rows both lists hold, the
// longest run that keeps its order stays; the others count as gone and come again.
void SidebarModel::applyRows(SidebarContent next) {
    // Kind and key together name a row, so a header and a mailbox may share a key. The line break
    // keeps the number and the key from running into each other.
    const auto identity = [](const SidebarRow& row) { return std::to_string(int(row.kind)) + "\n" + row.key; };
    std::map<std::string, std::size_t> before;
    for (std::size_t i = 0; i < content_->rows.size(); ++i) before.emplace(identity(content_->rows[i]), i);
    std::set<std::string> after;
    for (const auto& row : next.rows) after.insert(identity(row));
    // The map and the set drop duplicates, so a size smaller than the row count shows that some
    // identity occurs twice, in the old rows or in the new ones.
    if (before.size() != content_->rows.size() || after.size() != next.rows.size()) {
        // Two rows of one key: no telling them apart.
        beginResetModel();
        *content_ = std::move(next);
        endResetModel();
        return;
    }
    // The old places of the rows both hold, in the new order; their longest increasing run
    // (patience sorting) is what stays.
    std::vector<std::size_t> places;
    // places holds old row numbers in the new order. Old rows A B C D and new rows A C B D give 0,
    // 2, 1, 3.
    for (const auto& row : next.rows)
        if (const auto found = before.find(identity(row)); found != before.end()) places.push_back(found->second);
    // tails[k] is the smallest old place that can end a rising run of k + 1 rows, and tailAt[k] is
    // where it stands in places. previous links each entry to the one before it in its run;
    // places.size() marks the start of a run.
    std::vector<std::size_t> tails, tailAt, previous(places.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        // tails is always sorted, so a binary search finds the run to extend. For 0, 2, 1, 3 the 1
        // replaces the 2, and the 3 then extends the run 0, 1 to a length of three.
        const auto at = std::size_t(std::ranges::lower_bound(tails, places[i]) - tails.begin());
        if (at > 0) previous[i] = tailAt[at - 1];
        if (at == tails.size()) {
            tails.push_back(places[i]);
            tailAt.push_back(i);
        } else {
            tails[at] = places[i];
            tailAt[at] = i;
        }
    }
    std::vector<bool> stays(content_->rows.size(), false);
    // Walks the links back from the end of the longest run: 3, 1, 0 in the example, so D, B and A
    // stay while C is removed and inserted again. With no common rows the loop does not start.
    for (std::size_t i = tailAt.empty() ? places.size() : tailAt.back(); i < places.size(); i = previous[i])
        stays[places[i]] = true;
    // From here on rows are known by identity, because row numbers shift as rows are removed and
    // inserted.
    std::set<std::string> kept;
    for (std::size_t i = 0; i < stays.size(); ++i)
        if (stays[i]) kept.insert(identity(content_->rows[i]));

    auto& rows = content_->rows;
    // Rows that went, from the end so that the earlier places stay put.
    for (std::size_t end = rows.size(); end > 0;) {
        if (kept.contains(identity(rows[end - 1]))) {
            --end;
            continue;
        }
        // Neighbouring rows that go are gathered into one range, so views get one removal for the
        // run instead of one per row.
        std::size_t begin = end - 1;
        while (begin > 0 && !kept.contains(identity(rows[begin - 1]))) --begin;
        // Qt requires the rows to change between the begin and end calls, with the range inclusive
        // at both ends; hence end - 1 here but end in erase().
        beginRemoveRows({}, int(begin), int(end - 1));
        rows.erase(rows.begin() + std::ptrdiff_t(begin), rows.begin() + std::ptrdiff_t(end));
        endRemoveRows();
        end = begin;
    }
    // Rows that came, each run at its new place.
    for (std::size_t begin = 0; begin < next.rows.size();) {
        // Everything before begin already matches the new list, so a place in next.rows is also
        // the right place to insert in the current rows.
        if (kept.contains(identity(next.rows[begin]))) {
            ++begin;
            continue;
        }
        std::size_t end = begin + 1;
        while (end < next.rows.size() && !kept.contains(identity(next.rows[end]))) ++end;
        beginInsertRows({}, int(begin), int(end - 1));
        rows.insert(rows.begin() + std::ptrdiff_t(begin), next.rows.begin() + std::ptrdiff_t(begin),
                    next.rows.begin() + std::ptrdiff_t(end));
        endInsertRows();
        begin = end;
    }
    // Now the same rows in the same order: the rest are new texts and counts.
    *content_ = std::move(next);
    // Kept rows are not compared one by one: the whole range is reported with all roles, so texts,
    // counts and the selection are read again. An empty list has no valid index to report.
    if (rowCount() > 0) Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

int SidebarModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(content_->rows.size());
}

QHash<int, QByteArray> SidebarModel::roleNames() const {
    return {{kindRole, "kind"},
            {keyRole, "key"},
            {titleRole, "title"},
            {symbolRole, "symbol"},
            {tintRole, "tint"},
            {countRole, "count"},
            {nounRole, "noun"},
            {dimmedRole, "dimmed"},
            {indentRole, "indent"},
            {helpRole, "help"},
            {selectableRole, "selectable"},
            {selectedRole, "selected"},
            {expandedRole, "expanded"},
            {colorIndexRole, "colorIndex"},
            {initialsRole, "initials"},
            {attentionRole, "attention"},
            {statusLabelRole, "statusLabel"},
            {statusSymbolRole, "statusSymbol"},
            {statusHelpRole, "statusHelp"},
            {statusActsRole, "statusActs"},
            {trailingSymbolRole, "trailingSymbol"},
            {accessibleNameRole, "accessibleName"},
            {accessibleHintRole, "accessibleHint"},
            {favoriteRole, "favorite"},
            {badgeSymbolRole, "badgeSymbol"},
            {badgeEmojiRole, "badgeEmoji"},
            {badgeLabelRole, "badgeLabel"},
            {accessibleActionsRole, "accessibleActions"}};
}

// An index outside the present rows gives an empty value. Most roles copy a field of the row; the
// selected one is worked out from the store each time.
QVariant SidebarModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SidebarRow& row = content_->rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case kindRole: return kindName(row.kind);
    case keyRole: return qstr(row.key);
    case badgeSymbolRole: return qstr(row.badgeSymbol);
    case badgeEmojiRole: return qstr(row.badgeEmoji);
    case badgeLabelRole: return qstr(row.badgeLabel);
    case titleRole: return qstr(row.title);
    case symbolRole: return qstr(row.symbol);
    case tintRole: return qstr(row.tint);
    case countRole: return static_cast<qint64>(row.count);
    case nounRole: return qstr(row.noun);
    case dimmedRole: return row.dimmed;
    case indentRole: return row.indent;
    case helpRole: return qstr(row.help);
    // A row can be selected only when it points to a mailbox, the same test as in isSelectable().
    case selectableRole: return row.ref.has_value();
    case selectedRole: return index.row() == selectedRow();
    case expandedRole: return row.expanded;
    case colorIndexRole: return row.colorIndex;
    case initialsRole: return qstr(row.initials);
    case attentionRole: return row.attention;
    case statusLabelRole: return qstr(row.statusLabel);
    case statusSymbolRole: return qstr(row.statusSymbol);
    case statusHelpRole: return qstr(row.statusHelp);
    case statusActsRole: return row.statusActs;
    case trailingSymbolRole: return qstr(row.trailingSymbol);
    case accessibleNameRole: return qstr(row.accessibleName);
    case accessibleHintRole: return qstr(row.accessibleHint);
    case favoriteRole:
        return favoriteName(row.favorite);
    case accessibleActionsRole:
        // Only account rows offer actions. accountAccessibleAction() compares these very names, so
        // both places must change together.
        if (row.kind != SidebarRow::Kind::account) return QStringList();
        return QStringList{row.expanded ? QStringLiteral("Collapse") : QStringLiteral("Expand"),
                           QStringLiteral("Edit Account")};
    default: return {};
    }
}

// Several rows can lead to the same mailbox, but only one may show as selected. If rows 3 and 9
// both match, row 9 is selected when its key was the last one chosen, otherwise row 3, the first.
// The result is -1 when nothing is selected or no row matches.
int SidebarModel::selectedRow() const {
    if (!store_ || !store_->store().selectedMailbox()) return -1;
    const MailboxRef& selected = *store_->store().selectedMailbox();
    int first = -1;
    for (std::size_t i = 0; i < content_->rows.size(); ++i) {
        const SidebarRow& row = content_->rows[i];
        if (row.ref != selected) continue;
        if (!chosenKey_.empty() && row.key == chosenKey_) return static_cast<int>(i);
        if (first < 0) first = static_cast<int>(i);
    }
    return first;
}

bool SidebarModel::showsTiles() const { return content_->showsTiles; }

// The early return keeps a field that writes back the same text from causing another rebuild.
void SidebarModel::setFolderFilter(const QString& filter) {
    if (filter == folderFilter_) return;
    folderFilter_ = filter;
    Q_EMIT folderFilterChanged();
    rebuild();
}

QObject* SidebarModel::tiles() const { return tiles_; }

// The keys must be those of ProfileTilesModel::keys(), since that model looks values up by name. A
// tile without a profile has an empty id, so isNewProfile is needed to tell New Profile from All.
// The count is capped at a million, which fits an int, and a missing colour becomes -1.
QList<QVariantMap> SidebarModel::tileMaps() const {
    QList<QVariantMap> list;
    for (const auto& tile : content_->tiles) {
        QStringList accessibleActions;
        for (const auto& action : tile.accessibleActions) accessibleActions << qstr(action);
        const char* mark = tile.mark == SidebarTile::Mark::needsAttention ? "attention"
                           : tile.mark == SidebarTile::Mark::quiet        ? "quiet"
                                                                          : "";
        list.push_back(QVariantMap{{QStringLiteral("profileID"), tile.profileID ? qstr(tile.profileID->string()) : QString()},
                                   {QStringLiteral("isNewProfile"), tile.isNewProfile},
                                   {QStringLiteral("title"), qstr(tile.title)},
                                   {QStringLiteral("symbol"), qstr(tile.symbol)},
                                   {QStringLiteral("monogram"), qstr(tile.monogram)},
                                   {QStringLiteral("count"), int(std::min<qint64>(tile.count, 1'000'000))},
                                   {QStringLiteral("selected"), tile.isSelected},
                                   {QStringLiteral("mark"), QString::fromLatin1(mark)},
                                   {QStringLiteral("colorIndex"), tile.colorIndex.value_or(-1)},
                                   {QStringLiteral("help"), qstr(tile.help)},
                                   {QStringLiteral("accessibleActions"), accessibleActions}});
    }
    return list;
}

QString SidebarModel::attentionText() const { return qstr(content_->attentionText()); }

// Keeps the order of content_->attention, because chooseAttention() takes a place in this list.
QVariantList SidebarModel::attentionEntries() const {
    QVariantList list;
    for (const auto& entry : content_->attention)
        list.push_back(QVariantMap{{QStringLiteral("title"), qstr(entry.title)}, {QStringLiteral("help"), qstr(entry.help)}});
    return list;
}

// Without a store this is false, so no offline notice shows before one is set.
bool SidebarModel::offline() const { return store_ && !store_->store().syncState().isOnline; }

QString SidebarModel::offlineHelp() const {
    return qstr(LinuxWording::localized("This Mac isn't connected to the internet. Cached mail is still readable; Corvane "
                                        "catches up and sends waiting mail when the connection is back."));
}

bool SidebarModel::syncing() const { return store_ && store_->store().isSyncing(); }

void SidebarModel::registerType() {
    qmlRegisterType<SidebarModel>("Corvane.MainWindow", 1, 0, "SidebarModel");
    // The folder rows' menu, prompts and drops come with the sidebar.
    FolderRowActions::registerType();
}

bool SidebarModel::isSelectable(int row) const {
    return row >= 0 && row < rowCount() && content_->rows[static_cast<std::size_t>(row)].ref.has_value();
}

void SidebarModel::choose(int row) {
    if (!store_ || row < 0 || row >= rowCount()) return;
    const SidebarRow& target = content_->rows[static_cast<std::size_t>(row)];
    if (!target.ref) return;
    // A copy, because selecting the mailbox can run rebuild() at once, which replaces the rows
    // that target refers to.
    const MailboxRef ref = *target.ref;
    const int before = selectedRow();
    // Stored before the store is told, so that a rebuild caused by the selection already marks the
    // row that was pressed. The earlier row was worked out above, while the old key still held.
    chosenKey_ = target.key;
    store_->store().setSelectedMailbox(ref);
    // Another row of the mailbox already selected: the store has nothing new to say.
    const int after = selectedRow();
    // For two rows of one mailbox, say 3 and 9, the selection handler skips the rebuild, so both
    // rows must be reported here: one loses the mark and the other gets it.
    if (after == before) return;
    for (const int changed : {before, after})
        if (changed >= 0) Q_EMIT dataChanged(index(changed), index(changed), {selectedRole});
    Q_EMIT contentChanged();
}

// Only account rows fold on a press; for others the call has no effect.
void SidebarModel::press(int row) {
    if (row >= 0 && row < rowCount() && content_->rows[static_cast<std::size_t>(row)].kind == SidebarRow::Kind::account)
        toggle(row);
}

// Headers are folded by their key and accounts by their id; other kinds are ignored. The row
// itself is not changed here: the new state is kept in the profile center, whose changed signal
// rebuilds the sidebar.
void SidebarModel::toggle(int row) {
    if (!store_ || row < 0 || row >= rowCount()) return;
    const SidebarRow& target = content_->rows[static_cast<std::size_t>(row)];
    const bool expanded = !target.expanded;
    if (target.kind == SidebarRow::Kind::header) {
        store_->store().profileCenter().setSectionExpanded(target.key, expanded);
    } else if (target.kind == SidebarRow::Kind::account && target.accountID) {
        store_->store().profileCenter().setAccountsExpanded(expanded, {*target.accountID});
    }
}

void SidebarModel::toggleAllSections(bool expanded) {
    if (!store_) return;
    store_->store().profileCenter().setAllSectionsExpanded(expanded);
}

bool SidebarModel::offersAccountInboxes() const { return store_ && store_->store().visibleAccounts().size() >= 2; }

bool SidebarModel::showsAccountInboxes() const {
    if (!store_) return false;
    const MailStore& store = store_->store();
    return store.profileCenter().book().showsAccountInboxesFor(static_cast<std::int64_t>(store.visibleAccounts().size()));
}

void SidebarModel::setShowsAccountInboxes(bool shows) {
    if (store_) store_->store().profileCenter().setShowsAccountInboxes(shows);
}

// An id that does not parse, an unknown profile or a missing calendar gives an empty list. The
// entries are made for the present moment, so they are to be asked for when the menu opens and not
// kept.
QVariantList SidebarModel::tileMenu(const QString& profileID) const {
    QVariantList list;
    if (!store_) return list;
    const auto id = Uuid::parse(profileID.toStdString());
    const MailProfile* profile = id ? store_->store().profileCenter().book().profile(*id) : nullptr;
    const auto calendar = sidebarCalendar();
    if (profile == nullptr || !calendar) return list;
    for (const auto& item : ProfileTileMenu::items(*profile, store_->store().environment().clock->now(), *calendar))
        list.push_back(QVariantMap{{QStringLiteral("action"), qstr(item.action)},
                                   {QStringLiteral("title"), qstr(item.title)},
                                   {QStringLiteral("destructive"), item.destructive}});
    return list;
}

// The action is one of those handed out by tileMenu(); it runs against the clock's time now, not
// the time the menu was built.
void SidebarModel::tileAction(const QString& profileID, const QString& action) {
    const auto id = Uuid::parse(profileID.toStdString());
    const auto calendar = sidebarCalendar();
    if (!store_ || !id || !calendar) return;
    MailStore& store = store_->store();
    ProfileTileMenu::run(store.profileCenter(), *id, action.toStdString(), store.environment().clock->now(), *calendar);
}

// Assistive technology reports the shown name of an action, so it is translated here into the
// action word that tileAction() takes.
void SidebarModel::tileAccessibleAction(const QString& profileID, const QString& name) {
    if (name == QLatin1String(SidebarTile::editAction)) tileAction(profileID, QStringLiteral("edit"));
}

void SidebarModel::dropTile(const QString& dragged, const QString& onto) {
    // White space around the dragged text is removed before it is parsed. Text that is no id, or a
    // tile dropped on itself, moves nothing.
    const auto moved = Uuid::parse(dragged.trimmed().toStdString());
    const auto target = Uuid::parse(onto.toStdString());
    if (!store_ || !moved || !target || *moved == *target) return;
    store_->store().profileCenter().moveProfile(*moved, *target);
}

// The empty id of the All tile selects no profile, which shows all accounts.
void SidebarModel::selectProfile(const QString& profileID) {
    if (!store_) return;
    const std::optional<Uuid> id = profileID.isEmpty() ? std::nullopt : Uuid::parse(profileID.toStdString());
    store_->store().profileCenter().select(id);
}

void SidebarModel::chooseAttention(int index) {
    if (!store_ || index < 0 || index >= static_cast<int>(content_->attention.size())) return;
    // Copied, because both paths below change the store and may rebuild content_ before they
    // return.
    const SidebarAttentionEntry entry = content_->attention[static_cast<std::size_t>(index)];
    MailStore& store = store_->store();
    if (!entry.opensForm) {
        store.retrySync(entry.accountID);
        return;
    }
    openAccountForm(store, entry.accountID);
}

void SidebarModel::editAccount(int row) {
    if (!store_ || row < 0 || row >= rowCount()) return;
    // Held by value, so that the id outlives the row should the request for the form cause a
    // rebuild.
    const auto account = content_->rows[static_cast<std::size_t>(row)].accountID;
    if (!account) return;
    openAccountForm(store_->store(), account);
}

void SidebarModel::accountAccessibleAction(int row, const QString& name) {
    if (row < 0 || row >= rowCount() || content_->rows[static_cast<std::size_t>(row)].kind != SidebarRow::Kind::account)
        return;
    if (name == QLatin1String("Collapse") || name == QLatin1String("Expand")) toggle(row);
    else if (name == QLatin1String("Edit Account")) editAccount(row);
}

// Messages dropped on an account go to the mailbox its row points to. The result tells the caller
// whether the store took them; a row of another kind refuses the drop.
bool SidebarModel::dropOnAccount(int row, const QStringList& items, bool copy) {
    if (!store_ || row < 0 || row >= rowCount()) return false;
    const SidebarRow& target = content_->rows[static_cast<std::size_t>(row)];
    if (target.kind != SidebarRow::Kind::account || !target.ref) return false;
    std::vector<std::string> dropped;
    for (const auto& text : items) dropped.push_back(text.toStdString());
    return store_->store().dropMessages(dropped, *target.ref, copy);
}

void SidebarModel::addAccount() {
    if (!store_) return;
    openAccountForm(store_->store(), std::nullopt);
}

namespace {

// The visible accounts in their order. Reordering counts places in this list, so hidden accounts
// do not take part.
std::vector<Uuid> shownAccountIDs(const MailStore& store) {
    std::vector<Uuid> ids;
    for (const auto& account : store.visibleAccounts()) ids.push_back(account.id);
    return ids;
}

}  // namespace

bool SidebarModel::canDropAccount(int from, int to) const {
    const auto count = rowCount();
    if (!store_ || from < 0 || to < 0 || from >= count || to >= count || from == to) return false;
    const auto& rows = content_->rows;
    return rows[static_cast<std::size_t>(from)].kind == SidebarRow::Kind::account &&
           rows[static_cast<std::size_t>(to)].kind == SidebarRow::Kind::account;
}

// Converts two sidebar rows to places among the shown accounts, as folder rows may stand between
// the account rows. The destination counts places before the move: with A, B, C, dropping A on C
// passes 0 and 3, dropping C on A passes 2 and 0.
void SidebarModel::dropAccount(int from, int to) {
    if (!canDropAccount(from, to)) return;
    MailStore& store = store_->store();
    const auto shown = shownAccountIDs(store);
    const auto place = [&](int row) {
        const auto& id = content_->rows[static_cast<std::size_t>(row)].accountID;
        return static_cast<std::size_t>(std::ranges::find(shown, *id) - shown.begin());
    };
    const std::size_t moved = place(from), onto = place(to);
    // A search that finds nothing gives shown.size(), so an account that has left the visible list
    // since the rows were built ends the drop here.
    if (moved >= shown.size() || onto >= shown.size()) return;
    store.reorderAccounts(shown, {moved}, moved < onto ? onto + 1 : onto);
}

void SidebarModel::setAllAccountsExpanded(bool expanded) {
    if (store_) store_->store().profileCenter().setAccountsExpanded(expanded, shownAccountIDs(store_->store()));
}

// The folder of a folder row of the Accounts section (or a pinned one), when it can be opened.
std::optional<Mailbox> SidebarModel::rowMailbox(int row) const {
    if (!store_ || row < 0 || row >= rowCount()) return std::nullopt;
    const SidebarRow& target = content_->rows[static_cast<std::size_t>(row)];
    // The row must be a folder whose reference belongs to its own account; rows that stand for
    // mail of several accounts fall out here.
    if (target.kind != SidebarRow::Kind::mailbox || !target.ref || !target.accountID ||
        target.ref->accountID != *target.accountID)
        return std::nullopt;
    const auto list = store_->store().mailboxes().find(*target.accountID);
    if (list == store_->store().mailboxes().end()) return std::nullopt;
    // Looked up in the store's present list, so a folder that has gone or cannot be opened gives
    // nothing. The mailbox is returned as a copy and stays valid through a rebuild.
    for (const auto& mailbox : list->second)
        if (mailbox.path == target.ref->path && mailbox.isSelectable()) return mailbox;
    return std::nullopt;
}

// An empty title means the row has nothing to pin. The account id below can be read without a
// check, because rowMailbox() gives a mailbox only for a row that has one.
QString SidebarModel::pinTitle(int row) const {
    const auto mailbox = rowMailbox(row);
    if (!mailbox) return {};
    const Uuid account = *content_->rows[static_cast<std::size_t>(row)].accountID;
    return store_->store().isPinned(mailbox->path, account) ? QStringLiteral("Unpin from Sidebar")
                                                              : QStringLiteral("Pin to Sidebar");
}

void SidebarModel::togglePin(int row) {
    const auto mailbox = rowMailbox(row);
    if (!mailbox) return;
    // Copied before the pin changes, as the rows are replaced by the rebuild.
    const Uuid account = *content_->rows[static_cast<std::size_t>(row)].accountID;
    store_->store().organizer().togglePin(*mailbox, account);
    rebuild();
}

QVariantList SidebarModel::favoriteToggles() const {
    QVariantList list;
    if (!store_) return list;
    for (const auto& toggle : SidebarContent::favoriteToggles(store_->store()))
        list.push_back(QVariantMap{{QStringLiteral("id"), qstr(toggle.id)},
                                   {QStringLiteral("title"), qstr(toggle.title)},
                                   {QStringLiteral("checked"), toggle.shown}});
    return list;
}

// The id is either "toReply" or the raw value of a unified folder, and the two are kept in
// different places: the store and the profile center.
void SidebarModel::setFavoriteShown(const QString& id, bool shown) {
    if (!store_) return;
    MailStore& store = store_->store();
    if (id == QLatin1String("toReply")) {
        store.setShowsToReply(shown);
    } else if (const auto folder = UnifiedFolder::fromRawValue(id.toStdString())) {
        store.profileCenter().setFavoriteHidden(*folder, !shown);
        // If the folder being hidden is the selected one, the selection moves to all inboxes, so
        // that it does not rest on a favorite that is no longer listed.
        if (!shown && store.selectedMailbox() == MailStore::unifiedFolderRef(*folder))
            store.setSelectedMailbox(MailboxRef::allInboxes());
    }
    rebuild();
}

void SidebarModel::newFilter() {
    if (!store_) return;
    MailStore& store = store_->store();
    // Listeners are told before the field is written. The draft only goes into editingFilter; the
    // saved filters are untouched here.
    announceOrganizerChange(store);
    store.organizer().editingFilter = MailOrganizer::newSmartMailbox();
}

// Offers the entries that favoriteAction() understands for this kind of favorite. Unified folders
// and To Reply can only be hidden, filters can be edited or deleted, pins can be removed.
QVariantList SidebarModel::favoriteMenu(int row) const {
    if (!store_ || row < 0 || row >= rowCount()) return {};
    const SidebarRow& target = content_->rows[static_cast<std::size_t>(row)];
    switch (target.favorite) {
        case SidebarRow::Favorite::none:
            return {};
        case SidebarRow::Favorite::unified:
        case SidebarRow::Favorite::toReply:
            return {menuEntry(QStringLiteral("hide"), QStringLiteral("Hide ") + qstr(target.title))};
        case SidebarRow::Favorite::filter:
            return {menuEntry(QStringLiteral("edit"), QStringLiteral("Edit Filter\u2026")),
                    menuEntry(QStringLiteral("delete"), QStringLiteral("Delete Filter"), true)};
        case SidebarRow::Favorite::pin:
            return {menuEntry(QStringLiteral("unpin"), QStringLiteral("Unpin from Sidebar"))};
    }
    return {};
}

void SidebarModel::favoriteAction(int row, const QString& action) {
    if (!store_ || row < 0 || row >= rowCount()) return;
    // A full copy of the row, since every branch below may rebuild and free the original.
    const SidebarRow target = content_->rows[static_cast<std::size_t>(row)];
    MailStore& store = store_->store();
    // Handled before the itemID test, because these rows are known by their favorite kind or
    // unified folder and need no item id.
    if (action == QLatin1String("hide")) {
        if (target.favorite == SidebarRow::Favorite::toReply)
            setFavoriteShown(QStringLiteral("toReply"), false);
        else if (target.unified)
            setFavoriteShown(qstr(std::string(target.unified->rawValue())), false);
        return;
    }
    if (!target.itemID) return;
    const Uuid id = *target.itemID;
    if (target.favorite == SidebarRow::Favorite::filter && action == QLatin1String("edit")) {
        const auto& filters = store.organizer().layout.smartMailboxes;
        const auto found = std::ranges::find(filters, id, &SmartMailbox::id);
        if (found == filters.end()) return;
        // Copied before the announcement, because its listeners run while found still points into
        // the organizer's own list.
        const SmartMailbox copy = *found;
        announceOrganizerChange(store);
        store.organizer().editingFilter = copy;
    } else if (target.favorite == SidebarRow::Favorite::filter && action == QLatin1String("delete")) {
        store.deleteSmartMailbox(id);
        rebuild();
    } else if (target.favorite == SidebarRow::Favorite::pin && action == QLatin1String("unpin")) {
        // The announcement comes before the change, so a rebuild it sets off still sees the old
        // pin. That is why rebuild() is called again after the pins are erased and saved.
        announceOrganizerChange(store);
        std::erase_if(store.organizer().layout.pins, [&](const FolderPin& pin) { return pin.id == id; });
        store.organizer().saveLayout();
        rebuild();
    }
}

namespace {

// The two groups of the Favorites section that reorder on their own.
int favoriteGroup(const SidebarRow& row) {
    switch (row.favorite) {
        case SidebarRow::Favorite::none:
            return 0;
        case SidebarRow::Favorite::unified:
            return 1;
        // To Reply, filters and pins share one group and may be mixed; unified folders move only
        // among themselves, and 0 means the row cannot be moved at all.
        default:
            return 2;
    }
}

}  // namespace

// Both rows must be favorites of the same group, so a drag never crosses from the unified folders
// into the rest.
bool SidebarModel::canMoveFavorite(int from, int to) const {
    if (!store_ || from < 0 || to < 0 || from >= rowCount() || to >= rowCount() || from == to) return false;
    const int group = favoriteGroup(content_->rows[static_cast<std::size_t>(from)]);
    return group != 0 && group == favoriteGroup(content_->rows[static_cast<std::size_t>(to)]);
}

// Places are counted from the first row of the group, found by walking back from the moved one.
// This relies on a group's rows standing together. With a group in rows 2 to 5, moving 2 to 4
// gives offset 0 and destination 3; moving 4 to 2 gives offset 2 and destination 0.
void SidebarModel::moveFavorite(int from, int to) {
    if (!canMoveFavorite(from, to)) return;
    const auto& rows = content_->rows;
    const int group = favoriteGroup(rows[static_cast<std::size_t>(from)]);
    int first = from;
    while (first > 0 && favoriteGroup(rows[static_cast<std::size_t>(first - 1)]) == group) --first;
    const auto offset = static_cast<std::size_t>(from - first);
    // A list move's destination counts the places before the moved row is taken out.
    const auto destination = static_cast<std::size_t>(to - first + (to > from ? 1 : 0));
    MailStore& store = store_->store();
    if (group == 1) {
        // The profile book is given the folders as they are shown, because offset and destination
        // are places in that list; hidden folders are not counted.
        std::vector<UnifiedFolder> shown;
        for (int row = first; row < rowCount() && favoriteGroup(rows[static_cast<std::size_t>(row)]) == 1;
             ++row)
            shown.push_back(*rows[static_cast<std::size_t>(row)].unified);
        store.profileCenter().update(
            [shown, offset, destination](ProfileBook& book) { book.moveFavorites(shown, {offset}, destination); });
    } else {
        store.moveFavorites({offset}, destination);
    }
    rebuild();
}

// Finds a row again after a rebuild has shifted the numbers. The first match wins, and an empty or
// unknown key gives -1.
int SidebarModel::rowOfKey(const QString& key) const {
    if (key.isEmpty()) return -1;
    const std::string wanted = key.toStdString();
    for (std::size_t row = 0; row < content_->rows.size(); ++row)
        if (content_->rows[row].key == wanted) return static_cast<int>(row);
    return -1;
}

// Gathers what the account's menu needs in one map; an empty map means there is no menu for this
// row. The lists are a snapshot, so the ticks are right only for the moment of the call.
QVariantMap SidebarModel::accountMenu(int row) const {
    if (!store_ || row < 0 || row >= rowCount()) return {};
    const SidebarRow& target = content_->rows[static_cast<std::size_t>(row)];
    if (target.kind != SidebarRow::Kind::account || !target.accountID) return {};
    const MailStore& store = store_->store();
    const auto found = std::find_if(store.accounts().begin(), store.accounts().end(),
                                    [&](const MailAccount& account) { return account.id == *target.accountID; });
    if (found == store.accounts().end()) return {};
    const MailAccount& account = *found;
    // Stays empty while the account's password state is available, so the entry is not needed.
    // Otherwise the wording depends on whether the account signs in with a password.
    QString signIn;
    const auto state = store.passwordStates().find(account.id);
    if (state == store.passwordStates().end() || !state->second.isAvailable())
        signIn = account.auth && !account.auth->isPassword() ? QStringLiteral("Sign In Again\u2026")
                                                             : QStringLiteral("Enter Password\u2026");
    QVariantList profiles;
    for (const auto& profile : store.profileCenter().book().profiles) {
        const bool member =
            std::find(profile.accountIDs.begin(), profile.accountIDs.end(), account.id) != profile.accountIDs.end();
        profiles.push_back(QVariantMap{{QStringLiteral("id"), qstr(profile.id.string())},
                                       {QStringLiteral("title"), qstr(profile.displayName())},
                                       {QStringLiteral("checked"), member}});
    }
    QVariantList colours;
    const int current = store.colorIndex(account.id);
    // An entry's place in this list is its colour index, the number that the "colour" action
    // expects as its argument.
    for (int index = 0; index < 24; ++index)
        colours.push_back(QVariantMap{{QStringLiteral("name"), qstr(std::string(StationeryPalette::accountName(index)))},
                                      {QStringLiteral("checked"), index == current}});
    // The ends of the shown list decide what can move: with A, B, C shown, A can only go down, C
    // only up, and B both ways.
    const auto shown = shownAccountIDs(store);
    return {{QStringLiteral("signIn"), signIn},
            {QStringLiteral("profiles"), profiles},
            {QStringLiteral("colours"), colours},
            {QStringLiteral("expandTitle"), target.expanded ? QStringLiteral("Collapse") : QStringLiteral("Expand")},
            {QStringLiteral("canMoveUp"), !shown.empty() && shown.front() != account.id},
            {QStringLiteral("canMoveDown"), !shown.empty() && shown.back() != account.id},
            {QStringLiteral("removeQuestion"),
             QStringLiteral("Remove \u201C%1\u201D from Corvane?").arg(qstr(account.email))}};
}

// Runs an entry of the account menu. The argument matters only for "profile", where it is a
// profile id, and for "colour", where it is a colour index. An unknown action does nothing.
void SidebarModel::accountAction(int row, const QString& action, const QString& argument) {
    if (!store_ || row < 0 || row >= rowCount()) return;
    const auto accountID = content_->rows[static_cast<std::size_t>(row)].accountID;
    if (!accountID || content_->rows[static_cast<std::size_t>(row)].kind != SidebarRow::Kind::account) return;
    // The id is held by value, because most actions change the store and can replace the rows.
    const Uuid id = *accountID;
    MailStore& store = store_->store();
    ProfileCenter& center = store.profileCenter();
    if (action == QLatin1String("edit")) {
        openAccountForm(store, id);
    } else if (action == QLatin1String("keychain")) {
        store.loadPasswordStates({id});
    } else if (action == QLatin1String("profile")) {
        const auto profileID = Uuid::parse(argument.toStdString());
        const MailProfile* profile = profileID ? center.book().profile(*profileID) : nullptr;
        if (profile == nullptr) return;
        // The entry works as a switch: an account already in the profile is taken out, another is
        // added. Membership is read from the book now, not from the tick the menu showed.
        const bool member = std::find(profile->accountIDs.begin(), profile->accountIDs.end(), id) != profile->accountIDs.end();
        center.setAccount(id, *profileID, !member);
    } else if (action == QLatin1String("newProfile")) {
        center.startNewProfile({id});
    } else if (action == QLatin1String("colour")) {
        store.setColorIndex(argument.toInt(), id);
    } else if (action == QLatin1String("toggle")) {
        toggle(row);
    } else if (action == QLatin1String("expandAll") || action == QLatin1String("collapseAll")) {
        const bool expanded = action == QLatin1String("expandAll");
        const auto shown = shownAccountIDs(store);
        center.setAccountsExpanded(expanded, shown);
    } else if (action == QLatin1String("up") || action == QLatin1String("down")) {
        // Moves by one place within the shown accounts, -1 towards the top and 1 towards the
        // bottom.
        store.moveAccount(id, action == QLatin1String("up") ? -1 : 1, shownAccountIDs(store));
    } else if (action == QLatin1String("remove")) {
        for (const auto& account : store.accounts())
            if (account.id == id) {
                // Removing changes the list being walked, so the account is copied first and the
                // loop is left straight after.
                const MailAccount removed = account;
                store.removeAccount(removed);
                return;
            }
    }
}

}  // namespace corvane
