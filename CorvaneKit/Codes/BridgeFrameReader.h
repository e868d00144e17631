#pragma once
// Cuts the bytes that arrive from the notch app, in whatever pieces, back into messages. A frame's
// announced length is checked on its header alone, so a peer can never make the reader wait for
// or hold a payload over 2048 bytes. One reader per connection, used on that connection's strand;
// after next() fails the owner closes the connection and resets the reader.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "Codes/BridgeError.h"
#include "Codes/BridgeMessage.h"

namespace corvane {

class BridgeFrameReader {
public:
    BridgeFrameReader() = default;
    ~BridgeFrameReader() { reset(); }
    BridgeFrameReader(const BridgeFrameReader&) = delete;
    BridgeFrameReader& operator=(const BridgeFrameReader&) = delete;

    void append(std::string_view bytes);

    // The next whole message, nullopt until a whole frame has arrived. A bad header (length 0 or
    // over 2048) fails and stays in place; a payload that fails to decode is removed first, so
    // the following frame would be next.
    std::expected<std::optional<BridgeMessage>, BridgeError> next();

    // Overwrites the buffered bytes with zeros, then empties the buffer: they may hold a code.
    void reset();

    // The bytes received and not yet consumed.
    std::string_view buffer() const { return std::string_view(buffer_).substr(consumed_); }

private:
    void compact();

    std::string buffer_;
    std::size_t consumed_ = 0;  // bytes at the front already handed out
};

}  // namespace corvane
