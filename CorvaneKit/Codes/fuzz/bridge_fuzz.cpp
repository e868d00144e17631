// Fuzz target for what the notch app sends: the frame reader and the message codec. Any bytes
// must be taken without crashing or holding more than one frame, the stream must give the same
// messages however it is cut into pieces, and every message decoded must encode and decode back
// to itself. Built with AFL++ by ./run-afl; the seed corpus in corpus/ replays as an ordinary test.
#include "Codes/BridgeCodec.h"
#include "Codes/BridgeFrameReader.h"
#include "Codes/BridgeProtocol.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using Outcome = std::variant<corvane::BridgeMessage, corvane::BridgeError>;

// Feeds the stream in pieces of the given sizes (the last piece takes the rest) and collects
// what the reader hands out, up to its first error, as the app's side does.
std::vector<Outcome> read(std::string_view stream, std::size_t firstPiece, std::size_t piece) {
    corvane::BridgeFrameReader reader;
    std::vector<Outcome> out;
    std::size_t pos = 0;
    std::size_t size = firstPiece;
    while (pos < stream.size()) {
        const auto chunk = stream.substr(pos, size);
        pos += chunk.size();
        size = piece;
        reader.append(chunk);
        for (;;) {
            auto next = reader.next();
            if (!next) {
                out.emplace_back(next.error());
                return out;
            }
            if (!*next) break;
            out.emplace_back(std::move(**next));
        }
        // Without an error the reader never holds a whole frame, nor more than one frame.
        if (reader.buffer().size() >= 4 + corvane::BridgeProtocol::maxFrameBytes) __builtin_trap();
    }
    return out;
}

void roundTrip(std::string_view payload) {
    const auto message = corvane::BridgeCodec::decode(payload);
    if (!message) return;
    const auto encoded = corvane::BridgeCodec::encode(*message);
    if (!encoded) {
        // Defaults filled in on decoding (an empty feature list, the display) can outgrow the limit.
        if (encoded.error().kind != corvane::BridgeError::Kind::frameTooLarge) __builtin_trap();
        return;
    }
    const auto again = corvane::BridgeCodec::decode(*encoded);
    if (!again || !(*again == *message)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const auto whole = read(input, input.size(), input.size());
    if (read(input, 1, 1) != whole) __builtin_trap();
    if (size > 0) {
        const std::size_t cut = data[0] % size;
        if (read(input, cut, size) != whole) __builtin_trap();
        if (read(input, cut, 3) != whole) __builtin_trap();
    }

    // The same bytes as one payload, and as the payload behind a frame header.
    roundTrip(input);
    if (size > 4) roundTrip(input.substr(4));
    return 0;
}
