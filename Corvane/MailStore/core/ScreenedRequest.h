#pragma once
// What the router does to every request handed in from outside (mail links, compose links, files,
// text, scripts) before it reaches a draft: each address through the recipient guard (refusals
// recorded, accepted ones in header form), the subject and In-Reply-To cleaned, the body's control
// and direction-changing characters removed. No side effects.
#include <string>
#include <vector>

#include "Surfaces/MailtoRequest.h"

namespace corvane {

struct ScreenedRequest {
    MailtoRequest request;
    std::vector<std::string> rejected;  // RejectedAddresses::item of each refusal: to, cc, bcc

    static ScreenedRequest screen(const MailtoRequest& request);
    // One address list: the accepted addresses in header form; refusals appended to `rejected`.
    static std::vector<std::string> screenAddresses(const std::vector<std::string>& list,
                                                    std::vector<std::string>& rejected);

    // The longest subject a handed-in request keeps, in characters.
    static constexpr std::size_t subjectLimit = 500;
};

}  // namespace corvane
