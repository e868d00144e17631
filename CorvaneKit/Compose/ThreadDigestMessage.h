#pragma once
// One message of a thread as the thread digest and the extractive summary see it, in thread order.
#include <string>

#include "Support/Date.h"

namespace corvane {

struct ThreadDigestMessage {
    std::string sender;  // the name to show; the caller supplies a placeholder when unknown
    Date date;
    std::string text;  // the plain-text body, quoted history included

    friend bool operator==(const ThreadDigestMessage&, const ThreadDigestMessage&) = default;
};

}  // namespace corvane
