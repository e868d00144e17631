// Fuzz target for the readers of what an identity provider and the browser send: the token
// endpoint's answer (a success and a refusal status, first sign-in and refresh) and the loopback
// redirect that carries the authorisation code, with the shortened error description. Any bytes
// in: no crash, no hang, and a token set only with an access token. Built with AFL++ by
// ./run-afl-oauth; the seed corpus in oauth-corpus/ replays as an ordinary test, each seed also
// repeated to a few hundred kilobytes against the clock.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SignIn/OAuthCallback.h"
#include "SignIn/OAuthTokenResponse.h"

extern "C" int corvaneOAuthFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Date now{std::chrono::seconds(1'800'000'000)};
    OAuthTokenSet previous;
    previous.accessToken = "old-access";
    previous.refreshToken = "old-refresh";
    for (const int status : {200, 400})
        for (const auto& known : {std::optional<OAuthTokenSet>(), std::optional<OAuthTokenSet>(previous)})
            if (const auto tokens = OAuthTokenResponse::parse(status, input, known, now); tokens && tokens->accessToken.empty())
                __builtin_trap();
    (void)OAuthCallback::parse(input, "s");
    (void)OAuthCallback::parse(input, input);
    (void)OAuthCallback::shortenedDescription(input);
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneOAuthFuzzOne(data, size);
}
#endif
