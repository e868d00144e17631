#pragma once
// An HTTP request to a model server: the platform request plus its own time limit. libcurl keeps
// no cache, so every request goes to the network, which is the protocol's default policy here.
#include <chrono>

#include "Platform/HTTPClient.h"

namespace corvane {

struct LLMHTTPRequest : HTTPRequest {
    std::chrono::seconds timeout{60};
};

}  // namespace corvane
