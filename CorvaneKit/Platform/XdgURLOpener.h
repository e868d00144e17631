#pragma once
// URLOpener through xdg-open: the URL goes to it as one argument, never through a shell, and it
// is not waited for; it gets the environment this process was started with (StartEnvironment).
// $CORVANE_URL_OPENER names another program to run the same way (tests).
#include <string>

#include "Platform/URLOpener.h"

namespace corvane {

class XdgURLOpener final : public URLOpener {
public:
    bool open(std::string_view url) override;

    // The program open() runs: $CORVANE_URL_OPENER when set and not empty, else "xdg-open".
    static std::string program();
};

}  // namespace corvane
