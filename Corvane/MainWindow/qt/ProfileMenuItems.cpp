/*
 * Builds the rows of a menu of profiles from the store and acts on the row that is chosen.
 * refresh() reads the profiles and the selected one through the store's navigation hooks and hands
 * a fresh list to setRows; trigger() takes a row's id back, changes the selection or starts an
 * edit, then refreshes. follow() keeps one connection to the profile center of the store in use,
 * so its changes refresh the rows too.
 */
#include "MainWindow/qt/ProfileMenuItems.h"

#include <vector>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "MainWindow/qt/MenuItemRows.h"

namespace corvane {

namespace {

using namespace MenuItemRows;

// Only the digits 1 to 9 are given out here: the profile at n = 8 gets the key ending in 9, the
// one at n = 9 gets none.
constexpr std::size_t kKeyedProfiles = 9;

}  // namespace

ProfileMenuItems::ProfileMenuItems(QObject* parent)
    : MenuCommandList({StoreGroup::accounts, StoreGroup::selection, StoreGroup::books}, parent) {}

// The connected lambda captures this, so the connection must end before the object does.
ProfileMenuItems::~ProfileMenuItems() { follow(nullptr); }

// A rename or a move in the book changes titles and keys without any other change of the store.
void ProfileMenuItems::follow(MailStore* store) {
    // Each refresh() calls this, so an unchanged store must return early and keep its connection.
    if (store == followed_) return;
    // token_ belongs to the store followed until now, so it is given back before followed_ moves
    // on.
    if (followed_) followed_->profileCenter().changed().disconnect(token_);
    followed_ = store;
    if (followed_) token_ = followed_->profileCenter().changed().connect([this] { refresh(); });
}

void ProfileMenuItems::refresh() {
    auto* store = mailStore();
    follow(store);
    if (!store) {
        setRows({});
        return;
    }
    auto& hooks = MailStore::navigationHooks();
    const auto profiles = hooks.profiles ? hooks.profiles(*store) : std::vector<SearchProfile>{};
    const auto selected = hooks.selectedProfile ? hooks.selectedProfile(*store) : std::nullopt;
    std::vector<QVariantMap> rows{check("allProfiles", "All Accounts", "\u23030", true, !selected)};
    for (std::size_t n = 0; n < profiles.size(); ++n) {
        // The keys follow the book's order, so moving a profile moves its key.
        const std::string keys = n < kKeyedProfiles ? "\u2303" + std::to_string(n + 1) : std::string();
        rows.push_back(check(QStringLiteral("profile.%1").arg(n + 1), QString::fromStdString(profiles[n].name),
                             keys.empty() ? nullptr : keys.c_str(), true, selected && selected->id == profiles[n].id));
    }
    rows.push_back(separator("sep.edit"));
    rows.push_back(item("newProfile", "New Profile\u2026", nullptr, true));
    if (selected)
        rows.push_back(item("editProfile", "Edit \u201C" + QString::fromStdString(selected->name) + "\u201D\u2026", nullptr, true));
    setRows(placed(std::move(rows)));
}


void ProfileMenuItems::trigger(const QString& id) {
    auto* store = mailStore();
    if (!store) return;
    auto& hooks = MailStore::navigationHooks();
    const auto selected = hooks.selectedProfile ? hooks.selectedProfile(*store) : std::nullopt;
    if (id == QLatin1String("allProfiles")) {
        // Turning the ticked item off changes nothing: the selection moves only to another item.
        if (selected) hooks.selectProfile(*store, std::nullopt);
    } else if (id.startsWith(QLatin1String("profile."))) {
        const auto profiles = hooks.profiles ? hooks.profiles(*store) : std::vector<SearchProfile>{};
        // The prefix has eight characters: "profile.3" leaves "3" and picks index 2. Text that is
        // no number becomes 0 and is turned away below.
        const int position = id.mid(8).toInt();
        if (position < 1 || static_cast<std::size_t>(position) > profiles.size()) return;
        const auto& profile = profiles[static_cast<std::size_t>(position) - 1];
        if (!selected || selected->id != profile.id) hooks.selectProfile(*store, profile);
    } else if (id == QLatin1String("newProfile")) {
        store->profileCenter().startNewProfile({});
    } else if (id == QLatin1String("editProfile") && selected) {
        if (const auto profileID = Uuid::parse(selected->id)) store->profileCenter().edit(*profileID);
    }
    // Sets the ticks from the store again, also when the choice left the selection as it was.
    refresh();
}

}  // namespace corvane
