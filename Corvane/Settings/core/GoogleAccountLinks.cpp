#include "Settings/core/GoogleAccountLinks.h"

#include "SignIn/GmailAppPassword.h"
#include "Support/Text.h"

namespace corvane {

GoogleAccountLinks GoogleAccountLinks::make(std::string_view email) {
    GoogleAccountLinks links;
    const std::string address(text::trimSpacesAndTabs(email));
    links.appPasswordURL = GmailAppPassword::appPasswordsURL(address);
    links.twoStepURL = GmailAppPassword::twoStepURL(address);
    links.notes.push_back("App passwords only appear once 2-Step Verification is on.");
    // Without an address the page opens for whichever account the browser is signed in to.
    if (!address.empty())
        links.notes.push_back("Opens for " + address + ". If Google shows a different account, switch to " +
                              address + " before creating the password.");
    return links;
}

}  // namespace corvane
