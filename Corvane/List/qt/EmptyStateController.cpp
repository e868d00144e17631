/*
 * Chooses what the list says when it has no rows. stateNow is a ladder of tests in which the first
 * match wins, going from conditions of the whole store (accounts, loading, search) to the quick
 * filter, then the selected folder or tab, and last a general text. update stores the outcome
 * together with the ids of a tab or smart filter that the text offers to edit, and editFilter
 * opens such a filter in the organizer.
 */
#include "List/qt/EmptyStateController.h"

#include <algorithm>

#include "List/qt/ListVariants.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/EmptyListText.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

EmptyStateController::EmptyStateController(MessageListController& list) : QObject(&list), list_(list) {
    connect(&list, &MessageListController::changed, this, &EmptyStateController::changed);
}

void EmptyStateController::update() {
    // Cleared first because stateNow writes these only on some paths; otherwise the id from an
    // earlier list would linger beside a text that has nothing to edit.
    editTab_.clear();
    editFilter_.clear();
    state_ = stateNow(editTab_, editFilter_);
}

EmptyStateController::State EmptyStateController::stateNow(QString& editsTab, QString& editsFilter) const {
    // In the states below, the fourth value is true only for the quick filter's text and the fifth
    // only for the two "Loading" texts.
    State empty;
    auto* store = list_.mailStore();
    const auto& rows = list_.shownRows();
    // Pinned rows count as content too: with either kind present the state stays blank.
    if (!store || !rows.rows.empty() || !rows.pinned.empty()) return empty;
    if (store->accounts().empty()) return {QStringLiteral("No Accounts"), QStringLiteral("tray"), {}, false, false};
    // Only a sync with nothing loaded counts as loading. If messages are there but none is shown,
    // the later tests explain why.
    if (store->isSyncing() && store->messages().empty())
        return {QStringLiteral("Loading messages…"), {}, {}, false, true};
    // Tested before the quick filter, so a search without hits under a filter reads "No Results"
    // and does not blame the filter.
    if (store->isSearchActive() || store->isServerSearching())
        return {QStringLiteral("No Results"), QStringLiteral("magnifyingglass"), QStringLiteral("Try a different search."), false, false};
    const auto filter = store->quickFilter();
    // A folder without any messages is not the filter's doing, so it skips this branch and gets
    // the folder's own text further down.
    if (filter != QuickFilter::all && !store->messages().empty()) {
        // Older pages may still hold mail the filter shows: they load before the list says none.
        if (store->canLoadOlder() || store->isLoadingOlder())
            return {QStringLiteral("Loading older messages…"), {}, {}, false, true};
        const QString name = filter == QuickFilter::flagged ? QStringLiteral("Flagged") : ListVariants::text(filter.title());
        const QString description = filter == QuickFilter::vips
                                        ? QStringLiteral("Right-click a message and choose “Add Sender to VIPs”.")
                                        : QStringLiteral("Nothing here matches this filter.");
        return {QStringLiteral("No %1 Messages").arg(name), ListVariants::text(filter.symbolName()), description, true, false};
    }
    // A unified folder, To Reply and the smart filters each say what would show there.
    const auto& selected = store->selectedMailbox();
    const auto fromText = [&editsFilter](const EmptyListText& text) {
        // Besides building the state, this hands out the filter's id when the text carries one,
        // which update then stores.
        if (text.editFilter) editsFilter = ListVariants::text(text.editFilter->string());
        return State{ListVariants::text(text.title), ListVariants::text(text.symbol), ListVariants::text(text.message), false, false};
    };
    if (const auto unified = EmptyListText::unifiedFolder(selected)) return fromText(*unified);
    if (selected && MailStore::isVirtual(*selected)) return fromText(EmptyListText::derivedList(*store));
    if (store->showsInboxTabs()) {
        if (const auto custom = store->selectedCustomTab()) {
            editsTab = ListVariants::text(custom->id.string());
            return {QStringLiteral("Nothing in %1.").arg(ListVariants::text(custom->name)), QStringLiteral("tray"),
                    QStringLiteral("Mail matching this tab's rules shows up here."), false, false};
        }
        // With 40 messages loaded, all in other tabs, the tab's text is right. With none loaded at
        // all, control falls through to the folder texts below.
        if (!store->messages().empty()) {
            const auto tab = store->inboxTab();
            return {tab == InboxTab::primary ? QStringLiteral("Nothing from people right now.")
                                             : QStringLiteral("Nothing in %1.").arg(ListVariants::text(tab.title())),
                    QStringLiteral("tray"),
                    QStringLiteral("Corvane sorts mail into tabs on this computer from its headers. Right-click a message ▸ "
                                   "Move to Tab to correct it."),
                    false, false};
        }
    }
    // The junk folder is looked up per account, so the virtual account is left out. Comparing
    // paths is enough, because both mailboxes belong to the selected account.
    if (selected && selected->accountID != MailboxRef::virtualAccountID()) {
        const auto junk = store->specialMailbox(SpecialUse::junk, selected->accountID);
        if (junk && junk->path == selected->path) return {QStringLiteral("No Junk"), QStringLiteral("xmark.bin"), {}, false, false};
    }
    // Without a selected folder the state stays blank rather than claiming that a folder is empty.
    if (!selected) return empty;
    return {QStringLiteral("No Messages"), QStringLiteral("tray"), {}, false, false};
}

void EmptyStateController::editFilter(const QString& id) {
    auto* store = list_.mailStore();
    const auto filter = Uuid::parse(id.toStdString());
    if (!store || !filter) return;
    const auto& filters = store->organizer().layout.smartMailboxes;
    const auto found = std::ranges::find(filters, *filter, &SmartMailbox::id);
    // An id that does not parse, or whose filter is no longer in the layout, ends quietly without
    // opening an editor.
    if (found == filters.end()) return;
    // Copied because listeners of the signal below may change the organizer's list, which would
    // leave the iterator dangling.
    const SmartMailbox copy = *found;
    // The editor sheet follows the organizer's slot, which it reads on the books' change.
    store->changed(StoreGroup::books).emit();
    store->organizer().editingFilter = copy;
}

}  // namespace corvane
