#pragma once
// What the unsubscribe confirmation says: whom it leaves, exactly what goes out (the request, the
// e-mail or the page) and what its confirm button is called.
#include <string>

#include "MIME/MailAddress.h"
#include "Triage/UnsubscribeMethod.h"

namespace corvane {

struct UnsubscribeSheetText {
    std::string title;
    std::string explanation;
    std::string detailLabel;
    std::string detailValue;
    std::string confirmTitle;

    static UnsubscribeSheetText make(const UnsubscribeMethod& method, const MailAddress& sender);
    // The URL's host, "" without one.
    static std::string host(const std::string& url);
};

}  // namespace corvane
