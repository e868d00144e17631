/*
 * Works out which values a template's blanks get from a draft, which blanks remain, and which line
 * previews the template. The map built by automatic is meant to be passed on to unfilledBlanks,
 * where a missing name and an empty value both count as open. Nothing is stored between calls.
 */
#include "Writing/core/TemplateValues.h"

#include <memory>
#include <string_view>

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include "Accounts/MailAccount.h"
#include "Compose/AccountIdentities.h"
#include "Compose/TemplateEngine.h"
#include "MIME/MailAddress.h"
#include "MailStore/core/ComposeDraft.h"
#include "Support/ShortTime.h"
#include "Support/Text.h"

namespace corvane {

std::map<std::string, std::string> TemplateValues::automatic(const ComposeDraft& draft,
                                                             const std::optional<MailAccount>& account, Date now) {
    std::optional<std::string> recipientName, recipientAddress, senderName, senderAddress;
    const auto recipients = MailAddress::parseList(draft.to);
    // Without a parsed recipient both recipient values stay unset; with several, the first one
    // counts.
    if (!recipients.empty()) {
        recipientName = recipients.front().name;
        recipientAddress = recipients.front().email;
    }
    if (account) {
        // The identity the draft sends as, else the account's own: its name and address.
        const MailIdentity identity = AccountIdentities::identityMatching(*account, draft.identityEmail)
                                          .value_or(AccountIdentities::allIdentities(*account).front());
        const auto name = text::trimWhitespaceAndNewlines(identity.name);
        // A name of white space only leaves the sender name unset instead of setting it to an
        // empty text.
        if (!name.empty()) senderName = std::string(name);
        senderAddress = identity.email;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    // If ICU can't supply a calendar the whole map is empty, so the recipient and sender blanks
    // count as open too.
    if (U_FAILURE(status) || !calendar) return {};
    return TemplateEngine::automaticValues(recipientName, recipientAddress, senderName, senderAddress, now, *calendar,
                                           timeLocale());
}

std::vector<std::string> TemplateValues::unfilledBlanks(const MailTemplate& mailTemplate,
                                                        const std::map<std::string, std::string>& values) {
    std::vector<std::string> open;
    for (std::string& name : mailTemplate.variables())
        if (const auto it = values.find(name); it == values.end() || it->second.empty())
            open.push_back(std::move(name));
    return open;
}

std::string TemplateValues::previewLine(const MailTemplate& mailTemplate) {
    std::vector<std::string_view> lines;
    std::string_view rest = mailTemplate.body;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // On the last line there is no line break: the whole remainder was taken as the line, and
        // the empty view ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
        // These views point into the template's body, so no line is copied until one is returned.
        lines.push_back(line);
    }
    if (lines.empty()) return mailTemplate.subject;
    // With the body "Hi {{name}},", a blank line and "  Thanks for writing", the blank line was
    // skipped above and the preview is "Thanks for writing".
    for (const std::string_view line : lines)
        if (!line.starts_with("Hi {{") && !line.starts_with("Hello {{")) return std::string(line);
    return std::string(lines.front());
}

}  // namespace corvane
