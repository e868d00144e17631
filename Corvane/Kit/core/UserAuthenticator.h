#pragma once
// Proves that the person at the computer is the user running the app, by that user's login
// password. The check may take seconds (PAM delays failures), so it answers later.
#include <functional>
#include <string>

namespace corvane {

class UserAuthenticator {
public:
    enum class Outcome { success, failed, unavailable };
    struct Result {
        Outcome outcome = Outcome::failed;
        std::string error;  // the system's description of a failure, empty when it gave none
    };

    virtual ~UserAuthenticator() = default;
    // False when this system has no way to check the user (no PAM service for the app).
    virtual bool canAuthenticate() const = 0;
    // Checks `password`; `done` runs later on the caller's thread.
    virtual void authenticate(std::string password, std::function<void(Result)> done) = 0;
};

}  // namespace corvane
