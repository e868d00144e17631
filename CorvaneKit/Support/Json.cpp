/*
 * Reads and writes JSON through small cursors over a nlohmann tree that JsonDocument owns. A
 * reader or writer points at one node and at its parent cursor, and an error's path is built by
 * walking those links only when it is needed. Reading hands errors back as results, while
 * JsonObjectReader keeps the first one. Writing returns nothing: the first failure is put in the
 * document and comes out of text(). The codecs at the end build on the same cursors and on the
 * document's options.
 */
#include "Support/Json.h"

#include "Support/Base64Strict.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace corvane {

using nlohmann::json;

namespace {

// Integers written with a fraction or an exponent arrive as doubles; below 2^53 every one of
// them is exact, from 2^53 on the double may be a rounded neighbour (2^53 + 1 reads as 2^53).
constexpr double kExactDoubleLimit = 9007199254740992.0;

std::string_view kindName(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// What stands where an integer was expected, without the number itself: errors reach the log,
// and no value read from a file may.
std::string fractionalNumber(double value) {
    // 2.5 differs from its truncated value and gives the first text; 1e300 has no fraction and
    // gives the second.
    return value != std::trunc(value) ? "expected an integer, found a number with a fraction"
                                      : "expected an integer, found a number too large to be exact";
}

// One step of a coding path: a key, an index in an array, or the place of a map's member.
struct PathStep {
    // With both flags false the step is a key; `index` counts for the other two kinds, `key` only
    // for this one.
    bool isIndex;
    bool isEntry;
    std::size_t index;
    std::string_view key;
};

// For a key that is absent and so has no cursor to walk from: "a.b" and "c" give "a.b.c", an empty
// parent gives "c".
std::string childPath(std::string parent, std::string_view key) {
    if (!parent.empty()) parent += '.';
    parent += key;
    return parent;
}

std::string base64Encode(const std::vector<std::byte>& data) {
    return Base64Strict::encode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::optional<std::vector<std::byte>> base64Decode(std::string_view text) {
    const auto bytes = Base64Strict::decode(text);
    if (!bytes) return std::nullopt;
    const auto* first = reinterpret_cast<const std::byte*>(bytes->data());
    return std::vector<std::byte>(first, first + bytes->size());
}

}  // namespace

// "a.b[2].c" from the steps of a reader or writer chain, leaf first; the root has no step.
template <class Node>
std::string jsonPath(const Node* leaf) {
    std::vector<PathStep> steps;
    // Stops at the node without a parent, so the root adds no step and its path is empty.
    for (const Node* node = leaf; node && node->parent_; node = node->parent_)
        steps.push_back({node->isIndex_, node->isEntry_, node->index_, node->key_});
    std::string out;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (it->isIndex) {
            out += fmt::format("[{}]", it->index);
        } else if (it->isEntry) {
            // A map's member shows its place and not its key, as in "labels{2}", so the map's keys
            // stay out of the path.
            out += fmt::format("{{{}}}", it->index);
        } else {
            if (!out.empty()) out += '.';
            out += it->key;
        }
    }
    return out;
}

// --- JsonError -----------------------------------------------------------------------------------

std::string JsonError::description() const { return path.empty() ? reason : path + ": " + reason; }

// --- JsonReader ----------------------------------------------------------------------------------

JsonReader::JsonReader(const json& root, const JsonOptions& options) : node_(&root), options_(&options) {}

// The child keeps a pointer to `parent`, so the parent cursor has to stay alive and in place for
// as long as the child may build a path.
JsonReader::JsonReader(const json& node, const JsonReader& parent, std::string_view key)
    : node_(&node), parent_(&parent), options_(parent.options_), key_(key) {}

JsonReader::JsonReader(const json& node, const JsonReader& parent, std::size_t index, bool entry)
    : node_(&node),
      parent_(&parent),
      options_(parent.options_),
      index_(index),
      isIndex_(!entry),
      isEntry_(entry) {}

bool JsonReader::isNull() const { return node_->is_null(); }

std::string JsonReader::path() const { return jsonPath(this); }

JsonError JsonReader::error(std::string reason) const { return JsonError{path(), std::move(reason)}; }

JsonError JsonReader::typeMismatch(std::string_view expected) const {
    return error(fmt::format("expected {}, found {}", expected, kindName(*node_)));
}

JsonResult<bool> JsonReader::boolean() const {
    if (!node_->is_boolean()) return std::unexpected(typeMismatch("a boolean"));
    return node_->get<bool>();
}

JsonResult<std::string> JsonReader::string() const {
    if (!node_->is_string()) return std::unexpected(typeMismatch("a string"));
    return node_->get_ref<const json::string_t&>();
}

// Integers are taken too, and beyond 2^53 they may be rounded to the nearest double.
JsonResult<double> JsonReader::number() const {
    if (!node_->is_number()) return std::unexpected(typeMismatch("a number"));
    return node_->get<double>();
}

// Takes whole numbers in each form nlohmann stores them: non-negative integers parse as unsigned,
// negative ones as signed, and 3.0 or 3e0 as a double. The value is first brought to int64 without
// loss and only then held against min and max.
JsonResult<std::int64_t> JsonReader::integer(std::int64_t min, std::int64_t max) const {
    const auto outOfRange = [&] {
        return error(fmt::format("expected an integer from {} to {}", min, max));
    };
    std::int64_t value = 0;
    switch (node_->type()) {
        case json::value_t::number_integer:
            value = node_->get<std::int64_t>();
            break;
        case json::value_t::number_unsigned: {
            const auto u = node_->get<std::uint64_t>();
            // Checked before the cast, which would turn 2^63 into a negative number that might
            // pass the range check.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return std::unexpected(outOfRange());
            value = static_cast<std::int64_t>(u);
            break;
        }
        case json::value_t::number_float: {
            const double d = node_->get<double>();
            // Integers too long for 64 bits also arrive here as doubles and are refused for their
            // size.
            if (d != std::trunc(d) || std::fabs(d) >= kExactDoubleLimit)
                return std::unexpected(error(fractionalNumber(d)));
            value = static_cast<std::int64_t>(d);
            break;
        }
        default:
            return std::unexpected(typeMismatch("an integer"));
    }
    if (value < min || value > max) return std::unexpected(outOfRange());
    return value;
}

JsonResult<std::uint64_t> JsonReader::unsignedInteger(std::uint64_t max) const {
    const auto outOfRange = [&] {
        return error(fmt::format("expected an integer from 0 to {}", max));
    };
    std::uint64_t value = 0;
    switch (node_->type()) {
        case json::value_t::number_unsigned:
            value = node_->get<std::uint64_t>();
            break;
        case json::value_t::number_integer: {
            const auto i = node_->get<std::int64_t>();
            if (i < 0) return std::unexpected(outOfRange());
            value = static_cast<std::uint64_t>(i);
            break;
        }
        case json::value_t::number_float: {
            const double d = node_->get<double>();
            if (d != std::trunc(d) || std::fabs(d) >= kExactDoubleLimit)
                return std::unexpected(error(fractionalNumber(d)));
            // Only whole numbers get here, so -2.0 is out of range while -2.5 was refused for its
            // fraction. The check has to come before the cast, which is undefined for -1 and
            // below.
            if (d < 0) return std::unexpected(outOfRange());
            value = static_cast<std::uint64_t>(d);
            break;
        }
        default:
            return std::unexpected(typeMismatch("an integer"));
    }
    if (value > max) return std::unexpected(outOfRange());
    return value;
}

JsonResult<std::size_t> JsonReader::arraySize() const {
    if (!node_->is_array()) return std::unexpected(typeMismatch("an array"));
    return node_->size();
}

// Not checked here: the node must be an array and `index` below arraySize().
JsonReader JsonReader::element(std::size_t index) const { return JsonReader((*node_)[index], *this, index); }

// nullopt means no such key or no object at all; a member that is null still gives a reader, and
// isNull() tells.
std::optional<JsonReader> JsonReader::member(std::string_view key) const {
    if (!node_->is_object()) return std::nullopt;
    const auto& object = node_->get_ref<const json::object_t&>();
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // The document's own copy of the key: it lives as long as the document.
    return JsonReader(it->second, *this, std::string_view(it->first));
}

// The views point at the document's own keys. A node that is no object gives an empty list, not an
// error.
std::vector<std::string_view> JsonReader::memberNames() const {
    std::vector<std::string_view> names;
    if (!node_->is_object()) return names;
    const auto& object = node_->get_ref<const json::object_t&>();
    names.reserve(object.size());
    for (const auto& [key, value] : object) names.emplace_back(key);
    return names;
}

std::vector<JsonEntry> JsonReader::entries() const {
    std::vector<JsonEntry> entries;
    if (!node_->is_object()) return entries;
    const auto& object = node_->get_ref<const json::object_t&>();
    entries.reserve(object.size());
    // Objects are kept sorted by key, so the places follow that order and not the text's: in
    // {"b":1,"a":2} "a" has place 0.
    std::size_t place = 0;
    for (const auto& [key, value] : object) entries.push_back({key, JsonReader(value, *this, place++, true)});
    return entries;
}

// Reads an object whose one known key names the case. With cases "a" and "b", {"b":{}} gives index
// 1, while {} and {"a":{},"b":{}} both fail. Keys outside the list are not counted, so
// {"b":{},"x":1} still reads as "b".
JsonResult<JsonCase> JsonReader::oneOf(std::initializer_list<std::string_view> caseNames) const {
    if (!node_->is_object()) return std::unexpected(typeMismatch("an object"));
    const auto& object = node_->get_ref<const json::object_t&>();
    std::size_t found = 0, index = 0;
    json::object_t::const_iterator match;
    std::size_t i = 0;
    for (const std::string_view name : caseNames) {
        if (const auto it = object.find(name); it != object.end()) {
            ++found;
            index = i;
            match = it;
        }
        ++i;
    }
    if (found != 1) return std::unexpected(error(std::string(kJsonInvalidCaseKeyCount)));
    // `match` is set only when a name was found, so it may be used only after the count check.
    const JsonReader payload(match->second, *this, std::string_view(match->first));
    if (!match->second.is_object()) return std::unexpected(payload.typeMismatch("an object"));
    return JsonCase{index, std::string_view(match->first), JsonObjectReader(payload)};
}

// --- JsonObjectReader ----------------------------------------------------------------------------

JsonObjectReader::JsonObjectReader(const JsonReader& in) : self_(in) {
    // The error is kept instead of thrown; member lookups on such a node then find nothing.
    if (!in.node_->is_object()) error_ = in.typeMismatch("an object");
}

// A member that is null counts as absent.
bool JsonObjectReader::contains(std::string_view key) const {
    const auto member = self_.member(key);
    return member && !member->isNull();
}

// Later errors are dropped, so the first one found is the one reported.
void JsonObjectReader::fail(JsonError error) {
    if (!error_) error_ = std::move(error);
}

JsonError JsonObjectReader::missing(std::string_view key) const {
    return JsonError{childPath(self_.path(), key), "missing required key"};
}

// Returns the error it was given even when an earlier one is kept.
JsonError JsonObjectReader::remember(JsonError error) {
    if (!error_) error_ = error;
    return error;
}

// --- JsonWriter ----------------------------------------------------------------------------------

std::string JsonWriter::path() const { return jsonPath(this); }

void JsonWriter::null() const { *node_ = nullptr; }

void JsonWriter::boolean(bool value) const { *node_ = value; }

void JsonWriter::string(std::string_view value) const { *node_ = std::string(value); }

void JsonWriter::integer(std::int64_t value) const { *node_ = value; }

void JsonWriter::unsignedInteger(std::uint64_t value) const { *node_ = value; }

// Whole numbers below 2^53 are stored as integers, so 3.0 is written as 3; larger ones and
// fractions stay doubles. JSON has no NaN or infinity: these leave null in the tree and record a
// failure, which makes text() return the error.
void JsonWriter::number(double value) const {
    if (!std::isfinite(value)) {
        *node_ = nullptr;
        fail(fmt::format("cannot write the number {}", value));
    } else if (value == std::trunc(value) && std::fabs(value) < kExactDoubleLimit) {
        *node_ = static_cast<std::int64_t>(value);
    } else {
        *node_ = value;
    }
}

// Replaces whatever the node held, so call it once and add the members through the writer it
// returns.
JsonObjectWriter JsonWriter::object() const {
    *node_ = json::object();
    return JsonObjectWriter(*this);
}

JsonArrayWriter JsonWriter::array() const {
    *node_ = json::array();
    return JsonArrayWriter(*this);
}

JsonObjectWriter JsonWriter::oneOf(std::string_view caseName) const {
    *node_ = json::object();
    auto& object = node_->get_ref<json::object_t&>();
    const auto it = object.emplace(std::string(caseName), json::object()).first;
    return JsonObjectWriter(JsonWriter(it->second, *this, std::string_view(it->first)));
}

// Only the first failure is kept, with the path of the writer that met it.
void JsonWriter::fail(std::string reason) const {
    if (!*failure_) *failure_ = JsonError{path(), std::move(reason)};
}

// Needs a node that object() or oneOf() has made an object; get_ref() throws otherwise. The member
// starts as null, also when the key was there before, so a repeated key keeps the last value
// written. Adding members does not move the others, so their writers stay valid.
JsonWriter JsonObjectWriter::member(std::string_view key) const {
    auto& object = self_.node_->get_ref<json::object_t&>();
    const auto it = object.insert_or_assign(std::string(key), json()).first;
    return JsonWriter(it->second, self_, std::string_view(it->first));
}

// Like member(), but the path shows `place` instead of the key, as JsonReader::entries() does.
JsonWriter JsonObjectWriter::entry(std::string_view key, std::size_t place) const {
    auto& object = self_.node_->get_ref<json::object_t&>();
    const auto it = object.insert_or_assign(std::string(key), json()).first;
    return JsonWriter(it->second, self_, place, true);
}

JsonWriter JsonArrayWriter::append() const {
    auto& array = self_.node_->get_ref<json::array_t&>();
    // Growing the array can move its elements, so a writer from an earlier append() must not be
    // used after this.
    array.emplace_back();
    return JsonWriter(array.back(), self_, array.size() - 1);
}

// --- JsonDocument --------------------------------------------------------------------------------

JsonDocument::JsonDocument(JsonOptions options) : value_(std::make_unique<json>()), options_(options) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

// nlohmann's exceptions end here and become a JsonError with an empty path. The two specific types
// are caught before json::exception, their base class.
JsonResult<JsonDocument> JsonDocument::parse(std::string_view text, JsonOptions options) {
    JsonDocument document(options);
    try {
        *document.value_ = json::parse(text);
    } catch (const json::parse_error& e) {
        // The library's own message quotes the text it last read; only the position is kept.
        return std::unexpected(JsonError{"", fmt::format("not valid JSON: syntax error at byte {}", e.byte)});
    } catch (const json::out_of_range&) {
        // A number such as 1e999, which no double can hold.
        return std::unexpected(JsonError{"", "not valid JSON: a number out of range"});
    } catch (const json::exception& e) {
        return std::unexpected(JsonError{"", fmt::format("not valid JSON: error {}", e.id)});
    }
    return document;
}

// Readers point at this document's tree and options_, so it has to outlive them and must not be
// moved while they are in use.
JsonReader JsonDocument::reader() const { return JsonReader(*value_, options_); }

JsonWriter JsonDocument::writer() { return JsonWriter(*value_, options_, failure_); }

JsonResult<std::string> JsonDocument::text() const {
    if (failure_) return std::unexpected(*failure_);
    // Strings are always written: ill-formed UTF-8 comes out as U+FFFD instead of failing.
    std::string text = value_->dump(options_.pretty ? 2 : -1, ' ', false, json::error_handler_t::replace);
    if (options_.escapeSlashes) {
        // "/" can only stand inside a string in JSON text, so every one of them is escaped.
        std::string escaped;
        escaped.reserve(text.size() + text.size() / 16);
        for (const char c : text) {
            if (c == '/') escaped += '\\';
            escaped += c;
        }
        text = std::move(escaped);
    }
    return text;
}

// --- Vocabulary codecs ---------------------------------------------------------------------------

void JsonCodec<Uuid>::write(const JsonWriter& out, const Uuid& value) { out.string(value.string()); }

JsonResult<Uuid> JsonCodec<Uuid>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (auto id = Uuid::parse(*text)) return *id;
    return std::unexpected(in.error("expected a UUID"));
}

void JsonCodec<Date>::write(const JsonWriter& out, Date value) {
    if (out.options().dates == JsonDateCoding::iso8601)
        out.string(iso8601::format(value));
    else
        out.number(secondsSince1970(value));
}

JsonResult<Date> JsonCodec<Date>::read(const JsonReader& in) {
    // Has to match the coding used for writing: with iso8601 a numeric date fails as a type
    // mismatch.
    if (in.options().dates == JsonDateCoding::iso8601) {
        auto text = in.string();
        if (!text) return std::unexpected(std::move(text.error()));
        if (auto date = iso8601::parse(*text)) return *date;
        return std::unexpected(in.error("expected an ISO 8601 date"));
    }
    auto seconds = in.number();
    if (!seconds) return std::unexpected(std::move(seconds.error()));
    // A double can lie far outside what Date holds, so the conversion is checked instead of cast.
    if (auto date = checkedDateFromSecondsSince1970(*seconds)) return *date;
    return std::unexpected(in.error("date out of range"));
}

void JsonCodec<std::vector<std::byte>>::write(const JsonWriter& out, const std::vector<std::byte>& value) {
    out.string(base64Encode(value));
}

JsonResult<std::vector<std::byte>> JsonCodec<std::vector<std::byte>>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (auto data = base64Decode(*text)) return std::move(*data);
    return std::unexpected(in.error("expected base64 data"));
}

}  // namespace corvane
