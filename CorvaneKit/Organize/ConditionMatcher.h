#pragma once
// A condition set made ready to run over many messages. Matching a set folds the value of each
// condition and the texts of the message; the rule engine and the tab choice compare one message
// with many conditions and one condition with many messages, so the values are folded once when
// the matcher is made and each message's texts once, the first time a condition asks for a field.
// Both live for one call only: the matcher refers to the set it was made from.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Organize/ConditionField.h"
#include "Organize/ConditionOperator.h"
#include "Organize/ConditionSet.h"
#include "Organize/MailCondition.h"
#include "Support/Uuid.h"

namespace corvane {

class ConditionMatcher {
public:
    // Folded forms of texts beyond ASCII, kept for one run over many messages: senders' names
    // and subjects recur, and folding is the costliest step of matching.
    class Folds {
    public:
        // The text folded for case and diacritics, or for sender domains only lower-cased.
        const std::string& folded(std::string_view text, bool domain);

    private:
        struct Hash {
            using is_transparent = void;
            std::size_t operator()(std::string_view text) const {
                return std::hash<std::string_view>{}(text);
            }
        };
        std::unordered_map<std::string, std::string, Hash, std::equal_to<>> folded_;
        std::unordered_map<std::string, std::string, Hash, std::equal_to<>> lowered_;
    };

    // One message's texts, trimmed, and folded for case and diacritics (sender domains
    // lower-cased), gathered per field on first use. Refers to the summary it was made from.
    class Message {
    public:
        // `assumedAccount` stands in when the message has no accountID of its own.
        // `folds`, when given, must outlive the message.
        Message(const MessageSummary& message, std::optional<Uuid> assumedAccount, Folds* folds = nullptr);
        // Starts over with another message, keeping the storage.
        void reset(const MessageSummary& message, std::optional<Uuid> assumedAccount);

        const MessageSummary& summary() const { return *message_; }
        const std::optional<Uuid>& account() const { return account_; }

        // Calls `test` on each text of the field in order until it returns true; returns whether
        // it did.
        template <class Test>
        bool anyText(ConditionField field, Test&& test) {
            const auto [begin, end] = range(field);
            for (std::uint32_t i = begin; i < end; ++i)
                if (test(std::string_view(arena_).substr(pieces_[i].first, pieces_[i].second))) return true;
            return false;
        }

    private:
        std::pair<std::uint32_t, std::uint32_t> range(ConditionField field);

        const MessageSummary* message_;
        std::optional<Uuid> account_;
        Folds* folds_;
        std::string arena_;    // every text gathered so far, back to back
        std::string scratch_;  // the combined address text being gathered
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces_;      // (offset, length) in arena_
        std::array<std::pair<std::uint32_t, std::uint32_t>, 9> fields_{};  // per field, into pieces_
        std::array<bool, 9> gathered_{};
    };

    // The set's usable conditions, in order.
    explicit ConditionMatcher(const ConditionSet& set);

    // No usable condition: matches nothing.
    bool isEmpty() const { return count_ == 0; }
    bool matches(Message& message) const;
    // Some message matches, tried in order.
    bool matchesAny(std::span<Message> messages) const;

    // One condition, usable or not, against one message.
    static bool matches(const MailCondition& condition, Message& message);
    // ConditionOperator::test.
    static bool test(ConditionOperator positive, std::string_view text, std::string_view value,
                     ConditionField field);

private:
    struct Prepared {
        ConditionField field = ConditionField::from;
        ConditionOperator positive = ConditionOperator::contains;
        bool negated = false;
        // The value trimmed and folded (for sender domains other than beginsWith: lower-cased and
        // cleaned of leading and trailing "@" and "."); empty when nothing can match.
        std::string needle;
        std::optional<Uuid> account;  // the account field's value
    };
    static Prepared prepare(const MailCondition& condition);
    // One comparable text (as Message gathers them) against the positive form.
    static bool passes(const Prepared& condition, std::string_view text);
    static bool evaluate(const Prepared& condition, Message& message);

    bool all_;
    // Sets rarely hold more than a few conditions, and the tab choice makes a matcher per tab for
    // every conversation: those stay off the heap.
    std::array<Prepared, 3> inline_{};
    std::vector<Prepared> overflow_;
    std::size_t count_ = 0;
};

}  // namespace corvane
