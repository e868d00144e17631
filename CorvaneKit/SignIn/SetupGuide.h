#pragma once
// How an address will sign in, told before the account is added: the provider's name, which
// path applies, numbered steps, known pitfalls and the provider's app-password page. Computed
// from the address alone.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct SetupGuide {
    enum class Path {
        appPassword,           // a provider that wants its password or an app password
        microsoftSignIn,       // a Microsoft account, signed in through the browser
        microsoftUnavailable,  // a Microsoft account in a build without Microsoft sign-in
        localBridge,           // a provider reached through a bridge program on this computer
        otherServer,           // no known provider
    };

    std::optional<std::string> presetID;  // absent for otherServer
    std::string providerName;
    Path path = Path::otherServer;
    std::vector<std::string> steps;
    std::vector<std::string> pitfalls;
    std::optional<std::string> appPasswordURL;

    // `microsoftSignInAvailable`: the build has a usable Microsoft client id.
    static SetupGuide forEmail(std::string_view address, bool microsoftSignInAvailable);
    // The warnings shown for a preset id (exact match); none for most.
    static std::vector<std::string> pitfallsForPreset(std::string_view presetID);

    // False only on the microsoftUnavailable path.
    bool canContinue() const { return path != Path::microsoftUnavailable; }

    friend bool operator==(const SetupGuide&, const SetupGuide&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SetupGuide> {
    std::size_t operator()(const corvane::SetupGuide& guide) const noexcept;
};
