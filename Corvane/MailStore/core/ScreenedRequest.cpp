/*
 * Builds a fresh request from an outside one, passing each field it takes over through
 * RecipientGuard. Fields not assigned in screen() keep their defaults, so a new field of
 * MailtoRequest doesn't get through until it is handled there.
 */
#include "MailStore/core/ScreenedRequest.h"

#include "MailStore/core/RejectedAddresses.h"
#include "Trust/RecipientGuard.h"

namespace corvane {

std::vector<std::string> ScreenedRequest::screenAddresses(const std::vector<std::string>& list,
                                                          std::vector<std::string>& rejected) {
    const auto checked = RecipientGuard::checkList(list);
    for (const auto& refusal : checked.rejected) rejected.push_back(RejectedAddresses::item(refusal.input, refusal.reason));
    std::vector<std::string> accepted;
    accepted.reserve(checked.accepted.size());
    // The header form is rebuilt from the checked name and email, not from the text handed in.
    for (const auto& address : checked.accepted)
        accepted.push_back(RecipientGuard::headerAddress(address.address.name, address.address.email));
    return accepted;
}

ScreenedRequest ScreenedRequest::screen(const MailtoRequest& request) {
    ScreenedRequest screened;
    // The three calls append to the same list, so their order is the order of the refusals.
    screened.request.to = screenAddresses(request.to, screened.rejected);
    screened.request.cc = screenAddresses(request.cc, screened.rejected);
    screened.request.bcc = screenAddresses(request.bcc, screened.rejected);
    screened.request.subject = RecipientGuard::cleaned(request.subject, subjectLimit);
    screened.request.inReplyTo = RecipientGuard::safeMessageID(request.inReplyTo ? std::optional<std::string_view>(*request.inReplyTo) : std::nullopt);
    // Unlike the subject, the body is given no length limit here.
    screened.request.body = RecipientGuard::removingControlCharacters(request.body);
    return screened;
}

}  // namespace corvane
