#pragma once
// Opens a URL with the desktop's handler for its scheme (a "corvane:" link brings the app
// forward; a "mailto:" link opens the mail app).
#include <string_view>

namespace corvane {

class URLOpener {
public:
    virtual ~URLOpener() = default;
    // Hands the URL to the desktop without waiting for it to be shown; false when that could
    // not be started.
    virtual bool open(std::string_view url) = 0;
};

}  // namespace corvane
