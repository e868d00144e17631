#include "Organize/ConditionOperator.h"

#include <array>

#include "Organize/ConditionField.h"
#include "Organize/ConditionMatcher.h"

namespace corvane {

namespace {
constexpr std::array<ConditionOperator, 6> kConditionOperatorCases{
    ConditionOperator::contains, ConditionOperator::doesNotContain, ConditionOperator::is,
    ConditionOperator::isNot,    ConditionOperator::beginsWith,     ConditionOperator::endsWith};
}  // namespace

std::string_view ConditionOperator::rawValue() const {
    switch (value_) {
        case contains:
            return "contains";
        case doesNotContain:
            return "doesNotContain";
        case is:
            return "is";
        case isNot:
            return "isNot";
        case beginsWith:
            return "beginsWith";
        case endsWith:
            return "endsWith";
    }
    return "contains";
}

std::optional<ConditionOperator> ConditionOperator::fromRawValue(std::string_view text) {
    for (const ConditionOperator op : kConditionOperatorCases)
        if (op.rawValue() == text) return op;
    return std::nullopt;
}

std::span<const ConditionOperator> ConditionOperator::allCases() { return kConditionOperatorCases; }

std::string_view ConditionOperator::title() const {
    switch (value_) {
        case contains:
            return "contains";
        case doesNotContain:
            return "doesn\u2019t contain";
        case is:
            return "is";
        case isNot:
            return "is not";
        case beginsWith:
            return "begins with";
        case endsWith:
            return "ends with";
    }
    return "contains";
}

ConditionOperator ConditionOperator::positive() const {
    switch (value_) {
        case doesNotContain:
            return contains;
        case isNot:
            return is;
        default:
            return *this;
    }
}

bool ConditionOperator::test(std::string_view text, std::string_view value, ConditionField field) const {
    return ConditionMatcher::test(*this, text, value, field);
}

void JsonCodec<ConditionOperator>::write(const JsonWriter& out, ConditionOperator value) {
    out.string(value.rawValue());
}

JsonResult<ConditionOperator> JsonCodec<ConditionOperator>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto op = ConditionOperator::fromRawValue(*text)) return *op;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
