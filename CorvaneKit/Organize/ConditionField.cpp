#include "Organize/ConditionField.h"

#include <array>

#include "Support/Text.h"

namespace corvane {

namespace {

constexpr std::array<ConditionField, 9> kConditionFieldCases{ConditionField::from,   ConditionField::to,
                                               ConditionField::cc,     ConditionField::subject,
                                               ConditionField::body,   ConditionField::senderDomain,
                                               ConditionField::listID, ConditionField::hasAttachment,
                                               ConditionField::account};

constexpr std::array<ConditionOperator, 6> kAllOperators{
    ConditionOperator::contains, ConditionOperator::doesNotContain, ConditionOperator::is,
    ConditionOperator::isNot,    ConditionOperator::beginsWith,     ConditionOperator::endsWith};
constexpr std::array<ConditionOperator, 4> kDomainOperators{ConditionOperator::is, ConditionOperator::isNot,
                                                            ConditionOperator::contains,
                                                            ConditionOperator::endsWith};
constexpr std::array<ConditionOperator, 2> kYesNoOperators{ConditionOperator::is, ConditionOperator::isNot};

}  // namespace

std::string_view ConditionField::rawValue() const {
    switch (value_) {
        case from:
            return "from";
        case to:
            return "to";
        case cc:
            return "cc";
        case subject:
            return "subject";
        case body:
            return "body";
        case senderDomain:
            return "senderDomain";
        case listID:
            return "listID";
        case hasAttachment:
            return "hasAttachment";
        case account:
            return "account";
    }
    return "from";
}

std::optional<ConditionField> ConditionField::fromRawValue(std::string_view text) {
    for (const ConditionField field : kConditionFieldCases)
        if (field.rawValue() == text) return field;
    return std::nullopt;
}

std::span<const ConditionField> ConditionField::allCases() { return kConditionFieldCases; }

std::string_view ConditionField::title() const {
    switch (value_) {
        case from:
            return "From";
        case to:
            return "To";
        case cc:
            return "Cc";
        case subject:
            return "Subject";
        case body:
            return "Body";
        case senderDomain:
            return "Sender Domain";
        case listID:
            return "Mailing List";
        case hasAttachment:
            return "Attachment";
        case account:
            return "Account";
    }
    return "From";
}

std::string_view ConditionField::placeholder() const {
    switch (value_) {
        case from:
        case to:
        case cc:
            return "name or address";
        case subject:
        case body:
            return "words";
        case senderDomain:
            return "example.com";
        case listID:
            return "github";
        case hasAttachment:
        case account:
            return "";
    }
    return "";
}

std::span<const ConditionOperator> ConditionField::operators() const {
    switch (value_) {
        case senderDomain:
            return kDomainOperators;
        case hasAttachment:
        case account:
            return kYesNoOperators;
        default:
            return kAllOperators;
    }
}

bool ConditionField::takesText() const { return value_ != hasAttachment && value_ != account; }

std::vector<std::string> ConditionField::texts(const MessageSummary& message) const {
    std::vector<std::string> out;
    std::string scratch;
    anyText(
        message,
        [&](std::string_view text) {
            out.push_back(value_ == senderDomain ? text::lowercased(text) : std::string(text));
            return false;
        },
        scratch);
    return out;
}

void JsonCodec<ConditionField>::write(const JsonWriter& out, ConditionField value) {
    out.string(value.rawValue());
}

JsonResult<ConditionField> JsonCodec<ConditionField>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto field = ConditionField::fromRawValue(*text)) return *field;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
