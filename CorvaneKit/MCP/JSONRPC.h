#pragma once
// JSON-RPC 2.0 as the MCP server speaks it, one message per line: reading one line into a
// request, a notification or a response, or into the exact protocol error to answer with; and
// writing the reply lines. Batches are not supported. Pure functions of their arguments.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "MCP/MCPJSON.h"

namespace corvane::JSONRPC {

inline constexpr std::string_view version = "2.0";

inline constexpr std::int64_t parseError = -32700;      // the line is not JSON
inline constexpr std::int64_t invalidRequest = -32600;  // JSON, but not an acceptable message
inline constexpr std::int64_t methodNotFound = -32601;
inline constexpr std::int64_t invalidParams = -32602;
inline constexpr std::int64_t internalError = -32603;

// The id is an integer, a text, or a whole number kept as a double; params, when present, are an
// array or an object. A double can't hold every digit of a large id (2^64 reads as
// 1.8446744073709552e19), so an id read as a double also keeps the text it came as, `idText`, and
// replies echo that text.
struct Request {
    MCPJSON id;
    std::string method;
    std::optional<MCPJSON> params;
    std::optional<std::string> idText = std::nullopt;
    friend bool operator==(const Request&, const Request&) = default;
};

struct Notification {
    std::string method;
    std::optional<MCPJSON> params;
    friend bool operator==(const Notification&, const Notification&) = default;
};

// At least one of result and error is present once parsed (either may be JSON null).
struct Response {
    MCPJSON id;
    std::optional<MCPJSON> result;
    std::optional<MCPJSON> error;
    friend bool operator==(const Response&, const Response&) = default;
};

using Message = std::variant<Request, Notification, Response>;

// A line to answer with an error; `id` only when the line carried a usable one.
struct Invalid {
    std::optional<MCPJSON> id;
    std::int64_t code = invalidRequest;
    std::string message;
    std::optional<std::string> idText = std::nullopt;  // as for Request
    friend bool operator==(const Invalid&, const Invalid&) = default;
};

using ParseResult = std::variant<Message, Invalid>;

// One line, without its line feed. Never fails: every fault is an Invalid with its code and text.
ParseResult parse(std::string_view line);

// The reply lines, compact JSON with sorted keys and no line feed (the caller adds exactly one).
// With `idText` (a request's or an invalid line's) the id is written as that text.
std::string response(const MCPJSON& id, const MCPJSON& result,
                     const std::optional<std::string>& idText = std::nullopt);
// `id` JSON null when absent; `data` written only when given.
std::string errorResponse(const std::optional<MCPJSON>& id, std::int64_t code, std::string_view message,
                          const std::optional<MCPJSON>& data = std::nullopt,
                          const std::optional<std::string>& idText = std::nullopt);
std::string notification(std::string_view method, const std::optional<MCPJSON>& params = std::nullopt);

}  // namespace corvane::JSONRPC

template <>
struct std::hash<corvane::JSONRPC::Request> {
    std::size_t operator()(const corvane::JSONRPC::Request& request) const noexcept;
};
template <>
struct std::hash<corvane::JSONRPC::Notification> {
    std::size_t operator()(const corvane::JSONRPC::Notification& notification) const noexcept;
};
template <>
struct std::hash<corvane::JSONRPC::Response> {
    std::size_t operator()(const corvane::JSONRPC::Response& response) const noexcept;
};
template <>
struct std::hash<corvane::JSONRPC::Invalid> {
    std::size_t operator()(const corvane::JSONRPC::Invalid& invalid) const noexcept;
};
