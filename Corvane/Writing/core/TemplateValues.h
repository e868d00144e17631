#pragma once
// The values a template's blanks take without asking, for one draft: its first recipient, the
// sending account and the current date; and the blanks a template still leaves open after them.
// The body editor inserts a template at once when none is left open.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Compose/MailTemplate.h"
#include "Support/Date.h"

namespace corvane {

struct ComposeDraft;
struct MailAccount;

struct TemplateValues {
    // The first To address as the recipient, the account (its name and address) as the sender,
    // `now` in the current locale and time zone.
    static std::map<std::string, std::string> automatic(const ComposeDraft& draft, const std::optional<MailAccount>& account,
                                                        Date now);
    // The template's blanks, subject and body, in order, that `values` has no text for.
    static std::vector<std::string> unfilledBlanks(const MailTemplate& mailTemplate,
                                                   const std::map<std::string, std::string>& values);
    // The line the template popup shows under a template's name: the body's first line that
    // isn't a greeting ("Hi {{" or "Hello {{"), trimmed; the first line when all are; the subject
    // when the body has none.
    static std::string previewLine(const MailTemplate& mailTemplate);
};

}  // namespace corvane
