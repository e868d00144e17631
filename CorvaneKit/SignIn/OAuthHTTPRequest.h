#pragma once
// One form-encoded POST to the token endpoint, and what came back.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

struct OAuthHTTPRequest {
    static constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

    std::string url;   // always the configuration's token endpoint
    std::string body;  // form-encoded, UTF-8
    std::string contentType = kFormContentType;

    OAuthHTTPRequest() = default;
    // Each pair as encode(name) "=" encode(value), joined with "&".
    OAuthHTTPRequest(std::string url, const std::vector<std::pair<std::string, std::string>>& form);

    // The body read back: pieces split on "&", each at its first "=" (pieces without both a
    // name and a value are skipped), percent-decoded where they decode; a later name wins.
    std::map<std::string, std::string> formFields() const;

    // The content type is fixed, so it takes no part in equality.
    friend bool operator==(const OAuthHTTPRequest& a, const OAuthHTTPRequest& b) {
        return a.url == b.url && a.body == b.body;
    }
};

// The token endpoint's answer: the HTTP status (0 when the answer was not HTTP) and the body.
struct OAuthHTTPResponse {
    int status = 0;
    std::string body;
    friend bool operator==(const OAuthHTTPResponse&, const OAuthHTTPResponse&) = default;
};

}  // namespace corvane
