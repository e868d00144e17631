#include "List/core/ListItems.h"

#include <span>
#include <string>
#include <string_view>

namespace corvane::ListItems {

namespace {

// Past this many moves the list is rebuilt: a resort touches everything anyway. So it is past
// this many steps (a tab switch swaps thousands of runs), each of which shifts the lines after it.
constexpr std::size_t kLineMoveLimit = 64;
constexpr std::size_t kLineStepLimit = 64;

// The message's id (MessageSummary::id) written after `prefix` into one buffer: a long list
// builds two of these per line, and the piecewise form allocates several times for each.
std::string lineMessageID(std::string_view prefix, const MessageSummary& message) {
    const std::string uid = std::to_string(message.uid);
    std::string out;
    out.reserve(prefix.size() + (message.accountID ? 37 : 0) + message.mailbox.size() + 1 + uid.size());
    out += prefix;
    if (message.accountID) {
        message.accountID->appendString(out);
        out += MessageSummary::keySeparator;
    }
    out += message.mailbox;
    out += MessageSummary::keySeparator;
    out += uid;
    return out;
}

ListItem threadLine(const SharedThread& thread, bool pinned, bool indented) {
    const auto& conversation = threadOf(thread);
    ListItem item;
    item.kind = ListItem::Kind::thread;
    // A conversation shown twice (pinned and in an open group) must still be one line per place.
    if (conversation.messages.empty()) {
        item.key = pinned ? "p:" : indented ? "i:" : "t:";
        item.rowID = lineMessageID({}, conversation.latest());
    } else {
        item.key = lineMessageID(pinned ? "p:" : indented ? "i:" : "t:", conversation.messages.front());
        // A conversation of one message: its row id is its key without the prefix.
        if (conversation.messages.size() == 1)
            item.rowID = item.key.substr(2);
        else
            item.rowID = lineMessageID({}, conversation.messages.back());
    }
    item.thread = thread;
    item.pinned = pinned;
    item.indented = indented;
    return item;
}

ListItem header(ListItem::Kind kind, std::string key, std::string title, std::int64_t count, bool open = true) {
    ListItem item;
    item.kind = kind;
    item.key = std::move(key);
    item.title = std::move(title);
    item.count = count;
    item.open = open;
    return item;
}

// The one step that turns `old` into `next` when the lines between the shared ends
// (`head` and `tail` lines) were only inserted, only removed, or are one line moved across the
// others: new mail on top, a conversation that a reply lifts from far down. These are the common
// changes of a long list, and the general comparison would copy and hash every line in between.
std::optional<std::vector<ListChange>> oneLineStep(const std::vector<ListItem>& old,
                                                   const std::vector<ListItem>& next, std::size_t head,
                                                   std::size_t tail) {
    const std::size_t before = old.size() - head - tail, after = next.size() - head - tail;
    if (before == 0) return std::vector<ListChange>{{ListChange::Kind::insert, head, after, 0}};
    if (after == 0) return std::vector<ListChange>{{ListChange::Kind::remove, head, before, 0}};
    if (before != after || before < 2) return std::nullopt;
    const auto same = [&](std::size_t from, std::size_t to, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (old[from + i].key != next[to + i].key) return false;
        return true;
    };
    const std::size_t last = head + before - 1;
    // The bottom line of the span comes to its top.
    if (old[last].key == next[head].key && same(head, head + 1, before - 1))
        return std::vector<ListChange>{{ListChange::Kind::move, last, 1, head}};
    // The top line goes to the bottom.
    if (old[head].key == next[last].key && same(head + 1, head, before - 1))
        return std::vector<ListChange>{{ListChange::Kind::move, head, 1, head + before}};
    return std::nullopt;
}

}  // namespace

std::vector<ListItem> build(const ListRows& rows, bool loadingOlder) {
    std::vector<ListItem> items;
    items.reserve(lineCount(rows, loadingOlder));
    if (!rows.vips.empty()) {
        items.push_back(header(ListItem::Kind::vipHeader, "h:vips", "VIPs", static_cast<std::int64_t>(rows.vips.size())));
        for (const auto& thread : rows.vips) items.push_back(threadLine(thread, false, false));
    }
    if (!rows.pinned.empty()) {
        items.push_back(header(ListItem::Kind::pinnedHeader, "h:pinned", "Pinned",
                               static_cast<std::int64_t>(rows.pinned.size()), rows.pinnedOpen));
        if (rows.pinnedOpen)
            for (const auto& thread : rows.pinned) items.push_back(threadLine(thread, true, false));
    }
    if (!rows.vips.empty() && !rows.rows.empty())
        items.push_back(header(ListItem::Kind::sectionHeader, "h:rest", "Everything Else", 0));
    for (const auto& row : rows.rows) {
        if (const auto* group = row.groupValue()) {
            ListItem item;
            item.kind = ListItem::Kind::group;
            item.key = group->id();
            item.rowID = group->id();
            item.group = std::make_shared<const SenderGroup>(*group);
            item.open = group->expanded;
            item.count = static_cast<std::int64_t>(group->threads.size());
            item.title = group->name;
            items.push_back(std::move(item));
            if (group->expanded)
                for (const auto& thread : group->threads) items.push_back(threadLine(thread, false, true));
        } else {
            items.push_back(threadLine(std::get<0>(row.value), false, false));
        }
    }
    if (loadingOlder) items.push_back(header(ListItem::Kind::loadingOlder, "h:older", "Loading older messages…", 0));
    return items;
}

std::size_t lineCount(const ListRows& rows, bool loadingOlder) {
    std::size_t count = 0;
    if (!rows.vips.empty()) count += 1 + rows.vips.size();
    if (!rows.pinned.empty()) count += 1 + (rows.pinnedOpen ? rows.pinned.size() : 0);
    if (!rows.vips.empty() && !rows.rows.empty()) ++count;
    for (const auto& row : rows.rows) {
        ++count;
        if (const auto* group = row.groupValue(); group && group->expanded) count += group->threads.size();
    }
    if (loadingOlder) ++count;
    return count;
}

std::string lastConversationKey(const ListRows& rows) {
    return rows.all.empty() ? std::string() : threadOf(rows.all.back()).id();
}

std::optional<std::vector<ListChange>> changes(const std::vector<ListItem>& old,
                                               const std::vector<ListItem>& next) {
    // Most changes touch a few lines of a long list (new mail on top, a removal): the lines the
    // two lists share at both ends are left out of the comparison.
    const std::size_t oldSize = old.size(), newSize = next.size();
    std::size_t head = 0;
    while (head < oldSize && head < newSize && old[head].key == next[head].key) ++head;
    std::size_t tail = 0;
    while (tail < oldSize - head && tail < newSize - head &&
           old[oldSize - 1 - tail].key == next[newSize - 1 - tail].key)
        ++tail;
    if (head == oldSize && head == newSize) return std::vector<ListChange>{};
    if (auto step = oneLineStep(old, next, head, tail)) return step;
    std::vector<std::string_view> before, after;
    before.reserve(oldSize - head - tail);
    after.reserve(newSize - head - tail);
    for (std::size_t i = head; i < oldSize - tail; ++i) before.push_back(old[i].key);
    for (std::size_t i = head; i < newSize - tail; ++i) after.push_back(next[i].key);
    auto steps =
        ListChange::between(std::span<const std::string_view>(before),
                            std::span<const std::string_view>(after), kLineMoveLimit, kLineStepLimit);
    if (steps)
        for (auto& step : *steps) {
            step.from += head;
            step.to += head;
        }
    return steps;
}

}  // namespace corvane::ListItems
