#pragma once
// A named subject and body with blanks ("{{first_name}}"), kept by the app in Templates.json.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct MailTemplate {
    Uuid id;
    std::string name;
    std::string subject;  // may be empty
    std::string body;

    // "Quick thanks", "Meeting follow-up" and "Polite decline", the list's starting entries.
    static const std::vector<MailTemplate>& builtIns();

    // The blanks of the subject and body together, each once, in order of first appearance.
    std::vector<std::string> variables() const;

    friend bool operator==(const MailTemplate&, const MailTemplate&) = default;
};

// {"id", "name", "subject", "body"}: all four required.
template <>
struct JsonCodec<MailTemplate> {
    static void write(const JsonWriter& out, const MailTemplate& value);
    static JsonResult<MailTemplate> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailTemplate> {
    std::size_t operator()(const corvane::MailTemplate& value) const noexcept;
};
