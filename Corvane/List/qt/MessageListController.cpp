#include "List/qt/MessageListController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QUrl>

#include <asio/post.hpp>

#include <algorithm>
#include <utility>

#include <QQmlEngine>
#include <QQuickItem>

#include "Kit/core/DisplayLine.h"
#include "Kit/qt/ComposeDraftOpener.h"
#include "Kit/qt/MessageRouteMap.h"
#include "Kit/qt/StoreObject.h"
#include "List/core/LetterContent.h"
#include "List/core/ListItems.h"
#include "List/core/ListMenu.h"
#include "List/core/ListMotion.h"
#include "List/core/NeedsReplyChip.h"
#include "List/core/OneTimeCodeRowChip.h"
#include "List/qt/AttachmentsBrowserModel.h"
#include "List/qt/BulkSelectionController.h"
#include "List/qt/EmptyStateController.h"
#include "List/qt/EmptyTextFlags.h"
#include "List/qt/JunkReaderModel.h"
#include "List/qt/ListHeaderController.h"
#include "Kit/qt/DesktopAccessibility.h"
#include "List/qt/ListRowsModel.h"
#include "List/qt/ListStyleController.h"
#include "List/qt/ListVariants.h"
#include "List/qt/ListViewMenuController.h"
#include "List/qt/PageCorpus.h"
#include "List/qt/PileStackModel.h"
#include "List/qt/QuickFilterController.h"
#include "List/qt/RowActionsController.h"
#include "List/qt/SearchScopeController.h"
#include "List/qt/SnoozeSheetController.h"
#include "List/qt/SubscriptionsPageModel.h"
#include "List/qt/TabStripController.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

MessageListController::MessageListController(QObject* parent)
    : QObject(parent),
      header_(new ListHeaderController(*this)),
      tabStrip_(new TabStripController(*this)),
      quickFilters_(new QuickFilterController(*this)),
      emptyState_(new EmptyStateController(*this)),
      bulkSelection_(new BulkSelectionController(*this)),
      rowActions_(new RowActionsController(*this)),
      listStyle_(new ListStyleController(*this)),
      viewMenu_(new ListViewMenuController(*this)),
      snoozeSheet_(new SnoozeSheetController(*this)) {
    reduceMotion_ = DesktopAccessibility::reduceMotion();
    screenReader_ = DesktopAccessibility::screenReaderRunning();
    accessibilityActive_ = QAccessible::isActive();
    QAccessible::installActivationObserver(this);
}

MessageListController::~MessageListController() {
    QAccessible::removeActivationObserver(this);
    *alive_ = false;
    disconnectStore();
}

void MessageListController::accessibilityActiveChanged(bool active) {
    if (active == accessibilityActive_) return;
    accessibilityActive_ = active;
    Q_EMIT accessibilityChanged();
}

void MessageListController::registerType() {
    qmlRegisterType<MessageListController>("Corvane.List", 1, 0, "MessageListController");
    qmlRegisterType<JunkReaderModel>("Corvane.List", 1, 0, "JunkReaderModel");
    qmlRegisterType<PageCorpus>("Corvane.List", 1, 0, "PageCorpus");
    qmlRegisterType<AttachmentsBrowserModel>("Corvane.List", 1, 0, "AttachmentsBrowserModel");
    qmlRegisterType<SubscriptionsPageModel>("Corvane.List", 1, 0, "SubscriptionsPageModel");
    qmlRegisterType<PileStackModel>("Corvane.List", 1, 0, "PileStackModel");
    qmlRegisterType<SearchScopeController>("Corvane.List", 1, 0, "SearchScopeController");
}

QObject* MessageListController::storeObject() const { return storeObject_; }

void MessageListController::setStoreObject(QObject* object) {
    if (object == storeObject_) return;
    storeObject_ = object;
    auto* adapter = qobject_cast<StoreObject*>(object);
    setStore(adapter ? &adapter->store() : nullptr);
}

void MessageListController::setStore(MailStore* store) {
    disconnectStore();
    store_ = store;
    model_ = store ? std::make_unique<ListRowsModel>(*store) : nullptr;
    shownKey_.reset();
    shownSource_.reset();
    shownList_.reset();
    endMove_.reset();
    motionPending_ = false;
    ++buildTicket_;
    building_ = false;
    rows_ = std::make_shared<const ListRows>();
    snoozeFlight_ = store ? store->requests().snoozeFlight : 0;
    shownMailbox_ = store ? store->selectedMailbox() : std::nullopt;
    if (store_) {
        connectStore();
        listStyle_->load();
        if (const auto& defaults = store_->environment().defaults) {
            // The settings window and the view menu write these keys: the list follows at once.
            std::weak_ptr<bool> alive = alive_;
            defaults->observeChanges([this, alive](std::string_view key) {
                // The settings' sender grouping is kept with the list settings, under its own name.
                if (!key.starts_with("list") && key != "groupBySenderTabs") return;
                // The defaults outlive the list (closing a window ends its list): the call goes
                // by the application and finds out there whether the list is still there.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [this, alive] {
                        if (alive.expired() || !*alive.lock() || !store_) return;
                        listStyle_->load();
                        Q_EMIT styleChanged();
                        scheduleRefresh();
                    },
                    Qt::QueuedConnection);
            });
        }
        refresh();
    }
    snoozeSheet_->sync();
    Q_EMIT storeChanged();
    Q_EMIT styleChanged();
}

void MessageListController::connectStore() {
    auto on = [this](StoreGroup group, auto slot) { connections_.emplace_back(int(group), store_->changed(group).connect(slot)); };
    for (auto group : {StoreGroup::accounts, StoreGroup::mailboxes, StoreGroup::messages, StoreGroup::search,
                       StoreGroup::activity, StoreGroup::settings, StoreGroup::books, StoreGroup::snoozes})
        on(group, [this] { scheduleRefresh(); });
    // The selection changes the rows only through what it keeps visible under a filter.
    on(StoreGroup::selection, [this] {
        // Another mailbox: rows picked in the one before are no selection here.
        if (store_->selectedMailbox() != shownMailbox_) {
            shownMailbox_ = store_->selectedMailbox();
            endMove_.reset();
            if (!store_->bulkSelection().empty()) store_->clearBulkSelection();
        }
        refreshSelection();
        scheduleRefresh();
    });
    announcements_ = store_->announcementCount();
    on(StoreGroup::requests, [this] {
        if (const auto count = store_->announcementCount(); count != announcements_) {
            announcements_ = count;
            // Said to the focused window only, as a screen reader reads the window it is in.
            if (store_->announcement() && QGuiApplication::focusWindow())
                Q_EMIT announced(QString::fromStdString(*store_->announcement()));
        }
        // Only a change of the count flies the clock, never the list's first showing.
        if (const auto flight = store_->requests().snoozeFlight; flight != snoozeFlight_) {
            snoozeFlight_ = flight;
            if (!reduceMotion_) Q_EMIT snoozeFlew();
        }
        refreshSelection();
        snoozeSheet_->sync();
        scheduleRefresh();
    });
}

void MessageListController::disconnectStore() {
    if (!store_) return;
    for (const auto& [group, token] : connections_) store_->changed(static_cast<StoreGroup>(group)).disconnect(token);
    connections_.clear();
}

void MessageListController::scheduleRefresh() {
    // A change made inside the list's spring lends its motion to the lines that show it.
    if (ListMotion::running()) motionPending_ = true;
    // Several store groups change in one operation: the list is rebuilt once, after it.
    if (refreshPending_) return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
}

void MessageListController::refresh() {
    refreshPending_ = false;
    if (!store_) return;
    // While End pages back, the lines wait for the last page rather than follow every one.
    if (awaitingEnd()) return;
    const bool motion = std::exchange(motionPending_, false);
    // The rows are shared with the store's pipeline, not copied.
    (void)store_->listRows();
    auto rows = store_->listPipeline().sharedRows();
    auto options = store_->listRowsOptions();
    const auto generation = store_->listPipeline().generation();
    const bool loadingOlder = store_->isLoadingOlder();
    const bool same = shownKey_ && shownKey_->first == generation && shownKey_->second == options &&
                      loadingOlder == shownLoadingOlder_;
    if (!same) {
        auto source = linesSource();
        const auto& key = store_->listPipeline().key();
        LinesList list{source, options.showsTabs, options.tab, options.showsTabs ? options.customTab : std::nullopt,
                       key && !key->search.terms.empty() ? std::optional<SearchQuery>(key->search) : std::nullopt};
        shownKey_ = std::pair{generation, std::move(options)};
        shownLoadingOlder_ = loadingOlder;
        const auto& selected = store_->selectedMailbox();
        const bool unified = selected && selected->accountID == MailboxRef::virtualAccountID();
        model_->setShowsAccounts(unified && store_->accounts().size() > 1);
        model_->setUnified(unified);
        // Only lines of the same source may stay a moment: another mailbox, threading or a
        // search starting or ending shows at once.
        if (rows->all.size() >= kLinesInBackground && store_->environment().background && source &&
            source == shownSource_) {
            buildInBackground(std::move(rows), loadingOlder, std::move(list), motion);
            return;
        }
        ++buildTicket_;  // a long list's lines still being built are out of date
        building_ = false;
        shownSource_ = std::move(source);
        rows_ = std::move(rows);
        showLines(ListItems::build(*rows_, loadingOlder), list, motion);
    } else {
        // The same lines: only what they read from the store (pins, mutes, VIPs) may differ.
        model_->touch();
        // A large list's new rows are still being worked out by the store: the change shows with
        // them, in its motion.
        if (store_->listPipeline().computing()) motionPending_ = motion;
    }
    finishRefresh();
}

std::optional<MessageListController::LinesSource> MessageListController::linesSource() const {
    const auto& key = store_->listPipeline().key();
    if (!key) return std::nullopt;
    return LinesSource{key->mailbox, key->conversations, key->search.terms.empty()};
}

bool MessageListController::anotherList(const LinesList& list) const {
    if (!shownList_) return false;
    if (shownList_->search != list.search) return true;
    return shownList_->source == list.source &&
           (shownList_->showsTabs != list.showsTabs || shownList_->tab != list.tab ||
            shownList_->customTab != list.customTab);
}

void MessageListController::showLines(std::vector<ListItem> items, const LinesList& list, bool motion) {
    if (anotherList(list))
        model_->replace(std::move(items), motion);
    else
        model_->update(std::move(items), motion);
    shownList_ = list;
}

void MessageListController::finishRefresh() {
    refreshSelection();
    emptyState_->update();
    loadOlderForFilter();
    loadOlderAtEnd();
    Q_EMIT changed();
    if (endMove_) finishEnd();
}

void MessageListController::buildInBackground(std::shared_ptr<const ListRows> rows, bool loadingOlder,
                                              LinesList list, bool motion) {
    // Spelling out a long list's lines takes longer than a frame: they are built on the
    // background executor while the lines shown stay, and only the newest build is shown.
    const std::uint64_t ticket = ++buildTicket_;
    building_ = true;
    std::weak_ptr<bool> alive = alive_;
    const auto main = store_->environment().main;
    const auto background = store_->environment().background;
    // The steps from the lines shown are worked out there too, from the lines as they stand now
    // (they stay the same while held); the model compares again if they changed meanwhile.
    asio::post(background, [this, alive, ticket, main, background, rows = std::move(rows), loadingOlder,
                            basis = model_->lines(), list = std::move(list), motion]() mutable {
        auto items = ListItems::build(*rows, loadingOlder);
        auto steps = ListItems::changes(*basis, items);
        asio::post(main, [this, alive, ticket, background, rows = std::move(rows), items = std::move(items),
                          basis = std::move(basis), steps = std::move(steps), list = std::move(list),
                          motion]() mutable {
            const auto drop = [&background](auto... values) {
                asio::post(background, [... values = std::move(values)] {});
            };
            const auto owner = alive.lock();
            if (!owner || !*owner || ticket != buildTicket_)
                return drop(std::move(rows), std::move(items), std::move(basis));
            building_ = false;
            drop(std::exchange(rows_, std::move(rows)));
            if (anotherList(list))
                model_->replace(std::move(items), motion);
            else
                model_->update(std::move(items), basis, std::move(steps), motion);
            shownList_ = std::move(list);
            // Often the last hold on the lines replaced.
            drop(std::move(basis));
            finishRefresh();
        });
    });
}

void MessageListController::refreshSelection() {
    if (!store_ || !model_) return;
    model_->setSelection(store_->selectionIDs());
    Q_EMIT selectionChanged();
    // The row the selection moved to, by a key, a command or a click, comes into view; the same
    // row staying selected while the lines change leaves the list where the person scrolled it.
    const int row = currentRow();
    model_->holdUnreadOf(row);
    auto current = row >= 0 ? rowIDAt(row) : std::nullopt;
    if (current == inView_) return;
    inView_ = std::move(current);
    if (inView_) Q_EMIT reached(row);
}

QObject* MessageListController::rows() const { return model_.get(); }

QObject* MessageListController::headerObject() const { return header_; }
QObject* MessageListController::tabStripObject() const { return tabStrip_; }
QObject* MessageListController::quickFiltersObject() const { return quickFilters_; }
QObject* MessageListController::emptyStateObject() const { return emptyState_; }
QObject* MessageListController::bulkSelectionObject() const { return bulkSelection_; }
QObject* MessageListController::rowActionsObject() const { return rowActions_; }
QObject* MessageListController::listStyleObject() const { return listStyle_; }
QObject* MessageListController::viewMenuObject() const { return viewMenu_; }
QObject* MessageListController::snoozeSheetObject() const { return snoozeSheet_; }

// --- Searching and paging ------------------------------------------------------------------

bool MessageListController::searchingServers() const {
    return store_ && store_->isSearchActive() && store_->isServerSearching() && !rows_->rows.empty();
}

void MessageListController::loadOlderForFilter() {
    // A filter that hides every loaded row must not stop paging: older pages load until a row
    // shows or nothing older remains.
    if (!store_ || !emptyState_->loading() || store_->quickFilter() == QuickFilter::all) return;
    if (!store_->isLoadingOlder() && store_->canLoadOlder()) store_->loadOlder();
}

void MessageListController::rowBuilt(QObject* row) const {
    EmptyTextFlags::release(qobject_cast<QQuickItem*>(row));
}

void MessageListController::rowShown(int row) {
    if (!store_ || store_->isSearchActive()) return;
    const auto* line = model_ ? model_->item(row) : nullptr;
    if (!line || line->kind != ListItem::Kind::thread || !line->thread) return;
    const auto last = ListItems::lastConversationKey(*rows_);
    bool isLast = !last.empty() && line->thread->id() == last;
    // Under a filter the list's last conversation may be hidden: the last line shown stands in.
    if (!isLast && store_->quickFilter() != QuickFilter::all) {
        const auto& items = model_->items();
        const auto lastThread = std::find_if(items.rbegin(), items.rend(),
                                             [](const ListItem& item) { return item.kind == ListItem::Kind::thread; });
        isLast = lastThread != items.rend() && lastThread->key == line->key;
    }
    if (!isLast) return;
    endRowID_ = line->rowID;
    endListed_ = store_->messages().size();
    store_->loadOlder();
}

void MessageListController::rowHidden(int row) {
    const auto* line = model_ ? model_->item(row) : nullptr;
    if (line && line->rowID == endRowID_) endRowID_.clear();
}

void MessageListController::loadOlderAtEnd() {
    // Only after a page that brought messages: a failing server is not asked again at once.
    if (endRowID_.empty() || store_->isLoadingOlder() || store_->messages().size() <= endListed_) return;
    if (const int row = model_->rowOf(endRowID_); row >= 0) {
        rowShown(row);
    } else {
        endRowID_.clear();
    }
}

// --- Desktop and toasts -------------------------------------------------------------------

void MessageListController::setDesktop(bool reduceMotion, bool screenReader) {
    reduceMotion_ = reduceMotion;
    screenReader_ = screenReader;
    Q_EMIT desktopChanged();
    Q_EMIT styleChanged();
}

QString MessageListController::toastText() const { return store_ && store_->toast() ? ListVariants::text(store_->toast()->text) : QString(); }
bool MessageListController::toastCanUndo() const { return store_ && store_->toast() && store_->toast()->canUndo; }
void MessageListController::undo() {
    if (store_) store_->performToastUndo();
}

// --- Rows ----------------------------------------------------------------------------------

std::optional<std::string> MessageListController::rowIDAt(int row) const {
    const auto* line = model_ ? model_->item(row) : nullptr;
    if (!line || line->rowID.empty()) return std::nullopt;
    return line->rowID;
}

SharedThread MessageListController::threadAt(int row) const {
    const auto* line = model_ ? model_->item(row) : nullptr;
    return line && line->kind == ListItem::Kind::thread ? line->thread : nullptr;
}

std::optional<std::string> MessageListController::currentID() const {
    if (!store_) return std::nullopt;
    // Extending a range moves the focus row; a single selection is its own.
    if (const auto& focus = store_->listUI().focusRow; focus && !store_->bulkSelection().empty()) return focus;
    if (const auto& id = store_->selectedMessageID()) return id;
    if (!anchor_.empty()) return anchor_;
    return std::nullopt;
}

int MessageListController::currentRow() const {
    const auto id = model_ ? currentID() : std::nullopt;
    return id ? model_->rowOf(*id) : -1;
}

QString MessageListController::currentRowID() const {
    const auto id = currentID();
    return id ? QString::fromStdString(*id) : QString();
}

void MessageListController::click(int row, int modifiers) {
    if (!store_) return;
    endMove_.reset();
    const auto* line = model_->item(row);
    if (!line) return;
    if (line->kind == ListItem::Kind::pinnedHeader) return togglePinnedFold();
    const auto id = rowIDAt(row);
    if (!id) return;
    if (modifiers & Qt::ShiftModifier) {
        int from = anchor_.empty() ? -1 : model_->rowOf(anchor_);
        if (from < 0) from = row;
        std::set<std::string> range;
        for (int i = std::min(from, row); i <= std::max(from, row); ++i)
            if (auto inRange = rowIDAt(i)) range.insert(*inRange);
        store_->updateSelection(range);
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        auto ids = store_->selectionIDs();
        if (!ids.erase(*id)) ids.insert(*id);
        anchor_ = *id;
        store_->updateSelection(ids);
        return;
    }
    anchor_ = *id;
    store_->updateSelection({*id});
}

void MessageListController::step(int delta, bool extend) {
    if (!store_ || !model_ || model_->rowCount() == 0) return;
    endMove_.reset();
    int row = currentRow();
    const int count = model_->rowCount();
    int next = row;
    do {
        next = next < 0 ? (delta > 0 ? 0 : count - 1) : next + delta;
    } while (next >= 0 && next < count && !rowIDAt(next));
    if (next < 0 || next >= count) return;
    selectRow(row, next, extend);
}

void MessageListController::selectRow(int from, int next, bool extend) {
    if (!extend) return click(next, 0);
    // Extending: the anchor stays, the range grows to the new row.
    if (anchor_.empty()) anchor_ = *rowIDAt(from < 0 ? next : from);
    std::set<std::string> range;
    const int start = model_->rowOf(anchor_);
    for (int i = std::min(start, next); i <= std::max(start, next); ++i)
        if (auto inRange = rowIDAt(i)) range.insert(*inRange);
    store_->changeListUI([id = *rowIDAt(next)](ListUIState& ui) { ui.focusRow = id; });
    store_->updateSelection(range);
}

void MessageListController::moveBy(int delta, bool extend) {
    if (!store_ || !model_ || model_->rowCount() == 0 || delta == 0) return;
    endMove_.reset();
    const int row = currentRow();
    const int count = model_->rowCount();
    // Without a current row the move starts just outside the list, on the side it comes from.
    const int from = row >= 0 ? row : delta > 0 ? -1 : count;
    const int target = static_cast<int>(std::clamp<long long>(static_cast<long long>(from) + delta, 0, count - 1));
    // The nearest row that can be selected, onwards first (headers and the loading line can't).
    const int towards = delta > 0 ? 1 : -1;
    int next = -1;
    for (int i = target; next < 0 && i >= 0 && i < count; i += towards)
        if (rowIDAt(i)) next = i;
    for (int i = target; next < 0 && i >= 0 && i < count; i -= towards)
        if (rowIDAt(i)) next = i;
    if (next < 0) return;
    if (next != row) selectRow(row, next, extend);
    Q_EMIT reached(next);
}

void MessageListController::toEnd(bool extend) {
    if (!store_ || !model_) return;
    endMove_ = EndMove{extend, store_->messages().size()};
    if (store_->canLoadOlder()) {
        if (!store_->isLoadingOlder()) store_->loadOlder();
        // The list shows that older mail is coming, then waits for the last of it.
        scheduleRefresh();
        return;
    }
    finishEnd();
}

bool MessageListController::awaitingEnd() {
    if (!endMove_) return false;
    if (!store_->isLoadingOlder()) {
        const std::size_t listed = store_->messages().size();
        // A page that brought nothing ends the wait: the server may be failing.
        if (!store_->canLoadOlder() || listed == endMove_->listed) return false;
        endMove_->listed = listed;
        store_->loadOlder();
        if (!store_->isLoadingOlder()) return false;
    }
    // The lines show the loading line once; the pages after it are taken in one go at the end.
    return shownLoadingOlder_;
}

void MessageListController::finishEnd() {
    // Still paging back, or the lines shown are not yet of every page loaded.
    if (store_->isLoadingOlder() || store_->listPipeline().computing() || building_) return;
    const bool extend = endMove_->extend;
    endMove_.reset();
    moveBy(model_->rowCount(), extend);
}

double MessageListController::wheelDistance(double angleDelta, double pixelDelta) const {
    if (pixelDelta != 0) return -pixelDelta;
    // A notch is 120 eighths of a degree; a line, one of the list's body lines.
    constexpr double lineHeight = 20;
    const int lines = QGuiApplication::styleHints()->wheelScrollLines();
    return -angleDelta / 120.0 * lines * lineHeight * listStyle_->textScale();
}

void MessageListController::selectAll() {
    if (!store_ || !model_) return;
    std::set<std::string> all;
    for (const auto& line : model_->items())
        if (line.kind == ListItem::Kind::thread && !line.rowID.empty()) all.insert(line.rowID);
    store_->updateSelection(all);
}

QVariantMap MessageListController::activate(int row) {
    // A multiple selection has no primary action: Return opens none of its rows.
    if (!store_ || store_->selectionIDs().size() > 1) return {};
    const auto* line = model_->item(row);
    if (!line) return {};
    if (line->kind == ListItem::Kind::group) {
        toggleGroup(row);
        return {};
    }
    const auto thread = threadAt(row);
    if (!thread) return {};
    const auto& latest = thread->latest();
    const auto info = store_->selectedMailboxInfo();
    if (latest.isDraft() || (info && info->specialUse == SpecialUse::drafts)) {
        // A draft reopens for writing, not for reading; one that can't be rebuilt opens nothing.
        const std::string id = latest.id();
        store_->updateSelection({id});
        if (const auto draft = store_->draftForEditing()) ComposeDraftOpener::open(*draft);
        return {};
    }
    return MessageRouteMap::forSummary(latest, *store_);
}

std::set<std::string> MessageListController::idsFor(int row) const {
    const auto id = rowIDAt(row);
    if (!id) return {};
    auto selection = store_->selectionIDs();
    if (selection.contains(*id)) return selection;
    return {*id};
}

QVariantList MessageListController::menu(int row) {
    if (!store_) return {};
    return ListVariants::menu(ListMenu::entries(*store_, *rows_, idsFor(row)));
}

void MessageListController::trigger(int row, const QString& action) {
    if (!store_) return;
    const auto ids = idsFor(row);
    const auto rows = rows_;  // held while the action changes the store
    const auto name = action.toStdString();
    const auto perform = [&] { ListMenu::perform(*store_, *rows, ids, name); };
    if (ListMenu::animated(name))
        ListMotion::run(perform);
    else
        perform();
}

void MessageListController::openAttachment(int row, int index) {
    const auto thread = threadAt(row);
    if (!store_ || !thread || index < 0) return;
    const auto named = std::ranges::find_if(thread->messages, [](const MessageSummary& message) {
        return message.attachmentNames && !message.attachmentNames->empty();
    });
    const MessageSummary& message = named == thread->messages.end() ? thread->latest() : *named;
    store_->rowActions(*thread, message, reduceMotion_).openAttachment(index);
}

QString MessageListController::needsReplyHelp(const QString& key) {
    return QString::fromStdString(NeedsReplyChip::help(key.toStdString()));
}

QVariantMap MessageListController::dragData(int row) const {
    const auto id = rowIDAt(row);
    if (!store_ || !id) return {};
    const std::string payload = store_->dragPayload(*id);
    QVariantMap data{{QStringLiteral("text/plain"), QString::fromStdString(payload)}};
    QStringList files;
    for (const auto& file : store_->dragMessageFiles(payload))
        files << QUrl::fromLocalFile(QString::fromStdString(file.string())).toString();
    if (!files.isEmpty()) data.insert(QStringLiteral("text/uri-list"), files.join(QStringLiteral("\r\n")));
    return data;
}

void MessageListController::copyRowCode(int row) {
    const auto thread = threadAt(row);
    if (!store_ || !thread) return;
    const auto subject = LetterContent::subjectOf(*thread);
    const auto& snippet = thread->latest().snippet;
    const auto code = OneTimeCodeRowChip::shared().cachedCode(subject, snippet);
    if (!code) return;
    const auto& messages = store_->messages();
    // The subject as the row shows it, which is where its code was found.
    const auto owner = std::ranges::find_if(messages, [&](const MessageSummary& message) {
        return message.snippet == snippet && DisplayLine::of(message.subject) == subject;
    });
    store_->copyCode(*code, owner == messages.end() ? std::nullopt : std::optional<MessageSummary>(*owner));
}

void MessageListController::accessibleAction(int row, const QString& name) {
    const auto* line = model_ ? model_->item(row) : nullptr;
    if (!store_ || !line) return;
    if (line->kind == ListItem::Kind::group) {
        if (name == QLatin1String("Expand") || name == QLatin1String("Collapse")) toggleGroup(row);
        else if (name == QLatin1String("Mark All as Read")) groupAction(row, QStringLiteral("read"));
        else if (name == QLatin1String("Archive All")) groupAction(row, QStringLiteral("archive"));
        return;
    }
    if (name == QLatin1String("Archive")) rowActions_->rowAction(row, QStringLiteral("archive"));
    else if (name == QLatin1String("Move to Trash")) rowActions_->rowAction(row, QStringLiteral("trash"));
    else if (name == QLatin1String("Mark as Read") || name == QLatin1String("Mark as Unread"))
        rowActions_->rowAction(row, QStringLiteral("read"));
    else if (name == QLatin1String("Star") || name == QLatin1String("Unstar")) rowActions_->rowAction(row, QStringLiteral("star"));
    else if (name == QStringLiteral("Snooze…")) rowActions_->rowAction(row, QStringLiteral("snooze"));
    else if (name == QLatin1String("Preview Attachment")) openAttachment(row, 0);
}

void MessageListController::toggleGroup(int row) {
    const auto* line = model_ ? model_->item(row) : nullptr;
    if (!store_ || !line || line->kind != ListItem::Kind::group) return;
    const std::string groupID = line->rowID;  // a copy: the lines change under the call
    ListMotion::run([&] { store_->toggleGroupExpanded(groupID); });
}

void MessageListController::announceFold(bool expanded) {
    Q_EMIT announced(expanded ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
}

QVariantList MessageListController::groupActions(int row) const {
    const auto* line = model_ ? model_->item(row) : nullptr;
    if (!line || line->kind != ListItem::Kind::group) return {};
    return {ListVariants::entry({{"action", QStringLiteral("read")},
                   {"title", QStringLiteral("Mark all %1 as read").arg(line->count)},
                   {"symbol", QStringLiteral("envelope.open")}}),
            ListVariants::entry({{"action", QStringLiteral("archive")},
                   {"title", QStringLiteral("Archive all %1").arg(line->count)},
                   {"symbol", QStringLiteral("archivebox")}})};
}

void MessageListController::groupAction(int row, const QString& action) {
    const auto* line = model_ ? model_->item(row) : nullptr;
    if (!store_ || !line || line->kind != ListItem::Kind::group) return;
    // A copy: both change the rows the line lives in.
    const std::string groupID = line->rowID;
    if (action == QLatin1String("read"))
        store_->markSenderGroupRead(groupID);
    else if (action == QLatin1String("archive"))
        ListMotion::run([&] { store_->archiveSenderGroup(groupID); });
}

void MessageListController::togglePinnedFold() {
    if (store_) ListMotion::run([&] { store_->togglePinnedGroupFolded(); });
}

}  // namespace corvane
