/*
 * Changes the layout and the rule book in memory, then queues the changed one for writing to its
 * own JSON file. A switch or move that finds no target returns before the save, so it causes no
 * write. Deleting a custom tab is the one edit that touches both files. Since saves are only
 * queued, flush is the way to wait for the disk. The codec at the end turns the layout into JSON
 * and back.
 */
#include "MailStore/core/MailOrganizer.h"

#include <asio/post.hpp>

#include <algorithm>
#include <utility>

namespace corvane {

namespace {

// Replaces the element with the value's id in place, or appends the value.
template <class T>
void replaceOrAppend(std::vector<T>& list, const T& value) {
    const auto found = std::ranges::find(list, value.id, &T::id);
    if (found != list.end())
        *found = value;
    else
        list.push_back(value);
}

}  // namespace

std::shared_ptr<MailOrganizer> MailOrganizer::create(const std::filesystem::path& folder,
                                                     const asio::any_io_executor& executor,
                                                     const asio::any_io_executor& main) {
    // The organizer must be held by a shared_ptr: markToReplyFresh relies on weak_from_this, which
    // is empty otherwise, and the fresh mark would then never be reset.
    return std::make_shared<MailOrganizer>(folder, executor, main);
}

MailOrganizer::MailOrganizer(const std::filesystem::path& folder, const asio::any_io_executor& executor,
                             asio::any_io_executor main)
    : layoutStore_(folder / "Organizer.json", executor),
      ruleStore_(folder / "Rules.json", executor),
      main_(std::move(main)) {
    // Loading records what the files held, so a file that could not be read is never saved over.
    if (auto loaded = layoutStore_.load()) layout = std::move(*loaded);
    // The files are loaded independently, so one that fails leaves its own defaults and does not
    // affect the other.
    if (auto loaded = ruleStore_.load()) rules = std::move(*loaded);
}

void MailOrganizer::markToReplyFresh() {
    // While the mark is set a reset is already on its way, so repeated calls in one turn post just
    // one.
    if (toReplyFresh) return;
    toReplyFresh = true;
    // post never runs its function inline, so the mark lasts until the running handler has
    // finished, even when called on the main executor. The weak pointer lets the organizer go
    // before the reset runs.
    asio::post(main_, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->toReplyFresh = false;
    });
}

void MailOrganizer::saveLayout() { layoutStore_.saveAsync(layout); }

void MailOrganizer::saveRules() { ruleStore_.saveAsync(rules); }

void MailOrganizer::setRuleEnabled(const Uuid& id, bool enabled) {
    const auto found = std::ranges::find(rules.rules, id, &MailRule::id);
    if (found == rules.rules.end()) return;
    found->isEnabled = enabled;
    saveRules();
}

void MailOrganizer::moveRule(std::size_t index, std::ptrdiff_t by) {
    auto& list = rules.rules;
    if (index >= list.size()) return;
    // Worked out as a signed number so that a step above the top shows as negative: index 0 with
    // by -1 gives -1 and is refused, where an unsigned index would wrap round.
    const std::ptrdiff_t target = static_cast<std::ptrdiff_t>(index) + by;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(list.size())) return;
    // A swap, not a shift: for rules A, B, C, index 0 with by 2 gives C, B, A.
    std::swap(list[index], list[static_cast<std::size_t>(target)]);
    saveRules();
}

void MailOrganizer::deleteRule(const Uuid& id) {
    std::erase_if(rules.rules, [&](const MailRule& rule) { return rule.id == id; });
    saveRules();
}

void MailOrganizer::clearActivity() {
    rules.clearActivity();
    saveRules();
}

MailRule MailOrganizer::newRule(std::string name) {
    // Only builds the record; the rule book stays as it is until a caller adds the rule.
    MailRule rule;
    rule.id = Uuid::random();
    rule.name = std::move(name);
    rule.isEnabled = true;
    rule.conditions.match = ConditionSet::Match::all;
    rule.conditions.conditions = {MailCondition(Uuid::random(), ConditionField::from, ConditionOperator::contains, "")};
    return rule;
}

CustomTab MailOrganizer::newCustomTab() {
    return CustomTab(Uuid::random(), "", "tag",
                     ConditionSet(ConditionSet::Match::all, {MailCondition(Uuid::random(), ConditionField::subject,
                                                                           ConditionOperator::contains, "")}));
}

SmartMailbox MailOrganizer::newSmartMailbox() {
    return SmartMailbox{Uuid::random(), "", "line.3.horizontal.decrease.circle", {},
                        ConditionSet(ConditionSet::Match::all, {MailCondition(Uuid::random(), ConditionField::senderDomain,
                                                                              ConditionOperator::is, "")})};
}

// Replaces a rule already in the slot, and saves nothing.
void MailOrganizer::beginNewRule() { editingRule = newRule("New Rule"); }

void MailOrganizer::recordRuleFailure(const std::string& description, Date now) {
    rules.appendActivity(RuleActivity{Uuid::random(), now, {}, "", "", "The server refused a rule action: " + description});
    saveRules();
}

// The two stores queue their writes separately, so both are awaited, the rules after the layout.
// The coroutine uses the members without holding a reference to the organizer, so the caller must
// keep it alive until this resumes.
asio::awaitable<void> MailOrganizer::flush() const {
    auto layoutWritten = layoutStore_.flush();
    co_await std::move(layoutWritten);
    auto rulesWritten = ruleStore_.flush();
    co_await std::move(rulesWritten);
}

void MailOrganizer::togglePin(const Mailbox& mailbox, const Uuid& accountID) {
    auto& pins = layout.pins;
    // Matched by account and path together, since two accounts can have a folder with the same
    // path, such as INBOX.
    const auto found = std::ranges::find_if(
        pins, [&](const FolderPin& pin) { return pin.accountID == accountID && pin.path == mailbox.path; });
    if (found != pins.end())
        pins.erase(found);
    else
        pins.emplace_back(accountID, mailbox);
    saveLayout();
}

void MailOrganizer::upsertSmartMailbox(const SmartMailbox& mailbox) {
    replaceOrAppend(layout.smartMailboxes, mailbox);
    saveLayout();
}

void MailOrganizer::saveCustomTab(const CustomTab& tab) {
    replaceOrAppend(layout.customTabs, tab);
    selectedCustomTab = tab.id;
    saveLayout();
}

void MailOrganizer::deleteCustomTab(const Uuid& id) {
    std::erase_if(layout.customTabs, [&](const CustomTab& tab) { return tab.id == id; });
    if (selectedCustomTab == id) selectedCustomTab.reset();
    // Rules refer to a tab by its id and would otherwise go on naming one that is gone.
    rules.removeCustomTab(id);
    saveLayout();
    saveRules();
}

void MailOrganizer::moveCustomTab(const Uuid& id, std::ptrdiff_t by) {
    auto& tabs = layout.customTabs;
    const auto found = std::ranges::find(tabs, id, &CustomTab::id);
    if (found == tabs.end()) return;
    // The first tab with by -1 gives -1, and the last of three with by 1 gives 3; both are outside
    // and return without a save.
    const std::ptrdiff_t target = (found - tabs.begin()) + by;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(tabs.size())) return;
    std::swap(*found, tabs[static_cast<std::size_t>(target)]);
    saveLayout();
}

// These key names are the file's format. read looks for the same ones, so a name changed on one
// side alone brings that field back as its default.
void JsonCodec<MailOrganizer::Layout>::write(const JsonWriter& out, const MailOrganizer::Layout& value) {
    out.object()
        .set("customTabs", value.customTabs)
        .set("smartMailboxes", value.smartMailboxes)
        .set("pins", value.pins)
        .set("order", value.order)
        .set("dismissals", value.dismissals)
        .set("showToReply", value.showToReply);
}

JsonResult<MailOrganizer::Layout> JsonCodec<MailOrganizer::Layout>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    // Only a value that is not a JSON object fails the whole read.
    if (!object.ok()) return std::unexpected(*object.firstError());
    MailOrganizer::Layout layout;
    // Assigns only when the key is there, is not null and decodes, so the field otherwise keeps
    // its initial value: "showToReply": null leaves it true.
    auto readKey = [&]<class T>(std::string_view key, T& field) {
        if (const auto member = in.member(key); member && !member->isNull())
            if (auto value = member->template read<T>()) field = std::move(*value);
    };
    readKey("customTabs", layout.customTabs);
    readKey("smartMailboxes", layout.smartMailboxes);
    readKey("pins", layout.pins);
    readKey("order", layout.order);
    readKey("dismissals", layout.dismissals);
    readKey("showToReply", layout.showToReply);
    return layout;
}

}  // namespace corvane
