#include "Organize/ConditionMatcher.h"

#include <algorithm>
#include <cstring>

#include "Support/Text.h"

namespace corvane {

namespace {

// Texts are compared with their ASCII letters lower-cased as they are read, so an ASCII text
// needs no copy; the needle is already folded, and a text beyond ASCII was folded when gathered
// (lower-casing its ASCII letters again changes nothing).
inline bool equalFolded(std::string_view text, std::string_view needle) {
    if (text.size() != needle.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text::asciiLower(text[i]) != needle[i]) return false;
    return true;
}
inline bool beginsFolded(std::string_view text, std::string_view needle) {
    return text.size() >= needle.size() && equalFolded(text.substr(0, needle.size()), needle);
}
inline bool endsFolded(std::string_view text, std::string_view needle) {
    return text.size() >= needle.size() && equalFolded(text.substr(text.size() - needle.size()), needle);
}
bool containsFolded(std::string_view text, std::string_view needle) {
    if (needle.empty()) return true;
    if (needle.size() > text.size()) return false;
    // Candidates are found with memchr: the needle's first byte, or its capital in an ASCII text.
    const char first = needle.front();
    const char capital = text::asciiUpper(first);
    const std::string_view rest = needle.substr(1);
    const std::size_t last = text.size() - needle.size();
    for (std::size_t from = 0; from <= last;) {
        const auto* start = text.data() + from;
        const std::size_t span = last - from + 1;
        const auto* lower = static_cast<const char*>(std::memchr(start, first, span));
        const auto* upper =
            capital != first ? static_cast<const char*>(std::memchr(start, capital, span)) : nullptr;
        const char* hit = !lower ? upper : !upper ? lower : std::min(lower, upper);
        if (!hit) return false;
        const auto at = static_cast<std::size_t>(hit - text.data());
        if (equalFolded(text.substr(at + 1, rest.size()), rest)) return true;
        from = at + 1;
    }
    return false;
}

bool compare(ConditionOperator positive, std::string_view text, std::string_view needle) {
    switch (positive) {
        case ConditionOperator::is:
            return equalFolded(text, needle);
        case ConditionOperator::beginsWith:
            return beginsFolded(text, needle);
        case ConditionOperator::endsWith:
            return endsFolded(text, needle);
        default:
            return containsFolded(text, needle);
    }
}

// The domain itself or one of its subdomains, never a longer name that merely ends alike.
bool isDomainOrSubdomain(std::string_view text, std::string_view needle) {
    if (equalFolded(text, needle)) return true;
    return text.size() > needle.size() && endsFolded(text, needle) &&
           text[text.size() - needle.size() - 1] == '.';
}

// Sender domains compare lower-cased only, except under beginsWith, which the editor never
// offers and which compares like every other field.
bool comparesAsDomain(ConditionField field, ConditionOperator positive) {
    return field == ConditionField::senderDomain && positive != ConditionOperator::beginsWith;
}

// A typed "@Example.COM." is the domain "example.com".
std::string cleanedDomain(std::string_view value) {
    const std::string lower = text::lowercased(value);
    const std::size_t begin = lower.find_first_not_of("@.");
    if (begin == std::string::npos) return {};
    return lower.substr(begin, lower.find_last_not_of("@.") + 1 - begin);
}

// The text as conditions compare it: trimmed; beyond ASCII folded now (sender domains only
// lower-cased); ASCII kept as written.
void appendComparable(ConditionField field, std::string_view raw, std::string& out,
                      ConditionMatcher::Folds* folds = nullptr) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(raw);
    const bool domain = field == ConditionField::senderDomain;
    if (text::isASCII(trimmed))
        out.append(trimmed);
    else if (folds)
        out.append(folds->folded(trimmed, domain));
    else
        out.append(domain ? text::lowercased(trimmed) : text::foldedForSearch(trimmed));
}

}  // namespace

// --- Folds ---------------------------------------------------------------------------------------

const std::string& ConditionMatcher::Folds::folded(std::string_view text, bool domain) {
    auto& memo = domain ? lowered_ : folded_;
    if (const auto found = memo.find(text); found != memo.end()) return found->second;
    return memo.emplace(std::string(text), domain ? text::lowercased(text) : text::foldedForSearch(text))
        .first->second;
}

// --- Message -------------------------------------------------------------------------------------

ConditionMatcher::Message::Message(const MessageSummary& message, std::optional<Uuid> assumedAccount,
                                   Folds* folds)
    : message_(&message), account_(message.accountID ? message.accountID : assumedAccount), folds_(folds) {}

void ConditionMatcher::Message::reset(const MessageSummary& message, std::optional<Uuid> assumedAccount) {
    message_ = &message;
    account_ = message.accountID ? message.accountID : assumedAccount;
    arena_.clear();
    pieces_.clear();
    gathered_ = {};
}

std::pair<std::uint32_t, std::uint32_t> ConditionMatcher::Message::range(ConditionField field) {
    const std::size_t slot = static_cast<std::size_t>(field);
    if (gathered_[slot]) return fields_[slot];
    if (pieces_.empty()) {
        arena_.reserve(256);
        pieces_.reserve(16);
    }
    const auto begin = static_cast<std::uint32_t>(pieces_.size());
    field.anyText(
        *message_,
        [&](std::string_view raw) {
            const std::size_t offset = arena_.size();
            appendComparable(field, raw, arena_, folds_);
            pieces_.emplace_back(static_cast<std::uint32_t>(offset),
                                 static_cast<std::uint32_t>(arena_.size() - offset));
            return false;
        },
        scratch_);
    gathered_[slot] = true;
    fields_[slot] = {begin, static_cast<std::uint32_t>(pieces_.size())};
    return fields_[slot];
}

// --- Matcher -------------------------------------------------------------------------------------

ConditionMatcher::ConditionMatcher(const ConditionSet& set) : all_(set.match == ConditionSet::Match::all) {
    for (const MailCondition& condition : set.conditions) {
        if (!condition.isUsable()) continue;
        if (count_ < inline_.size())
            inline_[count_] = prepare(condition);
        else
            overflow_.push_back(prepare(condition));
        ++count_;
    }
}

bool ConditionMatcher::matches(Message& message) const {
    if (count_ == 0) return false;
    for (std::size_t i = 0; i < std::min(count_, inline_.size()); ++i)
        if (evaluate(inline_[i], message) != all_) return !all_;
    for (const Prepared& condition : overflow_)
        if (evaluate(condition, message) != all_) return !all_;
    return all_;
}

bool ConditionMatcher::matchesAny(std::span<Message> messages) const {
    if (count_ == 0) return false;
    return std::any_of(messages.begin(), messages.end(),
                       [this](Message& message) { return matches(message); });
}

bool ConditionMatcher::matches(const MailCondition& condition, Message& message) {
    return condition.isUsable() && evaluate(prepare(condition), message);
}

bool ConditionMatcher::test(ConditionOperator positive, std::string_view text, std::string_view value,
                            ConditionField field) {
    MailCondition condition;
    condition.field = field;
    condition.op = positive;
    condition.value = std::string(value);
    const Prepared prepared = prepare(condition);
    std::string comparable;
    appendComparable(field, text, comparable);
    return passes(prepared, comparable);
}

ConditionMatcher::Prepared ConditionMatcher::prepare(const MailCondition& condition) {
    Prepared prepared{condition.field, condition.op.positive(), condition.op.isNegated(), {}, {}};
    switch (condition.field) {
        case ConditionField::hasAttachment:
            break;
        case ConditionField::account:
            prepared.account = Uuid::parse(condition.value);
            break;
        default: {
            const std::string_view trimmed = text::trimWhitespaceAndNewlines(condition.value);
            prepared.needle = comparesAsDomain(condition.field, prepared.positive)
                                  ? cleanedDomain(trimmed)
                                  : text::foldedForSearch(trimmed);
        }
    }
    return prepared;
}

bool ConditionMatcher::passes(const Prepared& condition, std::string_view text) {
    // A value that cleans to nothing (blank, or a domain typed as "@") names nothing to find.
    if (condition.needle.empty()) return false;
    if (comparesAsDomain(condition.field, condition.positive))
        return condition.positive == ConditionOperator::is
                   ? isDomainOrSubdomain(text, condition.needle)
                   : compare(condition.positive, text, condition.needle);
    // Sender domains were gathered lower-cased only: fold what lies beyond ASCII.
    if (condition.field == ConditionField::senderDomain && !text::isASCII(text))
        return compare(condition.positive, text::foldedForSearch(text), condition.needle);
    return compare(condition.positive, text, condition.needle);
}

bool ConditionMatcher::evaluate(const Prepared& condition, Message& message) {
    bool positive = false;
    switch (condition.field) {
        case ConditionField::hasAttachment:
            positive = message.summary().hasAttachments;
            break;
        case ConditionField::account:
            positive = message.account() && condition.account && *message.account() == *condition.account;
            break;
        default:
            positive = !condition.needle.empty() &&
                       message.anyText(condition.field,
                                       [&](std::string_view text) { return passes(condition, text); });
    }
    return condition.negated ? !positive : positive;
}

}  // namespace corvane
