/*
 * Checks and converts the arguments an AI app sends with a tool call. Each typed reader looks its
 * member up through present(), tests the shape, then the limits, and returns either a value or a
 * Problem with a sentence for the model. The list, date and mailbox readers build on the plain
 * text readers and pass their Problems on unchanged. The readers share no state, so they can be
 * called in any order.
 */
#include "MCP/MCPArguments.h"

#include <chrono>
#include <unordered_set>

#include "MCP/MCPTools.h"
#include "Support/Text.h"

namespace corvane::MCPArguments {

namespace {

// Longest mailbox path taken from an AI app; real paths are far shorter.
constexpr std::size_t kMaxMailboxLength = 1000;

std::string quoted(std::string_view text) { return "“" + std::string(text) + "”"; }

// The std::unexpected converts to a Result of any value type, so every reader can return this
// directly.
std::unexpected<Problem> problem(std::string message) { return std::unexpected(Problem{std::move(message)}); }

// The member under `key`, or nullptr when missing or null.
const MCPJSON* present(const Arguments& arguments, std::string_view key) {
    const auto found = arguments.find(key);
    if (found == arguments.end() || found->second.isNull()) return nullptr;
    return &found->second;
}

bool tooLong(std::string_view text, std::size_t maxLength) {
    // A character is at least one byte, so a short text needs no counting.
    if (text.size() <= maxLength) return false;
    // The limit counts characters, not bytes: 40 two-byte letters are 80 bytes, yet they fit a
    // limit of 64.
    return text::characterCount(text) > maxLength;
}

// Reads exactly `count` digits from `pos`; the caller must have checked that the text is long
// enough. "2026" builds up as 2, 20, 202, 2026. With at most four digits, as used here, the int
// can't overflow.
bool readDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// YYYY-MM-DD, midnight UTC.
std::optional<Date> fullDate(std::string_view text) {
    int year = 0, month = 0, day = 0;
    // The length test has to come first: the fixed positions after it are read without any further
    // bounds check.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !readDigits(text, 0, 4, year) ||
        !readDigits(text, 5, 2, month) || !readDigits(text, 8, 2, day))
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    // Digits alone don't make a date. Without this test 2026-02-30 would be converted as 29 days
    // after 1 February and silently become 2 March.
    if (!ymd.ok()) return std::nullopt;
    return Date{std::chrono::sys_days{ymd}.time_since_epoch()};
}

// The internet date-time: whole seconds and a zone; no fraction.
std::optional<Date> internetDateTime(std::string_view text) {
    // A text such as "2026-11-01T09:30:00.5Z" stops here, and date() then refuses it, because it
    // isn't a ten-character day either.
    if (text.find('.') != std::string_view::npos) return std::nullopt;
    return iso8601::parse(text);
}

}  // namespace

Result<std::optional<std::string>> string(const Arguments& arguments, std::string_view key, bool required,
                                          std::size_t maxLength) {
    const MCPJSON* value = present(arguments, key);
    if (value == nullptr) {
        if (required) return problem("Missing " + quoted(key) + ".");
        return std::optional<std::string>();
    }
    const std::string* text = value->ifString();
    if (text == nullptr) return problem(quoted(key) + " must be a string.");
    if (tooLong(*text, maxLength)) return problem(quoted(key) + " is too long.");
    // Only a required text is tested for blankness; an optional one made of spaces is returned as
    // it is.
    if (required && text::trimWhitespaceAndNewlines(*text).empty())
        return problem(quoted(key) + " is empty.");
    return std::optional<std::string>(*text);
}

Result<std::vector<std::string>> strings(const Arguments& arguments, std::string_view key, bool required) {
    const MCPJSON* value = present(arguments, key);
    if (value == nullptr) {
        if (required) return problem("Missing " + quoted(key) + ".");
        return std::vector<std::string>();
    }
    // The result of stringArrayValue() is dereferenced unchecked below, so nothing but a string or
    // an array may get past this test.
    if (value->ifString() == nullptr && value->ifArray() == nullptr)
        return problem(quoted(key) + " must be a list of strings.");
    return *value->stringArrayValue();
}

Result<std::vector<MCPMessageRef>> messageRefs(const Arguments& arguments, std::string_view key) {
    // An empty KnownMailbox tests as false in the overload below, so here the ids are checked for
    // their form only.
    return messageRefs(arguments, key, KnownMailbox());
}

Result<std::vector<MCPMessageRef>> messageRefs(const Arguments& arguments, std::string_view key,
                                               const KnownMailbox& known) {
    auto texts = strings(arguments, key, true);
    if (!texts) return std::unexpected(std::move(texts.error()));
    if (texts->empty()) return problem(quoted(key) + " is empty.");
    // Counted before repeats are dropped: 201 copies of one id are refused, although they name a
    // single message.
    if (texts->size() > MCPTools::maxMessageIDs) return problem("At most 200 messages per call.");
    std::vector<MCPMessageRef> refs;
    std::unordered_set<MCPMessageRef> seen;
    for (const auto& text : *texts) {
        std::optional<MCPMessageRef> ref = MCPMessageRef::fromIDString(text);
        // One bad id refuses the whole list, so a tool never receives part of what was asked for.
        if (!ref || (known && !known(ref->accountID, ref->mailbox)))
            return problem(quoted(text) + " isn't a Corvane message id.");
        // The set takes its own copy first, which leaves the original free to be moved into the
        // list. The list, not the set, keeps the order of the call.
        if (seen.insert(*ref).second) refs.push_back(std::move(*ref));
    }
    return refs;
}

Result<std::optional<Date>> date(const Arguments& arguments, std::string_view key) {
    auto text = string(arguments, key, false, 64);
    if (!text) return std::unexpected(std::move(text.error()));
    // Two layers: the Result was checked above, and the inner optional is empty when the argument
    // is missing.
    if (!*text) return std::optional<Date>();
    if (auto moment = internetDateTime(**text)) return moment;
    if (auto day = fullDate(**text)) return day;
    return problem(quoted(key) + " must be a date like 2026-11-01.");
}

Result<bool> boolean(const Arguments& arguments, std::string_view key, bool defaultValue) {
    const MCPJSON* value = present(arguments, key);
    if (value == nullptr) return defaultValue;
    // Tests whether there is a flag, not its value, so an explicit false is returned as false and
    // not taken for an error.
    if (auto flag = value->boolValue()) return *flag;
    return problem(quoted(key) + " must be true or false.");
}

Result<std::int64_t> integer(const Arguments& arguments, std::string_view key, std::int64_t defaultValue,
                             std::int64_t minimum, std::int64_t maximum) {
    const MCPJSON* value = present(arguments, key);
    if (value == nullptr) return defaultValue;
    const std::optional<std::int64_t> number = value->intValue();
    if (!number) return problem(quoted(key) + " must be a whole number.");
    // Out-of-range numbers are moved to the nearest limit instead of refused: with limits 1 and
    // 50, 0 gives 1 and 500 gives 50.
    if (*number < minimum) return minimum;
    if (*number > maximum) return maximum;
    return *number;
}

Result<void> rejectUnknown(const Arguments& arguments, const MCPToolDefinition& tool) {
    const MCPJSON* properties = tool.inputSchema["properties"];
    // A schema without a properties object gives nothing to compare with, so every argument
    // passes.
    if (properties == nullptr || properties->ifObject() == nullptr) return {};
    // The map keeps its keys sorted, so the first unknown one in that order is named.
    for (const auto& [key, value] : arguments) {
        if ((*properties)[key] == nullptr)
            return problem("Unknown argument " + quoted(key) + " for " + tool.name + ".");
    }
    return {};
}

Result<std::string> mailbox(const Arguments& arguments, std::string_view key,
                            std::span<const std::string> known) {
    auto path = string(arguments, key, true, kMaxMailboxLength);
    if (!path) return std::unexpected(std::move(path.error()));
    // Both dereferences hold: the error case has returned, and a required text is never nullopt on
    // success.
    const std::string& given = **path;
    // Exact spelling goes first over the whole list, so if both "Inbox" and "INBOX" are known,
    // each finds itself.
    for (const auto& candidate : known) {
        if (candidate == given) return candidate;
    }
    // INBOX is the one name IMAP compares without regard to letter case.
    for (const auto& candidate : known) {
        // Both sides must be INBOX, so "inbox" finds "INBOX" while "archive" doesn't find
        // "Archive".
        if (text::equalsIgnoringAsciiCase(candidate, "INBOX") &&
            text::equalsIgnoringAsciiCase(given, "INBOX"))
            return candidate;
    }
    return problem(quoted(given) + " isn't a mailbox of this account.");
}

}  // namespace corvane::MCPArguments
