#pragma once
// Serves one MCP connection: answers initialize (admission by the delegate, protocol version
// negotiation), ping, tools/list, tools/call and the empty resource and prompt listings, and
// keeps the connection's state. It knows nothing of mail, consent, scopes or rate limits: those
// live behind the delegate.
//
// A serialised object: every step runs on its strand. The connection hands it one line at a
// time and writes back each returned text as one line. A request that waits on the delegate does
// not hold the session; at most maxRequestsInProgress requests are in progress at once, and a
// request beyond that is answered at once with an error, so a client that floods the session
// without waiting for answers cannot make it queue without bound. Only one initialize is ever
// put to the delegate; one sent while it waits is answered "Already initialized".
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MCP/JSONRPC.h"
#include "MCP/MCPClientInfo.h"
#include "MCP/MCPJSON.h"
#include "Support/Strand.h"

namespace corvane {

class MCPServerDelegate;

class MCPServerSession {
public:
    enum class State { awaitingInitialize, initialized, refused };
    // A request's id as its reply echoes it (JSONRPC::Request's id and idText).
    struct ReplyID {
        MCPJSON value;
        std::optional<std::string> text;
    };

    // Supported protocol versions, newest first; the first is the default.
    static constexpr std::array<std::string_view, 3> supportedVersions{"2025-06-18", "2025-03-26",
                                                                       "2024-11-05"};
    static constexpr std::string_view defaultVersion = supportedVersions[0];
    static constexpr std::string_view serverName = "corvane";
    static constexpr std::string_view serverTitle = "Corvane";
    static constexpr std::string_view refusalMessage =
        "This app isn't allowed to use Corvane. It can be allowed in Corvane ▸ Settings ▸ AI.";
    static constexpr std::size_t maxRequestsInProgress = 64;
    static constexpr std::string_view busyMessage = "Too many requests at once";

    // What the server tells every client about the mail it sees (in this platform's wording).
    static const std::string& instructions();

    MCPServerSession(asio::any_io_executor executor, std::shared_ptr<MCPServerDelegate> delegate,
                     std::string serverVersion);
    MCPServerSession(const MCPServerSession&) = delete;
    MCPServerSession& operator=(const MCPServerSession&) = delete;

    // One received line, without its terminator. The reply texts, each one compact JSON-RPC
    // message without a terminator: one for a request or an unreadable line, none for a
    // notification or a response. Runs on the session's strand; the session must outlive it.
    asio::awaitable<std::vector<std::string>> handle(std::string line);

    // --- Readable from any thread ---
    State state() const;
    std::optional<MCPClientInfo> client() const;
    std::optional<std::string> negotiatedVersion() const;
    // Whether the client has sent initialize (answered or not).
    bool hasAskedToInitialize() const { return askedToInitialize_; }
    const std::string& serverVersion() const { return serverVersion_; }

private:
    asio::awaitable<std::vector<std::string>> handleOnStrand(std::string line);
    asio::awaitable<std::string> handle(JSONRPC::Request request);
    asio::awaitable<std::string> handleInitialize(ReplyID id, std::optional<MCPJSON> params);
    asio::awaitable<std::string> handleToolCall(ReplyID id, std::optional<MCPJSON> params,
                                                MCPClientInfo client);

    Strand strand_;
    std::shared_ptr<MCPServerDelegate> delegate_;
    const std::string serverVersion_;
    std::size_t requestsInProgress_ = 0;  // on strand_
    std::size_t initializing_ = 0;        // on strand_: an initialize waits for the delegate
    std::string refusal_;                 // on strand_: what a refused client is told
    std::atomic<bool> askedToInitialize_ = false;

    mutable std::mutex mutex_;  // guards the three fields below; written on strand_ only
    State state_ = State::awaitingInitialize;
    std::optional<MCPClientInfo> client_;
    std::optional<std::string> negotiatedVersion_;
};

}  // namespace corvane
