#pragma once
// The organizer behind the sidebar favourites and the custom inbox tabs: its layout (custom tabs,
// smart mailboxes, folder pins, the favourites' order, the To Reply dismissals and whether To
// Reply shows), kept in Organizer.json, and the rule book of Rules.json. It is a plain object the
// store owns and no view observes: callers announce a change through the store before they make
// it. Every layout change is saved at once.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Accounts/LocalJSONStore.h"
#include "Accounts/Mailbox.h"
#include "MessageList/MessageThread.h"
#include "Organize/CustomTab.h"
#include "Organize/FolderPin.h"
#include "Organize/ReplyDismissals.h"
#include "Organize/RuleBook.h"
#include "Organize/SidebarOrder.h"
#include "Organize/SmartMailbox.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

class MailOrganizer : public std::enable_shared_from_this<MailOrganizer> {
public:
    struct Layout {
        std::vector<CustomTab> customTabs;
        std::vector<SmartMailbox> smartMailboxes;
        std::vector<FolderPin> pins;
        SidebarOrder order;
        ReplyDismissals dismissals;
        bool showToReply = true;

        friend bool operator==(const Layout&, const Layout&) = default;
    };

    // The To Reply conversations as last worked out, under the hash of everything they came from.
    struct ToReplyCache {
        std::size_t key = 0;
        std::vector<MessageThread> threads;
        std::set<std::string> keys;  // conversation keys of the conversations' latest messages
    };

    // Reads Organizer.json and Rules.json in `folder` (a missing file gives the defaults); writes
    // go through `executor`, and the fresh mark of the To Reply cache is reset on `main`.
    static std::shared_ptr<MailOrganizer> create(const std::filesystem::path& folder,
                                                 const asio::any_io_executor& executor,
                                                 const asio::any_io_executor& main);

    RuleBook rules;
    Layout layout;
    std::optional<Uuid> selectedCustomTab;  // in memory only
    std::optional<ToReplyCache> toReplyCache;
    bool toReplyFresh = false;
    // The records the organiser's editor sheets show over the main window, one slot per kind; a
    // sheet is open while its slot holds a record and empties the slot when it closes.
    std::optional<MailRule> editingRule;
    std::optional<CustomTab> editingTab;
    std::optional<SmartMailbox> editingFilter;

    // Marks the cache fresh until the main executor's next turn.
    void markToReplyFresh();
    void saveLayout();
    void saveRules();
    // Switches the rule with this id on or off and saves; an unknown id changes nothing.
    void setRuleEnabled(const Uuid& id, bool enabled);
    // Swaps the rule at `index` with the one `by` places away and saves; nothing outside the list.
    void moveRule(std::size_t index, std::ptrdiff_t by);
    // Removes every rule with this id and saves.
    void deleteRule(const Uuid& id);
    // Empties the activity log and saves.
    void clearActivity();
    // A blank rule: enabled, one empty From condition, no actions.
    static MailRule newRule(std::string name);
    // A blank custom tab: no name, the tag symbol, one empty Subject condition.
    static CustomTab newCustomTab();
    // A blank sidebar filter: no name, every account, one empty Sender Domain condition.
    static SmartMailbox newSmartMailbox();
    // A blank rule ("New Rule", one empty From condition, no actions) into the editor.
    void beginNewRule();
    // Logs the server's refusal of a rule action in the activity log and saves.
    void recordRuleFailure(const std::string& description, Date now);
    // Resumes once every write queued before has reached the disk.
    asio::awaitable<void> flush() const;

    // Removes the first pin of that folder, or pins it; saves.
    void togglePin(const Mailbox& mailbox, const Uuid& accountID);
    // Replaces the smart mailbox with its id in place, or appends it; saves.
    void upsertSmartMailbox(const SmartMailbox& mailbox);
    // Replaces the tab with its id in place, or appends it, and selects it; saves.
    void saveCustomTab(const CustomTab& tab);
    // Removes the tab, its selection and every rule reference to it; saves the layout, then the rules.
    void deleteCustomTab(const Uuid& id);
    // Swaps the tab with the one `by` places away; nothing (and no save) when that is outside.
    void moveCustomTab(const Uuid& id, std::ptrdiff_t by);

    MailOrganizer(const std::filesystem::path& folder, const asio::any_io_executor& executor,
                  asio::any_io_executor main);

private:
    LocalJSONStore<Layout> layoutStore_;
    LocalJSONStore<RuleBook> ruleStore_;
    asio::any_io_executor main_;
};

// Every key read on its own: a missing or unreadable one gives its default (and an unreadable
// smart mailbox empties that list).
template <>
struct JsonCodec<MailOrganizer::Layout> {
    static void write(const JsonWriter& out, const MailOrganizer::Layout& value);
    static JsonResult<MailOrganizer::Layout> read(const JsonReader& in);
};

}  // namespace corvane
