#pragma once
// The app's Microsoft sign-in: one at a time, on the main executor, the page opened in the
// person's browser through the desktop (portal or xdg-open); the wizard and the account form ask
// it for a token set and may cancel the sign-in that runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <asio/any_io_executor.hpp>

#include "Settings/core/MicrosoftSignInReply.h"

namespace corvane {

class Clock;
class MicrosoftSignIn;

class MicrosoftSignInService {
public:
    using Reply = MicrosoftSignInReply;

    MicrosoftSignInService(std::function<asio::any_io_executor()> main, std::function<std::shared_ptr<Clock>()> clock);
    ~MicrosoftSignInService();

    // This build has a usable client id.
    static bool available();
    void start(std::string loginHint, Reply reply);
    void cancel();

private:
    std::function<asio::any_io_executor()> main_;
    std::function<std::shared_ptr<Clock>()> clock_;
    std::shared_ptr<MicrosoftSignIn> running_;
};

}  // namespace corvane
