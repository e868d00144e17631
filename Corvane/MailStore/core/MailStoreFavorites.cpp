// Favourites and custom tabs: the sidebar's favourites (To Reply, smart mailboxes, folder pins) in
// the user's order, pins found again after their folder moved, smart mailboxes saved and deleted
// with the selection they affect, and the choice between custom and built-in inbox tabs. The
// organizer is not observed by the views, so each change is announced before it is made.
#include <asio/post.hpp>

#include <algorithm>

#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

namespace {

constexpr std::string_view filterPrefix = "\x1F" "Filter:";

}  // namespace

MailOrganizer& MailStore::organizer() {
    if (!organizer_) organizer_ = MailOrganizer::create(env_.supportDirectory, env_.background, env_.main);
    return *organizer_;
}

MailboxRef MailStore::smartMailboxRef(const Uuid& id) {
    return MailboxRef{MailboxRef::virtualAccountID(), std::string(filterPrefix) + id.string()};
}

std::optional<Uuid> MailStore::smartMailboxID(const MailboxRef& ref) {
    if (ref.accountID != MailboxRef::virtualAccountID() || !ref.path.starts_with(filterPrefix)) return std::nullopt;
    return Uuid::parse(std::string_view(ref.path).substr(filterPrefix.size()));
}

bool MailStore::isVirtual(const MailboxRef& ref) { return ref == toReply() || smartMailboxID(ref).has_value(); }

std::vector<FavoriteItem> MailStore::favoriteItems() {
    const auto& layout = organizer().layout;
    std::vector<FavoriteItem> items;
    if (layout.showToReply) items.push_back({FavoriteItem::ToReply{}});
    for (const auto& mailbox : layout.smartMailboxes) items.push_back({mailbox});
    // Pins of a removed account stay stored and come back with the account.
    for (const auto& pin : layout.pins)
        if (findAccount(pin.accountID)) items.push_back({pin});
    return SidebarOrder::ordered(std::move(items), layout.order.ids, [](const FavoriteItem& item) { return item.id(); });
}

void MailStore::moveFavorites(const std::set<std::size_t>& fromOffsets, std::size_t toOffset) {
    std::vector<std::string> shown;
    for (const auto& item : favoriteItems()) shown.push_back(item.id());
    notify(StoreGroup::books);
    auto& layout = organizer().layout;
    layout.order.move(shown, fromOffsets, toOffset);
    organizer().saveLayout();
}

void MailStore::setShowsToReply(bool shows) {
    notify(StoreGroup::books);
    organizer().layout.showToReply = shows;
    organizer().saveLayout();
    if (!shows && selectedMailbox_ == toReply()) setSelectedMailbox(MailboxRef::allInboxes());
}

bool MailStore::isPinned(const std::string& path, const Uuid& accountID) {
    return std::ranges::any_of(organizer().layout.pins,
                               [&](const FolderPin& pin) { return pin.accountID == accountID && pin.path == path; });
}

std::optional<Mailbox> MailStore::mailbox(const FolderPin& pin) {
    const auto list = mailboxes_.find(pin.accountID);
    if (list == mailboxes_.end() || list->second.empty()) return std::nullopt;
    if (auto refreshed = pin.refreshed(list->second)) {
        const auto& pins = organizer().layout.pins;
        const auto found = std::ranges::find(pins, pin.id, &FolderPin::id);
        if (found != pins.end()) {
            // Views are being built: the stored pin follows on a later turn.
            const auto index = static_cast<std::size_t>(found - pins.begin());
            std::weak_ptr<MailStore> weak = weak_from_this();
            asio::post(env_.main, [weak, index, copy = std::move(*refreshed)] {
                auto self = weak.lock();
                if (!self) return;
                auto& stored = self->organizer().layout.pins;
                if (index >= stored.size() || stored[index].id != copy.id) return;
                self->notify(StoreGroup::books);
                stored[index] = copy;
                self->organizer().saveLayout();
            });
        }
    }
    return pin.resolve(list->second);
}

void MailStore::saveSmartMailbox(const SmartMailbox& mailbox) {
    notify(StoreGroup::books);
    organizer().upsertSmartMailbox(mailbox);
    const MailboxRef ref = smartMailboxRef(mailbox.id);
    if (selectedMailbox_ == ref)
        refreshSmartLists();
    else
        setSelectedMailbox(ref);
}

void MailStore::deleteSmartMailbox(const Uuid& id) {
    // The list goes first, so nothing shows a smart mailbox that no longer exists.
    if (selectedMailbox_ == smartMailboxRef(id)) setSelectedMailbox(MailboxRef::allInboxes());
    notify(StoreGroup::books);
    std::erase_if(organizer().layout.smartMailboxes, [&](const SmartMailbox& mailbox) { return mailbox.id == id; });
    organizer().saveLayout();
}

std::optional<CustomTab> MailStore::selectedCustomTab() {
    const auto& organizer = this->organizer();
    if (!organizer.selectedCustomTab) return std::nullopt;
    const auto& tabs = organizer.layout.customTabs;
    const auto found = std::ranges::find(tabs, *organizer.selectedCustomTab, &CustomTab::id);
    if (found == tabs.end()) return std::nullopt;
    return *found;
}

bool MailStore::isCustomTabSelected() { return selectedCustomTab().has_value(); }

void MailStore::selectInboxTab(InboxTab tab) {
    if (isCustomTabSelected()) {
        notify(StoreGroup::books);
        organizer().selectedCustomTab.reset();
    }
    setInboxTab(tab);
}

}  // namespace corvane
