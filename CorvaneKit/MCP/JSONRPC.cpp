/*
 * Turns one line of JSON text into a typed message or an error to answer with, and builds the
 * compact reply lines. The parser reads the id before judging the rest, so that later faults can
 * still be answered under the caller's id. An id that arrived as a double travels beside its value
 * as raw text, and the two reply writers splice that text back in instead of printing the number.
 * The hashes at the end mix members in a fixed order.
 */
#include "MCP/JSONRPC.h"

#include <cmath>

#include "Support/HashCombine.h"

namespace corvane::JSONRPC {

namespace {

Invalid invalid(std::optional<MCPJSON> id, std::int64_t code, std::string message,
                std::optional<std::string> idText = std::nullopt) {
    return Invalid{std::move(id), code, std::move(message), std::move(idText)};
}

// A compact reply written without its id, given the id as JSON text in its sorted place: just
// before the top-level "jsonrpc" member (the first member of a result line, the last of an error
// line). A line that couldn't be written ("null") stays as it is.
std::string withIDText(std::string line, const std::string& idText, bool jsonrpcLast) {
    // Found by position rather than by search, because the same text could also occur inside a
    // result or an error message.
    constexpr std::string_view member = "\"jsonrpc\":\"2.0\"";
    // The member is 15 bytes long. In an error line it ends just before the closing brace, so it
    // starts at size - 16; in a result line it starts at 1, right after the opening brace. For
    // "null" the subtraction wraps around, and the size test below returns before the position is
    // used.
    const std::size_t at = jsonrpcLast ? line.size() - member.size() - 1 : 1;
    if (line.size() < member.size() + 2 || line.compare(at, member.size(), member) != 0) return line;
    line.insert(at, "\"id\":" + idText + ",");
    return line;
}

// An integer, a text, or a double equal to its own rounding (halves away from zero).
bool isUsableID(const MCPJSON& id) {
    // 3.0 passes and 2.5 doesn't; an id of JSON null is none of the three kinds, so it is refused
    // rather than taken as absent.
    if (id.ifInt() != nullptr || id.ifString() != nullptr) return true;
    if (const double* number = id.ifDouble()) return std::round(*number) == *number;
    return false;
}

bool isStructured(const MCPJSON& value) { return value.ifArray() != nullptr || value.ifObject() != nullptr; }

// Copies the value out, so a member that is present but JSON null gives a filled optional, and
// only a missing key gives nullopt.
std::optional<MCPJSON> member(const MCPJSON::Object& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    return found->second;
}

}  // namespace

ParseResult parse(std::string_view line) {
    std::optional<MCPJSON> document = MCPJSON::parse(line);
    if (!document) return invalid(std::nullopt, parseError, "Parse error");
    const MCPJSON::Object* object = document->ifObject();
    if (object == nullptr) return invalid(std::nullopt, invalidRequest, "Expected a JSON-RPC object");
    if (object->empty()) return invalid(std::nullopt, invalidRequest, "jsonrpc must be \"2.0\"");

    std::optional<MCPJSON> id = member(*object, "id");
    // The unusable id isn't passed on, so the error reply carries a null id.
    if (id && !isUsableID(*id)) return invalid(std::nullopt, invalidRequest, "Invalid id");
    // Integers and texts are written back from their value; only a double needs its source text.
    const std::optional<std::string> idText =
        id && id->ifDouble() != nullptr ? MCPJSON::memberText(line, "id") : std::nullopt;

    const MCPJSON* jsonrpc = (*document)["jsonrpc"];
    // A version sent as the number 2.0 has no string here and is refused like a missing one.
    const std::string* versionText = jsonrpc == nullptr ? nullptr : jsonrpc->ifString();
    if (versionText == nullptr || *versionText != version)
        return invalid(std::move(id), invalidRequest, "jsonrpc must be \"2.0\"", idText);

    // A method member settles the kind: with one present, the line is a request or a notification
    // or is refused, and any result or error beside it is ignored.
    if (const MCPJSON* method = (*document)["method"]) {
        const std::string* name = method->ifString();
        if (name == nullptr || name->empty()) return invalid(std::move(id), invalidRequest, "Invalid method", idText);
        std::optional<MCPJSON> params = member(*object, "params");
        // A params of JSON null is refused too; leaving the member out is the way to send none.
        if (params && !isStructured(*params))
            return invalid(std::move(id), invalidRequest, "params must be an object or array", idText);
        // The id alone tells the two apart: with it a reply is due, without it none is.
        if (id) return Message(Request{std::move(*id), *name, std::move(params), idText});
        return Message(Notification{*name, std::move(params)});
    }

    std::optional<MCPJSON> result = member(*object, "result");
    std::optional<MCPJSON> error = member(*object, "error");
    // The id is moved only when this test holds, so the return below still has it to echo.
    if (id && (result || error))
        return Message(Response{std::move(*id), std::move(result), std::move(error)});
    return invalid(std::move(id), invalidRequest, "Not a request, notification or response", idText);
}

std::string response(const MCPJSON& id, const MCPJSON& result, const std::optional<std::string>& idText) {
    // The object is built without an id, since the splice adds it where sorted order puts it:
    // {"jsonrpc":"2.0","result":1} with idText 5 becomes {"id":5,"jsonrpc":"2.0","result":1}.
    if (idText)
        return withIDText(MCPJSON(MCPJSON::Object{{"jsonrpc", version}, {"result", result}}).compactJSON(), *idText,
                          false);
    return MCPJSON(MCPJSON::Object{{"id", id}, {"jsonrpc", version}, {"result", result}}).compactJSON();
}

std::string errorResponse(const std::optional<MCPJSON>& id, std::int64_t code, std::string_view message,
                          const std::optional<MCPJSON>& data, const std::optional<std::string>& idText) {
    MCPJSON::Object error{{"code", code}, {"message", message}};
    if (data) error.emplace("data", *data);
    // Text without an id is ignored and the line gets a null id from the branch below.
    if (id && idText)
        return withIDText(MCPJSON(MCPJSON::Object{{"error", std::move(error)}, {"jsonrpc", version}}).compactJSON(),
                          *idText, true);
    return MCPJSON(MCPJSON::Object{
                       {"error", std::move(error)}, {"id", id.value_or(nullptr)}, {"jsonrpc", version}})
        .compactJSON();
}

std::string notification(std::string_view method, const std::optional<MCPJSON>& params) {
    MCPJSON::Object object{{"jsonrpc", version}, {"method", method}};
    // Absent params leave the key out instead of writing null, which parse() would refuse.
    if (params) object.emplace("params", *params);
    return MCPJSON(std::move(object)).compactJSON();
}

}  // namespace corvane::JSONRPC

namespace {

std::size_t hashOptional(const std::optional<corvane::MCPJSON>& value) {
    // The 1 marks a present value, so its hash doesn't enter the seed bare, as the 0 for an absent
    // one does.
    return value ? corvane::hashCombined(1, value->hash()) : 0;
}

}  // namespace

// Equality compares idText but the hash leaves it out: equal requests still hash alike, and two
// that differ only in that text share a hash. The same goes for Invalid below.
std::size_t std::hash<corvane::JSONRPC::Request>::operator()(
    const corvane::JSONRPC::Request& request) const noexcept {
    std::size_t seed = request.id.hash();
    corvane::hashCombine(seed, std::hash<std::string>{}(request.method));
    corvane::hashCombine(seed, hashOptional(request.params));
    return seed;
}

std::size_t std::hash<corvane::JSONRPC::Notification>::operator()(
    const corvane::JSONRPC::Notification& notification) const noexcept {
    std::size_t seed = std::hash<std::string>{}(notification.method);
    corvane::hashCombine(seed, hashOptional(notification.params));
    return seed;
}

std::size_t std::hash<corvane::JSONRPC::Response>::operator()(
    const corvane::JSONRPC::Response& response) const noexcept {
    std::size_t seed = response.id.hash();
    corvane::hashCombine(seed, hashOptional(response.result));
    corvane::hashCombine(seed, hashOptional(response.error));
    return seed;
}

std::size_t std::hash<corvane::JSONRPC::Invalid>::operator()(
    const corvane::JSONRPC::Invalid& invalid) const noexcept {
    std::size_t seed = hashOptional(invalid.id);
    corvane::hashCombine(seed, std::hash<std::int64_t>{}(invalid.code));
    corvane::hashCombine(seed, std::hash<std::string>{}(invalid.message));
    return seed;
}
