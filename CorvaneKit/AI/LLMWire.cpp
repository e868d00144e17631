/*
 * Turns settings and prompts into HTTP requests and reads the JSON that comes back, with the
 * provider kind choosing the dialect. Both request builders finish with addKeyHeaders, and the
 * readers share parsed and the typed lookups, so JSON of an unexpected shape shows up as a null
 * pointer to test rather than an exception. Each reader then decides whether a missing part is an
 * error or just no text.
 */
#include "AI/LLMWire.h"

#include <nlohmann/json.hpp>

#include <array>
#include <set>

#include "AI/LLMSettings.h"
#include "Support/Text.h"

namespace corvane::LLMWire {

namespace {

using nlohmann::json;

// Every kind but anthropic counts as chat-completions here, so a new kind lands in that branch by
// default. completionText and streamDelta deal with apple before they ask.
bool isMessagesDialect(LLMProviderKind kind) { return kind == LLMProviderKind::anthropic; }

std::optional<json> parsed(std::string_view data) {
    // With no callback and exceptions off, bad input gives a discarded value instead of a throw.
    // The JSON text null parses well and is returned as a value.
    json value = json::parse(data.begin(), data.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// The member `key` of an object when it holds a value of the wanted type.
const json* member(const json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    // The pointer refers into `object`, so the parsed document must outlive its use. A JSON null
    // under the key still counts as present.
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}
const std::string* stringMember(const json& object, std::string_view key) {
    const json* value = member(object, key);
    return value && value->is_string() ? value->get_ptr<const std::string*>() : nullptr;
}
const json* arrayMember(const json& object, std::string_view key) {
    const json* value = member(object, key);
    return value && value->is_array() ? value : nullptr;
}
const json* objectMember(const json& object, std::string_view key) {
    const json* value = member(object, key);
    return value && value->is_object() ? value : nullptr;
}

// Compact, keys sorted, "/" as it stands; ill-formed UTF-8 in a text becomes U+FFFD rather than
// failing the request.
std::string compact(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// The version header goes out with or without a key. In the other dialect an empty key counts as
// no key, which keeps a bare "Bearer " off the request.
void addKeyHeaders(LLMHTTPRequest& out, LLMProviderKind kind, const std::optional<std::string>& apiKey) {
    if (isMessagesDialect(kind)) {
        if (apiKey) out.headers.emplace_back("x-api-key", *apiKey);
        out.headers.emplace_back("anthropic-version", std::string(anthropicVersion));
    } else if (apiKey && !apiKey->empty()) {
        out.headers.emplace_back("Authorization", "Bearer " + *apiKey);
    }
}

}  // namespace

std::expected<LLMHTTPRequest, LLMError> request(const LLMSettings& settings,
                                                const std::optional<std::string>& apiKey,
                                                const LLMRequest& request, bool stream) {
    const std::optional<std::string> base = settings.baseURL();
    if (!base) return std::unexpected(LLMError::invalidEndpoint());
    const std::string model = settings.model();
    if (model.empty()) return std::unexpected(LLMError::notConfigured());

    json body = json::object();
    body["model"] = model;
    LLMHTTPRequest out;
    out.method = "POST";
    if (isMessagesDialect(settings.kind)) {
        out.url = *base + "/messages";
        body["max_tokens"] = request.maxTokens;
        // The system text has its own top-level member in this dialect; in the other it is the
        // first message of the array.
        body["messages"] = json::array({{{"role", "user"}, {"content", request.prompt}}});
        body["system"] = request.system;
    } else {
        out.url = *base + "/chat/completions";
        body["messages"] = json::array({{{"role", "system"}, {"content", request.system}},
                                        {{"role", "user"}, {"content", request.prompt}}});
        // The same limit under two names: max_completion_tokens for openAI alone, max_tokens for
        // the other kinds on this branch.
        body[settings.kind == LLMProviderKind::openAI ? "max_completion_tokens" : "max_tokens"] =
            request.maxTokens;
    }
    if (stream) body["stream"] = true;
    out.body = compact(body);
    out.headers.emplace_back("Content-Type", "application/json");
    out.headers.emplace_back("Accept", stream ? "text/event-stream" : "application/json");
    addKeyHeaders(out, settings.kind, apiKey);
    return out;
}

std::expected<LLMHTTPRequest, LLMError> modelsRequest(const LLMSettings& settings,
                                                      const std::optional<std::string>& apiKey) {
    const std::optional<std::string> base = settings.baseURL();
    if (!base) return std::unexpected(LLMError::invalidEndpoint());
    LLMHTTPRequest out;
    out.method = "GET";
    out.url = *base + "/models";
    addKeyHeaders(out, settings.kind, apiKey);
    return out;
}

std::expected<std::string, LLMError> completionText(LLMProviderKind kind, std::string_view data) {
    const std::optional<json> value = parsed(data);
    if (!value) return std::unexpected(LLMError::malformedResponse());
    // Comes after the parse, so data that is not JSON is malformedResponse for apple too.
    if (kind == LLMProviderKind::apple) return std::unexpected(LLMError::notConfigured());

    if (isMessagesDialect(kind)) {
        std::string text;
        // Text blocks are joined with no separator and others skipped: "Hel", a tool call and "lo"
        // give "Hello". Without a content array the answer is empty text, not an error.
        if (const json* content = arrayMember(*value, "content")) {
            for (const json& block : *content) {
                const std::string* type = stringMember(block, "type");
                const std::string* piece = stringMember(block, "text");
                if (type && *type == "text" && piece) text += *piece;
            }
        }
        return text;
    }
    const json* choices = arrayMember(*value, "choices");
    // The empty test must precede [0], since indexing a const array past its end is undefined in
    // this library. Only the first choice is read.
    if (!choices || choices->empty() || !(*choices)[0].is_object()) {
        return std::unexpected(LLMError::malformedResponse());
    }
    const json* message = member((*choices)[0], "message");
    if (!message) return std::unexpected(LLMError::malformedResponse());
    // A null or non-string content is an empty answer, while a missing message is malformed.
    if (const std::string* content = stringMember(*message, "content")) return *content;
    return std::string();
}

std::expected<std::optional<std::string>, LLMError> streamDelta(LLMProviderKind kind, std::string_view data) {
    const std::string_view trimmed = text::trimWhitespace(data);
    // Here std::nullopt is a success that carries no text. The "[DONE]" mark gives the same
    // result, so it does not tell the caller that the stream ended.
    if (trimmed.empty() || trimmed == "[DONE]") return std::nullopt;
    const std::optional<json> value = parsed(trimmed);
    if (!value) return std::nullopt;  // a stray line is skipped, not an error

    // Tested before the dialects part, so it holds for each kind. An error that is not an object,
    // such as a plain string, gets the fixed sentence.
    if (member(*value, "error")) {
        const json* error = objectMember(*value, "error");
        const std::string* message = error ? stringMember(*error, "message") : nullptr;
        return std::unexpected(
            LLMError::http(0, message ? *message : std::string("The model server reported an error.")));
    }
    if (kind == LLMProviderKind::apple) return std::nullopt;
    if (isMessagesDialect(kind)) {
        const std::string* type = stringMember(*value, "type");
        const json* delta = objectMember(*value, "delta");
        const std::string* text = delta ? stringMember(*delta, "text") : nullptr;
        if (type && *type == "content_block_delta" && text) return std::optional<std::string>(*text);
        return std::nullopt;
    }
    const json* choices = arrayMember(*value, "choices");
    if (!choices || choices->empty()) return std::nullopt;
    // A first choice that is not an object gives null here, so it needs no test of its own.
    const json* delta = objectMember((*choices)[0], "delta");
    const std::string* content = delta ? stringMember(*delta, "content") : nullptr;
    if (content) return std::optional<std::string>(*content);
    return std::nullopt;
}

std::optional<LLMError> error(int status, std::string_view body) {
    if (status >= 200 && status <= 299) return std::nullopt;
    if (status == 401 || status == 403) return LLMError::unauthorized();
    if (status == 429) return LLMError::rateLimited();
    std::string message;
    if (const std::optional<json> value = parsed(body)) {
        // Takes {"error":{"message":"x"}} as well as {"error":"x"}; with another shape, or no
        // JSON, the message stays empty.
        if (const json* error = objectMember(*value, "error")) {
            if (const std::string* text = stringMember(*error, "message")) message = *text;
        } else if (const std::string* text = stringMember(*value, "error")) {
            message = *text;
        }
    }
    return LLMError::http(status, text::characterPrefix(message, 300));
}

std::expected<std::vector<std::string>, LLMError> modelIDs(std::string_view body) {
    const std::optional<json> value = parsed(body);
    if (!value) return std::unexpected(LLMError::malformedResponse());
    const json* list = arrayMember(*value, "data");
    // Used only when data is no array; an empty data array stays the answer. With neither, the
    // result is an empty list, not an error.
    if (!list) list = arrayMember(*value, "models");

    // Models that cannot chat.
    static constexpr std::array<std::string_view, 9> unwanted{
        "embed", "whisper", "tts", "dall-e", "moderation", "image", "audio", "transcribe", "realtime"};
    // Byte order of UTF-8 text is code-point order, so the set sorts the names as they are shown.
    std::set<std::string> names;
    if (list) {
        for (const json& element : *list) {
            const std::string* name = stringMember(element, "id");
            if (!name) name = stringMember(element, "name");
            if (!name) continue;
            const std::string lowered = text::lowercased(*name);
            bool skip = false;
            // Words match anywhere in the lowered name, so "TTS-1" is dropped through "tts", but a
            // kept name goes into the set in its own spelling.
            for (const std::string_view word : unwanted)
                skip = skip || lowered.find(word) != std::string::npos;
            if (!skip) names.insert(*name);
        }
    }
    return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace corvane::LLMWire
