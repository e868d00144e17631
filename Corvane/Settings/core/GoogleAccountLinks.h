#pragma once
// The links to a Google account's app-password page and its 2-Step Verification settings, both
// opened for the typed address, with the notes that say what to expect there.
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct GoogleAccountLinks {
    std::string appPasswordTitle = "Open Google's App-Password Page";
    std::string appPasswordURL;
    std::string twoStepTitle = "2-Step Verification";
    std::string twoStepURL;
    std::vector<std::string> notes;

    static GoogleAccountLinks make(std::string_view email);

    friend bool operator==(const GoogleAccountLinks&, const GoogleAccountLinks&) = default;
};

}  // namespace corvane
