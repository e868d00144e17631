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

#include "Accounts/SnoozeBook.h"
#include "Kit/qt/ComposeDraftOpener.h"
#include "Kit/qt/MessageRouteMap.h"
#include "Kit/qt/StoreObject.h"
#include "Kit/qt/WhenPickerModel.h"
#include "List/core/FilterMenu.h"
#include "List/core/LetterContent.h"
#include "List/core/ListItems.h"
#include "List/core/ListMenu.h"
#include "Kit/core/ListStyleMetrics.h"
#include "List/core/NeedsReplyChip.h"
#include "List/core/OneTimeCodeRowChip.h"
#include "List/core/SnoozeMenuItems.h"
#include "List/core/SnoozedMenu.h"
#include "List/qt/AttachmentsBrowserModel.h"
#include "List/qt/EmptyTextFlags.h"
#include "List/qt/JunkReaderModel.h"
#include "List/qt/ListDesktop.h"
#include "List/qt/ListRowsModel.h"
#include "List/qt/PageCorpus.h"
#include "List/qt/PileStackModel.h"
#include "List/qt/SearchScopeController.h"
#include "List/qt/SubscriptionsPageModel.h"
#include "MailStore/core/EmptyListText.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/ListTitle.h"
#include "MessageList/SwipeConfig.h"
#include "Support/LinuxWording.h"

namespace corvane {

namespace {

QString qstr(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The chips and the title call the flagged filter "Starred".
QString filterTitle(QuickFilter filter) {
    return filter == QuickFilter::flagged ? QStringLiteral("Starred") : qstr(filter.title());
}

QVariantMap entry(std::initializer_list<std::pair<QString, QVariant>> values) {
    QVariantMap map;
    for (const auto& [key, value] : values) map.insert(key, value);
    return map;
}

QVariantList menuList(const std::vector<ListMenuEntry>& entries) {
    QVariantList list;
    for (const auto& item : entries)
        list.append(entry({{"action", qstr(item.action)},
                           {"title", qstr(item.title)},
                           {"enabled", item.enabled},
                           {"destructive", item.destructive},
                           {"heading", item.heading},
                           {"submenu", menuList(item.submenu)}}));
    return list;
}

}  // namespace

MessageListController::MessageListController(QObject* parent)
    : QObject(parent), metrics_(std::make_unique<ListStyleMetrics>()) {
    reduceMotion_ = ListDesktop::reduceMotion();
    screenReader_ = ListDesktop::screenReaderRunning();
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
    ++buildTicket_;
    building_ = false;
    rows_ = std::make_shared<const ListRows>();
    snoozeFlight_ = store ? store->requests().snoozeFlight : 0;
    shownMailbox_ = store ? store->selectedMailbox() : std::nullopt;
    if (store_) {
        connectStore();
        if (const auto& defaults = store_->environment().defaults) {
            *metrics_ = ListStyleMetrics::fromDefaults(*defaults);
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
                        *metrics_ = ListStyleMetrics::fromDefaults(*store_->environment().defaults);
                        Q_EMIT styleChanged();
                        scheduleRefresh();
                    },
                    Qt::QueuedConnection);
            });
        }
        refresh();
    }
    syncSnoozeSheet();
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
    on(StoreGroup::requests, [this] {
        // Only a change of the count flies the clock, never the list's first showing.
        if (const auto flight = store_->requests().snoozeFlight; flight != snoozeFlight_) {
            snoozeFlight_ = flight;
            if (!reduceMotion_) Q_EMIT snoozeFlew();
        }
        refreshSelection();
        syncSnoozeSheet();
        scheduleRefresh();
    });
}

void MessageListController::disconnectStore() {
    if (!store_) return;
    for (const auto& [group, token] : connections_) store_->changed(static_cast<StoreGroup>(group)).disconnect(token);
    connections_.clear();
}

void MessageListController::scheduleRefresh() {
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
        LinesList list{source, options.showsTabs, options.tab, options.showsTabs ? options.customTab : std::nullopt};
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
            buildInBackground(std::move(rows), loadingOlder, std::move(list));
            return;
        }
        ++buildTicket_;  // a long list's lines still being built are out of date
        building_ = false;
        shownSource_ = std::move(source);
        rows_ = std::move(rows);
        showLines(ListItems::build(*rows_, loadingOlder), list);
    } else {
        // The same lines: only what they read from the store (pins, mutes, VIPs) may differ.
        model_->touch();
    }
    finishRefresh();
}

std::optional<MessageListController::LinesSource> MessageListController::linesSource() const {
    const auto& key = store_->listPipeline().key();
    if (!key) return std::nullopt;
    return LinesSource{key->mailbox, key->conversations, key->search.terms.empty()};
}

bool MessageListController::anotherTab(const LinesList& list) const {
    return shownList_ && shownList_->source == list.source &&
           (shownList_->showsTabs != list.showsTabs || shownList_->tab != list.tab ||
            shownList_->customTab != list.customTab);
}

void MessageListController::showLines(std::vector<ListItem> items, const LinesList& list) {
    if (anotherTab(list))
        model_->replace(std::move(items));
    else
        model_->update(std::move(items));
    shownList_ = list;
}

void MessageListController::finishRefresh() {
    refreshSelection();
    emptyEditTab_.clear();
    emptyEditFilter_.clear();
    empty_ = emptyState(emptyEditTab_, emptyEditFilter_);
    loadOlderForFilter();
    loadOlderAtEnd();
    Q_EMIT changed();
    if (endMove_) finishEnd();
}

void MessageListController::buildInBackground(std::shared_ptr<const ListRows> rows, bool loadingOlder,
                                              LinesList list) {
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
                            basis = model_->lines(), list = std::move(list)]() mutable {
        auto items = ListItems::build(*rows, loadingOlder);
        auto steps = ListItems::changes(*basis, items);
        asio::post(main, [this, alive, ticket, background, rows = std::move(rows), items = std::move(items),
                          basis = std::move(basis), steps = std::move(steps), list = std::move(list)]() mutable {
            const auto drop = [&background](auto... values) {
                asio::post(background, [... values = std::move(values)] {});
            };
            const auto owner = alive.lock();
            if (!owner || !*owner || ticket != buildTicket_)
                return drop(std::move(rows), std::move(items), std::move(basis));
            building_ = false;
            drop(std::exchange(rows_, std::move(rows)));
            if (anotherTab(list))
                model_->replace(std::move(items));
            else
                model_->update(std::move(items), basis, std::move(steps));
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
}

QObject* MessageListController::rows() const { return model_.get(); }

// --- Header --------------------------------------------------------------------------------

QString MessageListController::title() const {
    if (!store_) return {};
    const auto& ref = store_->selectedMailbox();
    std::string base;
    if (auto virtualTitle = store_->virtualMailboxTitle(ref)) base = *virtualTitle;
    else if (ref && *ref == MailboxRef::allInboxes()) base = store_->unifiedInboxTitle();
    else if (ref && *ref == MailboxRef::screener()) base = "The Screener";
    else if (ref && *ref == MailboxRef::blocked()) base = "Blocked";
    else if (ref && *ref == MailboxRef::outbox()) base = "Outbox";
    else if (auto favorite = store_->smartListTitle(ref))
        base = *favorite;
    else if (auto info = store_->selectedMailboxInfo()) base = info->displayName();
    else base = "Corvane";
    std::optional<std::string> tab;
    if (store_->showsInboxTabs()) {
        if (auto custom = store_->selectedCustomTab()) tab = custom->name;
        else tab = std::string(store_->inboxTab().title());
    }
    std::optional<std::string> filter;
    if (store_->quickFilter() != QuickFilter::all) filter = filterTitle(store_->quickFilter()).toStdString();
    return qstr(ListTitle::title(base, tab, filter, store_->isSearchActive()));
}

QString MessageListController::subtitle() const {
    if (!store_) return {};
    // Always the plural noun, the digits ungrouped.
    const auto count = [](std::int64_t n, const char* noun) {
        return QString::number(n) + QLatin1String(noun);
    };
    if (!store_->bulkSelection().empty())
        if (const auto selected = static_cast<std::int64_t>(store_->selectedThreads(*rows_).size());
            selected > 1)
            return count(selected, " selected");
    const auto& ref = store_->selectedMailbox();
    if (!ref) return {};
    if (ref->accountID == MailboxRef::virtualAccountID()) {
        if (!store_->isUnifiedInboxSelected())
            return count(static_cast<std::int64_t>(store_->messages().size()), " messages");
        if (const auto unread = store_->totalUnread(); unread > 0) return count(unread, " unread");
        return count(static_cast<std::int64_t>(store_->accounts().size()), " accounts");
    }
    const auto info = store_->selectedMailboxInfo();
    if (!info) return {};
    if (info->unreadCount >= 1) return count(info->unreadCount, " unread");
    if (info->totalCount >= 1) return count(info->totalCount, " messages");
    return {};
}

bool MessageListController::titleMenuEnabled() const {
    if (!store_ || store_->isSearchActive()) return false;
    return store_->accounts().size() > 1 || store_->showsInboxTabs();
}

QVariantList MessageListController::titleMenu() const {
    QVariantList menu;
    if (!titleMenuEnabled()) return menu;
    const auto choice = [](const QString& title, const QString& action, bool checked) {
        return entry({{"heading", false}, {"title", title}, {"action", action}, {"checked", checked}});
    };
    const auto heading = [](const QString& title) {
        return entry({{"heading", true}, {"title", title}, {"action", QString()}, {"checked", false}});
    };
    const auto& selected = store_->selectedMailbox();
    if (store_->accounts().size() > 1) {
        menu.append(heading(QStringLiteral("Show")));
        menu.append(choice(qstr(store_->unifiedInboxTitle()), QStringLiteral("unified"),
                           store_->isUnifiedInboxSelected()));
        for (const auto& account : store_->accounts()) {
            const auto inbox = store_->specialMailbox(SpecialUse::inbox, account.id);
            if (!inbox) continue;
            const bool checked = selected && selected->accountID == account.id && selected->path == inbox->path;
            menu.append(choice(qstr(account.email), qstr("account:" + account.id.string()), checked));
        }
    }
    if (store_->showsInboxTabs()) {
        const auto custom = store_->selectedCustomTab();
        menu.append(heading(QStringLiteral("Tab")));
        for (const auto tab : InboxTab::allCases())
            menu.append(choice(qstr(tab.title()), qstr("tab:" + std::string(tab.rawValue())),
                               !custom && store_->inboxTab() == tab));
        for (const auto& tab : store_->organizer().layout.customTabs)
            menu.append(
                choice(qstr(tab.name), qstr("custom:" + tab.id.string()), custom && custom->id == tab.id));
    }
    return menu;
}

void MessageListController::chooseTitle(const QString& action) {
    if (!store_) return;
    const auto text = action.toStdString();
    if (text == "unified") return store_->setSelectedMailbox(MailboxRef::allInboxes());
    if (text.starts_with("account:")) {
        const auto id = Uuid::parse(text.substr(8));
        if (!id) return;
        if (const auto inbox = store_->specialMailbox(SpecialUse::inbox, *id)) store_->setSelectedMailbox(MailboxRef{*id, inbox->path});
        return;
    }
    if (text.starts_with("tab:") || text.starts_with("custom:")) selectTab(action.mid(action.indexOf(u':') + 1));
}

bool MessageListController::showsTabs() const { return store_ && store_->showsInboxTabs(); }

QVariantList MessageListController::tabs() const {
    QVariantList list;
    if (!showsTabs()) return list;
    const auto custom = store_->selectedCustomTab();
    auto countText = [](std::int64_t count) {
        return count >= 1000 ? QStringLiteral("999+") : count > 0 ? QString::number(count) : QString();
    };
    // The store's counts: unread from the inbox itself, not from the pages loaded so far.
    const auto targetCounts = store_->tabTargetCounts();
    const auto countsOf = [&targetCounts](const TabTarget& target) {
        const auto found = targetCounts.find(target);
        return found == targetCounts.end() ? ListRows::Count{} : found->second;
    };
    for (const auto tab : InboxTab::allCases()) {
        const auto counts = countsOf(TabTarget::builtIn(tab));
        list.append(entry({{"id", qstr(tab.rawValue())},
                           {"title", qstr(tab.title())},
                           {"symbol", QString()},
                           {"unread", countText(counts.unread)},
                           {"selected", !custom && store_->inboxTab() == tab},
                           {"custom", false},
                           {"accessibleName", QStringLiteral("%1 tab, %2 unread").arg(qstr(tab.title())).arg(counts.unread)},
                           {"help", QStringLiteral("%1: %2 conversations, %3 unread")
                                        .arg(qstr(tab.title()))
                                        .arg(counts.rows)
                                        .arg(counts.unread)}}));
    }
    const auto& customTabs = store_->organizer().layout.customTabs;
    for (const auto& tab : customTabs) {
        const auto counts = countsOf(TabTarget::custom(tab.id));
        // A custom tab's own symbol is for its editor and menus; the strip shows names only.
        list.append(entry({{"id", qstr(tab.id.string())},
                           {"title", qstr(tab.name)},
                           {"symbol", QString()},
                           {"first", tab.id == customTabs.front().id},
                           {"last", tab.id == customTabs.back().id},
                           {"unread", countText(counts.unread)},
                           {"selected", custom && custom->id == tab.id},
                           {"custom", true},
                           {"accessibleName", QStringLiteral("%1 tab, %2 unread").arg(qstr(tab.name)).arg(counts.unread)},
                           {"help", QStringLiteral("%1: %2 conversations, %3 unread").arg(qstr(tab.name)).arg(counts.rows).arg(counts.unread)}}));
    }
    return list;
}

void MessageListController::selectTab(const QString& tab) {
    if (!store_) return;
    const auto text = tab.toStdString();
    if (const auto builtIn = InboxTab::fromRawValue(text)) return store_->selectInboxTab(*builtIn);
    const auto id = Uuid::parse(text);
    if (!id) return;
    // Views that read the organizer hear of the change before it is made.
    store_->changed(StoreGroup::settings).emit();
    store_->organizer().selectedCustomTab = *id;
    scheduleRefresh();
}

void MessageListController::moveTab(const QString& id, int by) {
    const auto tab = Uuid::parse(id.toStdString());
    if (!store_ || !tab) return;
    store_->changed(StoreGroup::settings).emit();
    store_->organizer().moveCustomTab(*tab, by);
    scheduleRefresh();
}

QString MessageListController::deleteTabQuestion(const QString& id) const {
    const auto tab = Uuid::parse(id.toStdString());
    if (!store_ || !tab) return {};
    auto& organizer = store_->organizer();
    const auto found = std::ranges::find(organizer.layout.customTabs, *tab, &CustomTab::id);
    if (found == organizer.layout.customTabs.end()) return {};
    const auto referring = std::ranges::count_if(organizer.rules.rules, [&](const MailRule& rule) {
        return std::ranges::any_of(rule.actions, [&](const RuleAction& action) {
            const auto* move = std::get_if<RuleAction::MoveToTab>(&action.value);
            return move && move->tab.customID() == *tab;
        });
    });
    if (referring == 0) return {};
    return QStringLiteral("“%1” is used by %2. Deleting the tab also removes those “Move to Tab” actions.")
        .arg(qstr(found->name), referring == 1 ? QStringLiteral("1 rule") : QStringLiteral("%1 rules").arg(referring));
}

void MessageListController::deleteTab(const QString& id) {
    const auto tab = Uuid::parse(id.toStdString());
    if (!store_ || !tab) return;
    store_->changed(StoreGroup::settings).emit();
    store_->organizer().deleteCustomTab(*tab);
    scheduleRefresh();
}

void MessageListController::editTab(const QString& id) {
    const auto tab = Uuid::parse(id.toStdString());
    if (!store_ || !tab) return;
    const auto& tabs = store_->organizer().layout.customTabs;
    const auto found = std::ranges::find(tabs, *tab, &CustomTab::id);
    if (found == tabs.end()) return;
    const CustomTab copy = *found;
    store_->changed(StoreGroup::settings).emit();
    store_->organizer().editingTab = copy;
}

void MessageListController::editFilter(const QString& id) {
    const auto filter = Uuid::parse(id.toStdString());
    if (!store_ || !filter) return;
    const auto& filters = store_->organizer().layout.smartMailboxes;
    const auto found = std::ranges::find(filters, *filter, &SmartMailbox::id);
    if (found == filters.end()) return;
    const SmartMailbox copy = *found;
    // The editor sheet follows the organizer's slot, which it reads on the books' change.
    store_->changed(StoreGroup::books).emit();
    store_->organizer().editingFilter = copy;
}

void MessageListController::newTab() {
    if (!store_) return;
    store_->changed(StoreGroup::settings).emit();
    store_->organizer().editingTab = MailOrganizer::newCustomTab();
}

QVariantList MessageListController::filters() const {
    QVariantList list;
    if (!store_) return list;
    for (const auto filter : QuickFilter::allCases()) {
        const auto found = rows_->filterCounts.find(filter);
        const auto count = found == rows_->filterCounts.end() ? 0 : found->second;
        // Only the Unread chip carries its number.
        const QString countText = filter != QuickFilter::unread || count == 0 ? QString()
                                  : count >= 1000                            ? QStringLiteral("999+")
                                                                             : QString::number(count);
        // The tooltip names Starred by its flag.
        const QString tooltipName = filter == QuickFilter::flagged ? QStringLiteral("flagged") : filterTitle(filter).toLower();
        const QString tooltip = filter == QuickFilter::all ? QStringLiteral("Show all messages")
                                                           : QStringLiteral("Show only %1 (%2)").arg(tooltipName).arg(count);
        const QString spoken = QStringLiteral("%1 filter, %2 %3")
                                   .arg(filterTitle(filter))
                                   .arg(count)
                                   .arg(count == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
        list.append(entry({{"name", qstr(filter.rawValue())},
                           {"title", filterTitle(filter)},
                           {"symbol", qstr(filter.symbolName())},
                           {"count", countText},
                           {"tooltip", tooltip},
                           {"accessibleName", spoken},
                           {"active", store_->quickFilter() == filter}}));
    }
    return list;
}

QString MessageListController::quickFilter() const { return store_ ? qstr(store_->quickFilter().rawValue()) : QStringLiteral("all"); }

void MessageListController::setQuickFilter(const QString& filter) {
    if (!store_) return;
    if (const auto chosen = QuickFilter::fromRawValue(filter.toStdString())) store_->setQuickFilter(*chosen);
}

void MessageListController::showAll() { setQuickFilter(QStringLiteral("all")); }

QVariantList MessageListController::filterMenu() const {
    QVariantList list;
    if (!store_) return list;
    for (const auto& item : FilterMenu::items(rows_->filterCounts, store_->quickFilter()))
        list.append(entry({{"name", qstr(item.filter.rawValue())},
                           {"title", qstr(item.title)},
                           {"symbol", qstr(item.symbol)},
                           {"checked", item.checked}}));
    return list;
}

QString MessageListController::filterSymbol() const {
    return qstr(FilterMenu::labelSymbol(store_ ? store_->quickFilter() : QuickFilter(QuickFilter::all)));
}
bool MessageListController::filterActive() const { return store_ && store_->quickFilter() != QuickFilter::all; }
QString MessageListController::filterTooltip() const {
    return qstr(FilterMenu::tooltip(store_ ? store_->quickFilter() : QuickFilter(QuickFilter::all)));
}
QString MessageListController::filterValue() const {
    return qstr(FilterMenu::accessibleValue(store_ ? store_->quickFilter() : QuickFilter(QuickFilter::all)));
}

// --- Snoozed badge -------------------------------------------------------------------------

bool MessageListController::showsSnoozed() const {
    return store_ && !store_->isSearchActive() && !store_->snoozedEntries().empty();
}
QString MessageListController::snoozedLabel() const {
    return store_ ? qstr(SnoozedMenu::label(store_->snoozedEntries().size())) : QString();
}
QString MessageListController::snoozedTooltip() const {
    return store_ ? qstr(SnoozedMenu::tooltip(store_->snoozedEntries().size())) : QString();
}
QString MessageListController::snoozedAccessibleLabel() const {
    return store_ ? qstr(SnoozedMenu::accessibleLabel(store_->snoozedEntries().size())) : QString();
}
QString MessageListController::snoozedHeading() const { return qstr(SnoozedMenu::heading); }

QStringList MessageListController::snoozedEntries() const {
    QStringList list;
    if (!store_) return list;
    const auto now = store_->snoozeClock ? store_->snoozeClock() : std::chrono::system_clock::now();
    for (const auto& snoozed : store_->snoozedEntries())
        list.append(qstr(SnoozedMenu::itemTitle(snoozed.entry.subject, snoozed.entry.until, now)));
    return list;
}

QString MessageListController::snoozeNote() const {
    return qstr(
        LinuxWording::localized("Hidden on this Mac only; it comes back on top with a notification."));
}

void MessageListController::syncSnoozeSheet() {
    std::string wanted;
    QString subject;
    if (store_) {
        if (const auto& waiting = store_->requests().snoozeRequest) {
            wanted = waiting->id();
            subject = qstr(waiting->subject());
        } else if (store_->listUI().bulkSnoozeOpen) {
            wanted = "bulk";
            subject = qstr(MailStore::selectionTitle(store_->selectedThreads(store_->listRows())));
        }
    }
    if (wanted == snoozeSheetFor_) return;
    // The pick that closes the sheet runs inside the old picker: it goes later.
    if (snoozePicker_) snoozePicker_->deleteLater();
    snoozePicker_ = nullptr;
    snoozeSheetFor_.clear();
    snoozeSubject_.clear();
    std::optional<WhenPicker> picker;
    if (wanted == "bulk") {
        picker = SnoozeMenuItems::picker(
            *store_,
            [store = store_](Date until) {
                store->changeListUI([](ListUIState& ui) { ui.bulkSnoozeOpen = false; });
                store->snoozeSelection(until);
            },
            [store = store_] { store->changeListUI([](ListUIState& ui) { ui.bulkSnoozeOpen = false; }); });
    } else if (!wanted.empty()) {
        const MessageThread conversation = *store_->requests().snoozeRequest;
        picker = SnoozeMenuItems::picker(
            *store_,
            [store = store_, conversation](Date until) {
                store->changeRequests([](StoreRequests& requests) { requests.snoozeRequest.reset(); });
                store->snoozeSelected(conversation, until);
            },
            [store = store_] {
                store->changeRequests([](StoreRequests& requests) { requests.snoozeRequest.reset(); });
            });
    }
    if (picker) {
        snoozePicker_ = new WhenPickerModel(std::move(*picker), this);
        snoozeSheetFor_ = wanted;
        snoozeSubject_ = subject.isEmpty() && wanted != "bulk" ? QStringLiteral("(no subject)") : subject;
    }
    Q_EMIT snoozeSheetChanged();
}

void MessageListController::unsnooze(int index) {
    if (!store_) return;
    const auto entries = store_->snoozedEntries();
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
    store_->unsnooze(entries[static_cast<std::size_t>(index)].entry.messageID, entries[static_cast<std::size_t>(index)].account.id);
}

// --- Empty and loading states ------------------------------------------------------------

bool MessageListController::loading() const { return empty_.loading; }

bool MessageListController::searchingServers() const {
    return store_ && store_->isSearchActive() && store_->isServerSearching() && !rows_->rows.empty();
}

MessageListController::Empty MessageListController::emptyState(QString& editsTab, QString& editsFilter) const {
    Empty empty;
    if (!store_ || !rows_->rows.empty() || !rows_->pinned.empty()) return empty;
    if (store_->accounts().empty()) return {QStringLiteral("No Accounts"), QStringLiteral("tray"), {}, false, false};
    if (store_->isSyncing() && store_->messages().empty())
        return {QStringLiteral("Loading messages…"), {}, {}, false, true};
    if (store_->isSearchActive() || store_->isServerSearching())
        return {QStringLiteral("No Results"), QStringLiteral("magnifyingglass"), QStringLiteral("Try a different search."), false, false};
    const auto filter = store_->quickFilter();
    if (filter != QuickFilter::all && !store_->messages().empty()) {
        // Older pages may still hold mail the filter shows: they load before the list says none.
        if (store_->canLoadOlder() || store_->isLoadingOlder())
            return {QStringLiteral("Loading older messages…"), {}, {}, false, true};
        const QString name = filter == QuickFilter::flagged ? QStringLiteral("Flagged") : qstr(filter.title());
        const QString description = filter == QuickFilter::vips
                                        ? QStringLiteral("Right-click a message and choose “Add Sender to VIPs”.")
                                        : QStringLiteral("Nothing here matches this filter.");
        return {QStringLiteral("No %1 Messages").arg(name), qstr(filter.symbolName()), description, true, false};
    }
    // A unified folder, To Reply and the smart filters each say what would show there.
    const auto& selected = store_->selectedMailbox();
    const auto fromText = [&editsFilter](const EmptyListText& text) {
        if (text.editFilter) editsFilter = qstr(text.editFilter->string());
        return Empty{qstr(text.title), qstr(text.symbol), qstr(text.message), false, false};
    };
    if (const auto unified = EmptyListText::unifiedFolder(selected)) return fromText(*unified);
    if (selected && MailStore::isVirtual(*selected)) return fromText(EmptyListText::derivedList(*store_));
    if (store_->showsInboxTabs()) {
        if (const auto custom = store_->selectedCustomTab()) {
            editsTab = qstr(custom->id.string());
            return {QStringLiteral("Nothing in %1.").arg(qstr(custom->name)), QStringLiteral("tray"),
                    QStringLiteral("Mail matching this tab's rules shows up here."), false, false};
        }
        if (!store_->messages().empty()) {
            const auto tab = store_->inboxTab();
            return {tab == InboxTab::primary ? QStringLiteral("Nothing from people right now.")
                                             : QStringLiteral("Nothing in %1.").arg(qstr(tab.title())),
                    QStringLiteral("tray"),
                    QStringLiteral("Corvane sorts mail into tabs on this computer from its headers. Right-click a message ▸ "
                                   "Move to Tab to correct it."),
                    false, false};
        }
    }
    if (selected && selected->accountID != MailboxRef::virtualAccountID()) {
        const auto junk = store_->specialMailbox(SpecialUse::junk, selected->accountID);
        if (junk && junk->path == selected->path) return {QStringLiteral("No Junk"), QStringLiteral("xmark.bin"), {}, false, false};
    }
    if (!selected) return empty;
    return {QStringLiteral("No Messages"), QStringLiteral("tray"), {}, false, false};
}

void MessageListController::loadOlderForFilter() {
    // A filter that hides every loaded row must not stop paging: older pages load until a row
    // shows or nothing older remains.
    if (!store_ || !empty_.loading || store_->quickFilter() == QuickFilter::all) return;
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

// --- Look ----------------------------------------------------------------------------------

namespace {

SwipeConfig storedSwipes(const MailStore* store) {
    const auto& defaults = store ? store->environment().defaults : nullptr;
    return SwipeConfig::fromStorageValue(defaults ? defaults->text(ListStyleMetrics::swipeActionsKey) : std::nullopt);
}

// The theme colour (its name among the kit's colours) a swipe button is drawn in.
std::string_view swipeTint(SwipeAction action) {
    if (action == SwipeAction::none) return "inkSoft";
    if (action == SwipeAction::star) return "flag";
    if (action == SwipeAction::trash) return "alert";
    if (action == SwipeAction::snooze) return "snoozed";
    if (action == SwipeAction::replyLater) return "replyLater";
    if (action == SwipeAction::setAside) return "setAside";
    return "accent";
}

}  // namespace

bool MessageListController::compact() const { return metrics_->density == ListDensity::compact; }
int MessageListController::previewLines() const { return static_cast<int>(metrics_->preview.rawValue()); }
double MessageListController::textScale() const { return metrics_->textSize.scale(); }
QString MessageListController::rowDensity() const { return qstr(corvane::rawValue(metrics_->rowDensity)); }
bool MessageListController::showsChips() const { return metrics_->showsAttachmentChips; }
bool MessageListController::showsPills() const { return metrics_->showsPills; }
bool MessageListController::addressOnHover() const { return metrics_->senderAddressOnHover; }

bool MessageListController::hoverActions() const {
    const auto& defaults = store_ ? store_->environment().defaults : nullptr;
    return !screenReader_ && (!defaults || defaults->boolean(ListStyleMetrics::hoverActionsKey).value_or(true));
}

bool MessageListController::swipesActive() const { return storedSwipes(store_).isActive(screenReader_); }

bool MessageListController::vipsFirst() const {
    const auto& defaults = store_ ? store_->environment().defaults : nullptr;
    return defaults && defaults->boolean(ListStyleMetrics::vipsFirstKey).value_or(false);
}

bool MessageListController::conversationView() const { return store_ && store_->conversationView(); }

QString MessageListController::groupBySenderTitle() const {
    if (!store_ || !store_->showsInboxTabs() || store_->isCustomTabSelected()) return {};
    return QStringLiteral("Group %1 by Sender").arg(qstr(store_->inboxTab().title()));
}

bool MessageListController::inboxSelected() const { return store_ && store_->isInboxSelected(); }
bool MessageListController::hasVips() const { return store_ && !store_->vips().isEmpty(); }

bool MessageListController::groupBySender() const {
    return store_ && store_->listUI().groupedTabs.contains(store_->inboxTab());
}

void MessageListController::setDesktop(bool reduceMotion, bool screenReader) {
    reduceMotion_ = reduceMotion;
    screenReader_ = screenReader;
    Q_EMIT desktopChanged();
    Q_EMIT styleChanged();
}

void MessageListController::setRowDensity(const QString& density) {
    if (!store_ || !store_->environment().defaults) return;
    if (const auto chosen = rowDensityFromRaw(density.toStdString()))
        ListStyleMetrics::writeRowDensity(*store_->environment().defaults, *chosen);
}

void MessageListController::setPreviewLines(int lines) {
    if (store_ && store_->environment().defaults)
        (void)store_->environment().defaults->set(ListStyleMetrics::previewLinesKey, std::int64_t{std::clamp(lines, 0, 2)});
}

void MessageListController::setSetting(const QString& key, bool on) {
    if (!store_ || !store_->environment().defaults) return;
    static const std::set<std::string_view> switches{ListStyleMetrics::addressOnHoverKey, ListStyleMetrics::attachmentChipsKey,
                                                     ListStyleMetrics::pillsKey, ListStyleMetrics::vipsFirstKey,
                                                     ListStyleMetrics::hoverActionsKey};
    const auto name = key.toStdString();
    if (!switches.contains(name)) return;
    (void)store_->environment().defaults->set(name, on);
    // The rows read "VIPs first" through the store's options.
    if (name == ListStyleMetrics::vipsFirstKey) scheduleRefresh();
}

void MessageListController::setConversationView(bool on) {
    if (store_) store_->setConversationView(on);
}

void MessageListController::setGroupBySender(bool on) {
    if (!store_) return;
    store_->setGroupBySender(on, store_->inboxTab());
    scheduleRefresh();
}

// --- Toasts and the bulk selection ---------------------------------------------------------

QString MessageListController::toastText() const { return store_ && store_->toast() ? qstr(store_->toast()->text) : QString(); }
bool MessageListController::toastCanUndo() const { return store_ && store_->toast() && store_->toast()->canUndo; }
void MessageListController::undo() {
    if (store_) store_->performToastUndo();
}

int MessageListController::bulkCount() const {
    if (!store_ || store_->bulkSelection().empty()) return 0;
    return static_cast<int>(store_->selectedThreads(*rows_).size());
}

QString MessageListController::bulkTitle() const {
    const int count = bulkCount();
    if (count == 0) return {};
    return count == 1 ? QStringLiteral("1 conversation selected") : QStringLiteral("%1 conversations selected").arg(count);
}

QString MessageListController::bulkMessages() const {
    if (!store_ || store_->bulkSelection().empty()) return {};
    const auto threads = store_->selectedThreads(*rows_);
    std::size_t messages = 0;
    for (const auto& thread : threads) messages += thread.messages.size();
    return messages > threads.size() ? QStringLiteral("%1 messages").arg(messages) : QString();
}

bool MessageListController::bulkHasUnread() const {
    if (!store_ || store_->bulkSelection().empty()) return false;
    const auto threads = store_->selectedThreads(*rows_);
    return std::ranges::any_of(threads, [](const MessageThread& thread) { return thread.unreadCount() > 0; });
}

bool MessageListController::bulkAllStarred() const {
    if (!store_ || store_->bulkSelection().empty()) return false;
    const auto threads = store_->selectedThreads(*rows_);
    return !threads.empty() && std::ranges::all_of(threads, [](const MessageThread& thread) { return thread.isFlagged(); });
}

bool MessageListController::bulkSnoozed() const {
    if (!store_ || store_->bulkSelection().empty()) return false;
    std::set<std::string> snoozed;
    for (const auto& pending : store_->snoozedEntries()) snoozed.insert(pending.entry.messageID);
    const auto threads = store_->selectedThreads(*rows_);
    return !threads.empty() && std::ranges::all_of(threads, [&](const MessageThread& thread) {
        return std::ranges::any_of(thread.messages, [&](const MessageSummary& message) {
            const auto key = SnoozeBook::keyFor(message.messageID);
            return key && snoozed.contains(*key);
        });
    });
}

void MessageListController::bulk(const QString& action) {
    if (!store_ || store_->bulkSelection().empty()) return;
    // The selection's own commands: a sender-group row's menu holds none of them.
    ListMenu::performOnSelection(*store_, action.toStdString());
}

QVariantList MessageListController::snoozeChoices() const {
    QVariantList list;
    if (!store_) return list;
    for (const auto& choice : SnoozeMenuItems::choices(*store_)) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(choice.date.time_since_epoch()).count();
        list.append(entry({{"title", qstr(choice.title)}, {"until", QVariant::fromValue<qint64>(ms)}}));
    }
    return list;
}

void MessageListController::snoozeSelection(qint64 until) {
    if (store_) store_->snoozeSelection(Date{} + std::chrono::milliseconds(until));
}

void MessageListController::snoozeSelectionCustom() {
    if (store_ && !store_->bulkSelection().empty())
        store_->changeListUI([](ListUIState& ui) { ui.bulkSnoozeOpen = true; });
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

int MessageListController::currentRow() const {
    if (!store_ || !model_) return -1;
    // Extending a range moves the focus row; a single selection is its own.
    if (const auto& focus = store_->listUI().focusRow; focus && !store_->bulkSelection().empty()) return model_->rowOf(*focus);
    if (const auto& id = store_->selectedMessageID()) return model_->rowOf(*id);
    if (!anchor_.empty()) return model_->rowOf(anchor_);
    return -1;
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
    return -angleDelta / 120.0 * lines * lineHeight * textScale();
}

void MessageListController::selectAll() {
    if (!store_ || !model_) return;
    std::set<std::string> all;
    for (const auto& line : model_->items())
        if (line.kind == ListItem::Kind::thread && !line.rowID.empty()) all.insert(line.rowID);
    store_->updateSelection(all);
}

QVariantMap MessageListController::activate(int row) {
    if (!store_) return {};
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
    return menuList(ListMenu::entries(*store_, *rows_, idsFor(row)));
}

void MessageListController::trigger(int row, const QString& action) {
    if (!store_) return;
    const auto ids = idsFor(row);
    const auto rows = rows_;  // held while the action changes the store
    ListMenu::perform(*store_, *rows, ids, action.toStdString());
}

void MessageListController::rowAction(int row, const QString& action) {
    const auto thread = threadAt(row);
    if (!store_ || !thread) return;
    const auto actions = store_->rowActions(*thread, thread->latest(), reduceMotion_);
    if (action == QLatin1String("archive")) actions.archive();
    else if (action == QLatin1String("trash")) actions.trash();
    else if (action == QLatin1String("star")) actions.toggleStar();
    else if (action == QLatin1String("read")) actions.toggleRead();
    else if (action == QLatin1String("snooze") && actions.snooze) actions.snooze();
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
    const auto owner = std::ranges::find_if(messages, [&](const MessageSummary& message) {
        return message.subject == subject && message.snippet == snippet;
    });
    store_->copyCode(*code, owner == messages.end() ? std::nullopt : std::optional<MessageSummary>(*owner));
}

QVariantList MessageListController::hoverButtons(int row) const {
    const auto thread = threadAt(row);
    if (!store_ || !thread) return {};
    const bool flagged = thread->isFlagged();
    QVariantList list{entry({{"action", QStringLiteral("archive")},
                             {"title", QStringLiteral("Archive")},
                             {"symbol", QStringLiteral("archivebox")}})};
    if (store_->canSnooze(*thread))
        list.append(entry({{"action", QStringLiteral("snooze")},
                           {"title", QStringLiteral("Snooze")},
                           {"symbol", QStringLiteral("moon.zzz")}}));
    list.append(entry({{"action", QStringLiteral("star")},
                       {"title", flagged ? QStringLiteral("Unstar") : QStringLiteral("Star")},
                       {"symbol", flagged ? QStringLiteral("star.slash") : QStringLiteral("star")}}));
    return list;
}

bool MessageListController::allowsFullSwipe(const QString& edge) const {
    return storedSwipes(store_).allowsFullSwipe(edge == QLatin1String("leading") ? SwipeEdge::leading
                                                                                 : SwipeEdge::trailing);
}

QVariantList MessageListController::swipeActions(int row, const QString& edge) const {
    QVariantList list;
    const auto thread = threadAt(row);
    if (!store_ || !thread || !swipesActive()) return list;
    const auto config = storedSwipes(store_);
    const bool pinned = store_->books().pinBook.isPinned(*thread);
    for (const auto action : config.actions(edge == QLatin1String("leading") ? SwipeEdge::leading : SwipeEdge::trailing)) {
        const bool unread = thread->unreadCount() > 0;
        list.append(entry({{"action", qstr(action.rawValue())},
                           {"title", qstr(action.title(unread, thread->isFlagged(), pinned))},
                           {"symbol", qstr(action.symbolName(unread, thread->isFlagged(), pinned))},
                           {"destructive", action == SwipeAction::trash},
                           {"tint", qstr(swipeTint(action))}}));
    }
    return list;
}

void MessageListController::swipe(int row, const QString& action) {
    const auto thread = threadAt(row);
    if (!store_ || !thread) return;
    if (const auto chosen = SwipeAction::fromRawValue(action.toStdString())) store_->performSwipe(*chosen, *thread);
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
    if (name == QLatin1String("Archive")) rowAction(row, QStringLiteral("archive"));
    else if (name == QLatin1String("Move to Trash")) rowAction(row, QStringLiteral("trash"));
    else if (name == QLatin1String("Mark as Read") || name == QLatin1String("Mark as Unread"))
        rowAction(row, QStringLiteral("read"));
    else if (name == QLatin1String("Star") || name == QLatin1String("Unstar")) rowAction(row, QStringLiteral("star"));
    else if (name == QStringLiteral("Snooze…")) rowAction(row, QStringLiteral("snooze"));
    else if (name == QLatin1String("Preview Attachment")) openAttachment(row, 0);
}

void MessageListController::toggleGroup(int row) {
    const auto* line = model_ ? model_->item(row) : nullptr;
    if (store_ && line && line->kind == ListItem::Kind::group) store_->toggleGroupExpanded(line->rowID);
}

QVariantList MessageListController::groupActions(int row) const {
    const auto* line = model_ ? model_->item(row) : nullptr;
    if (!line || line->kind != ListItem::Kind::group) return {};
    return {entry({{"action", QStringLiteral("read")},
                   {"title", QStringLiteral("Mark all %1 as read").arg(line->count)},
                   {"symbol", QStringLiteral("envelope.open")}}),
            entry({{"action", QStringLiteral("archive")},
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
        store_->archiveSenderGroup(groupID);
}

void MessageListController::togglePinnedFold() {
    if (store_) store_->togglePinnedGroupFolded();
}

}  // namespace corvane
