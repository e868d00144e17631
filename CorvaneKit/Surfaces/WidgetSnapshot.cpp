/*
 * Builds, compares and serializes the widget snapshot. Each read fills a default-made record
 * through a JsonObjectReader and leaves it to result() to give back the record or the failure.
 * Dates take a stricter path than the other fields, through readDate. The snapshot's codec hands
 * its accounts and items to their own codecs, so a bad nested record fails the whole snapshot.
 */
#include "Surfaces/WidgetSnapshot.h"

#include <chrono>
#include <string_view>
#include <utility>

#include "Support/URLComponents.h"
#include "Surfaces/CorvaneLink.h"

namespace corvane {
namespace {

// Dates in the file are whole-second UTC times ("2025-03-04T09:05:07Z") and nothing else: a
// fraction or an offset makes the file unreadable.
void readDate(JsonObjectReader& o, std::string_view key, Date& out) {
    // Leaves `out` untouched on failure. The length test does the narrowing before the parser
    // runs: "2025-03-04T09:05:07Z" has 20 characters, while "2025-03-04T09:05:07.5Z" has 22 and is
    // refused.
    std::string text;
    o.required(key, text);
    // A reader that has already failed, here or at an earlier field, stops before the empty or
    // partial text is judged as a date.
    if (!o.ok()) return;
    const auto date = text.size() == 20 && text.back() == 'Z' ? iso8601::parse(text) : std::nullopt;
    if (!date) {
        // At the top level the path is empty and the key stands alone, as in "generated"; deeper
        // down the key is joined to the path with a dot.
        o.fail(JsonError{o.reader().path().empty() ? std::string(key) : o.reader().path() + "." + std::string(key),
                         "expected a date in whole UTC seconds"});
        return;
    }
    out = *date;
}

}  // namespace

// Takes no version: the member's default initializer sets currentVersion. Inside the parentheses
// the names mean the parameters, so the moves empty the arguments, not the members.
WidgetSnapshot::WidgetSnapshot(Date generated, std::int64_t totalUnread, std::vector<Account> accounts,
                               std::vector<Item> items, bool subjectsHidden)
    : generated(generated),
      totalUnread(totalUnread),
      accounts(std::move(accounts)),
      items(std::move(items)),
      subjectsHidden(subjectsHidden) {}

// The separators keep neighbouring parts from running together: without them mailbox "A1" with UID
// 2 and mailbox "A" with UID 12 would both end in "A12".
std::string WidgetSnapshot::Item::id() const {
    std::string out;
    accountID.appendString(out);
    out += '\x1F';
    out += mailbox;
    out += '\x1F';
    out += std::to_string(uid);
    return out;
}

URLComponents WidgetSnapshot::Item::link() const { return CorvaneLink::message(accountID, mailbox, uid).url(); }

// Levels the one field that may differ and leaves the rest to the defaulted ==, so a field added
// to the struct later is compared without a change here. The price is a full copy of the other
// snapshot.
bool WidgetSnapshot::sameContent(const WidgetSnapshot& other) const {
    WidgetSnapshot copy = other;
    copy.generated = generated;
    return copy == *this;
}

const WidgetSnapshot& WidgetSnapshot::empty() {
    static const WidgetSnapshot snapshot(Date{}, 0, {}, {}, false);
    return snapshot;
}

const WidgetSnapshot& WidgetSnapshot::preview() {
    // Runs once, at the first call, so the sample's times stay fixed for the life of the process.
    // The sample keeps the rules of a real snapshot: 4 and 3 unread add up to the total of 7,
    // items run newest first, and each carries its account's color index.
    static const WidgetSnapshot snapshot = [] {
        using namespace std::chrono_literals;
        const Date now = corvane::currentDate();
        const Uuid personal = *Uuid::parse("00000000-0000-0000-0000-00000000000A");
        const Uuid work = *Uuid::parse("00000000-0000-0000-0000-00000000000B");
        return WidgetSnapshot(now, 7, {{personal, "Personal", 0, 4}, {work, "Work", 1, 3}},
                              {{personal, "INBOX", 3, "Maya Lindqvist", "Notes on the engine", now - 10min, 0},
                               {work, "INBOX", 2, "Tomás Ferreira", "Thursday's review", now - 1h, 1},
                               {personal, "INBOX", 1, "Priya Raman", "Lunch next week?", now - 2h, 0}},
                              false);
    }();
    return snapshot;
}

void JsonCodec<WidgetSnapshot::Account>::write(const JsonWriter& out, const WidgetSnapshot::Account& account) {
    out.object()
        .set("id", account.id)
        .set("name", account.name)
        .set("colorIndex", account.colorIndex)
        .set("unread", account.unread);
}

JsonResult<WidgetSnapshot::Account> JsonCodec<WidgetSnapshot::Account>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    WidgetSnapshot::Account account;
    o.required("id", account.id).required("name", account.name).required("colorIndex", account.colorIndex).required("unread", account.unread);
    return o.result(std::move(account));
}

void JsonCodec<WidgetSnapshot::Item>::write(const JsonWriter& out, const WidgetSnapshot::Item& item) {
    out.object()
        .set("accountID", item.accountID)
        .set("mailbox", item.mailbox)
        .set("uid", item.uid)
        .set("sender", item.sender)
        .set("subject", item.subject)
        .set("date", item.date)
        .set("colorIndex", item.colorIndex);
}

// Subject is the one optional key, since a snapshot with hidden subjects has none; any other
// missing key fails the item.
JsonResult<WidgetSnapshot::Item> JsonCodec<WidgetSnapshot::Item>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    WidgetSnapshot::Item item;
    o.required("accountID", item.accountID)
        .required("mailbox", item.mailbox)
        .required("uid", item.uid)
        .required("sender", item.sender)
        .optional("subject", item.subject)
        .required("colorIndex", item.colorIndex);
    readDate(o, "date", item.date);
    return o.result(std::move(item));
}

void JsonCodec<WidgetSnapshot>::write(const JsonWriter& out, const WidgetSnapshot& snapshot) {
    out.object()
        .set("version", snapshot.version)
        .set("generated", snapshot.generated)
        .set("totalUnread", snapshot.totalUnread)
        .set("accounts", snapshot.accounts)
        .set("items", snapshot.items)
        .set("subjectsHidden", snapshot.subjectsHidden);
}

// The version is read but not judged here; WidgetSnapshotFile::read compares it with
// currentVersion afterwards. A file of a newer format that lacks one of these keys therefore fails
// already in this function.
JsonResult<WidgetSnapshot> JsonCodec<WidgetSnapshot>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    WidgetSnapshot snapshot;
    o.required("version", snapshot.version);
    readDate(o, "generated", snapshot.generated);
    o.required("totalUnread", snapshot.totalUnread)
        .required("accounts", snapshot.accounts)
        .required("items", snapshot.items)
        .required("subjectsHidden", snapshot.subjectsHidden);
    return o.result(std::move(snapshot));
}

}  // namespace corvane
