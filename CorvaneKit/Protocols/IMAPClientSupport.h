#pragma once
// Small helpers shared by the IMAPClient*.cpp files; not part of the client's interface.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "MIME/MailError.h"
#include "Protocols/IMAPClient.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/IMAPFramer.h"
#include "Support/Text.h"

namespace corvane::imapclient {

// While it lives, the framer refuses literals past IMAPClient::unaskedLiteralBytes (and responses
// past unaskedFrameBytes) unless the client asked for message data; then it gives the framer back
// the limits it had. Reading paths that hold none keep the framer's defaults.
class LiteralBound {
public:
    LiteralBound(IMAPFramer& framer, bool asked)
        : framer_(framer), literal_(framer.maxLiteralBytes()), frame_(framer.maxFrameBytes()) {
        ask(asked);
    }
    ~LiteralBound() { framer_.setLiteralLimits(literal_, frame_); }
    // For the responses read from now on (pipelined commands ask in turn).
    void ask(bool asked) {
        if (asked) {
            framer_.setLiteralLimits(literal_, frame_);
        } else {
            framer_.setLiteralLimits(IMAPClient::unaskedLiteralBytes, IMAPClient::unaskedFrameBytes);
        }
    }
    LiteralBound(const LiteralBound&) = delete;
    LiteralBound& operator=(const LiteralBound&) = delete;

private:
    IMAPFramer& framer_;
    std::int64_t literal_;
    std::int64_t frame_;
};

// While it lives, `flag` holds the value given (or set later); then it is given back what it had.
class FlagScope {
public:
    FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~FlagScope() { flag_ = saved_; }
    void set(bool value) { flag_ = value; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

inline std::unexpected<IMAPClientError> failure(MailError error) {
    return std::unexpected(IMAPClientError(TransportError(std::move(error))));
}

inline std::string upperASCII(std::string_view text) { return text::asciiUppercased(text); }

inline bool startsWithUpper(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && upperASCII(text.substr(0, prefix.size())) == prefix;
}

// A decimal number in 0...4294967295 (digits with an optional leading "+"); nothing otherwise.
inline std::optional<std::uint32_t> parseUInt32(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFULL) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace corvane::imapclient
