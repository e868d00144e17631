#include "List/core/ListItems.h"

#include <string>
#include <string_view>

namespace corvane::ListItems {

namespace {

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

}  // namespace

std::vector<ListItem> build(const ListRows& rows, bool loadingOlder) {
    std::vector<ListItem> items;
    items.reserve(rows.vips.size() + rows.pinned.size() + rows.rows.size() + 4);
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

std::string lastConversationKey(const ListRows& rows) {
    return rows.all.empty() ? std::string() : threadOf(rows.all.back()).id();
}

}  // namespace corvane::ListItems
