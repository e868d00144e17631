#pragma once
// One entry of the rule activity log shown in the rules settings.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct RuleActivity {
    Uuid id;
    Date date{};                         // for rule runs, the time of the run
    std::vector<std::string> ruleNames;  // the rules that counted
    std::string sender;
    std::string subject;
    std::string summary;  // what was done

    friend bool operator==(const RuleActivity&, const RuleActivity&) = default;
};

// An object keyed by the six field names, all required; the date in the document's form.
template <>
struct JsonCodec<RuleActivity> {
    static void write(const JsonWriter& out, const RuleActivity& value);
    static JsonResult<RuleActivity> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::RuleActivity> {
    std::size_t operator()(const corvane::RuleActivity& value) const noexcept;
};
