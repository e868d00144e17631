#include "Writing/core/TemplateValues.h"

#include <memory>

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include "Accounts/MailAccount.h"
#include "Compose/TemplateEngine.h"
#include "MIME/MailAddress.h"
#include "MailStore/core/ComposeDraft.h"

namespace corvane {

std::map<std::string, std::string> TemplateValues::automatic(const ComposeDraft& draft,
                                                             const std::optional<MailAccount>& account, Date now) {
    std::optional<std::string> recipientName, recipientAddress, senderName, senderAddress;
    const auto recipients = MailAddress::parseList(draft.to);
    if (!recipients.empty()) {
        recipientName = recipients.front().name;
        recipientAddress = recipients.front().email;
    }
    if (account) {
        if (!account->name.empty()) senderName = account->name;
        senderAddress = draft.identityEmail.value_or(account->email);
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) return {};
    return TemplateEngine::automaticValues(recipientName, recipientAddress, senderName, senderAddress, now, *calendar,
                                           icu::Locale::getDefault());
}

std::vector<std::string> TemplateValues::unfilledBlanks(const MailTemplate& mailTemplate,
                                                        const std::map<std::string, std::string>& values) {
    std::vector<std::string> open;
    for (std::string& name : mailTemplate.variables())
        if (!values.contains(name)) open.push_back(std::move(name));
    return open;
}

}  // namespace corvane
