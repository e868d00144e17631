#pragma once
// The user's password checked through PAM on Qt's thread pool; the answer comes back on the
// thread that asked (the main thread).
#include <filesystem>
#include <optional>

#include "Kit/core/PamPasswordCheck.h"
#include "Kit/core/UserAuthenticator.h"

namespace corvane {

class PamAuthenticator final : public UserAuthenticator {
public:
    explicit PamAuthenticator(std::optional<std::filesystem::path> configFolder = std::nullopt);
    ~PamAuthenticator() override;
    bool canAuthenticate() const override;
    void authenticate(std::string password, std::function<void(Result)> done) override;

private:
    PamPasswordCheck check_;
    class Receiver;
    Receiver* receiver_;
};

}  // namespace corvane
