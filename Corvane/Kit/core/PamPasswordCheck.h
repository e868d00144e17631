#pragma once
// One PAM authentication of the user running the app with a given password, through the PAM
// service "corvane" when the system has one, else "login". Blocking: PAM may delay a failure by
// seconds, so callers run it off the main thread.
#include <filesystem>
#include <optional>
#include <string>

#include "Kit/core/UserAuthenticator.h"

namespace corvane {

struct PamPasswordCheck {
    // `configFolder`: a folder of PAM service files read instead of the system's (tests).
    std::optional<std::filesystem::path> configFolder;

    // The service used: "corvane" when its file exists, else "login".
    std::string service() const;
    bool available() const;
    UserAuthenticator::Result check(const std::string& password) const;
};

}  // namespace corvane
