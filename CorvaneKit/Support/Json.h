#pragma once
// JSON coding for hand-written record codecs, over nlohmann/json (kept out of this header: only
// its forward declarations are needed here).
//
// A type becomes codable by specialising JsonCodec<T> with two static functions:
//
//     template <> struct JsonCodec<Account> {
//         static void write(const JsonWriter& out, const Account& a) {
//             out.object()
//                 .set("id", a.id)              // Uuid: upper-case text
//                 .set("created", a.created)    // std::optional: left out when absent
//                 .set("imap", a.imap);         // a nested record with its own JsonCodec
//         }
//         static JsonResult<Account> read(const JsonReader& in) {
//             JsonObjectReader o(in);
//             Account a;
//             o.required("id", a.id).optional("created", a.created).required("imap", a.imap);
//             return o.result(std::move(a));    // the first error, with its path, or the record
//         }
//     };
//
// then encodeJson(value, options) and decodeJson<T>(text, options) code whole documents.
//
// The shapes:
// - records are objects keyed by field name; keys are written sorted (byte order); unknown keys
//   are ignored on reading;
// - an absent optional is left out; a missing key or null reads as absent; a missing or null
//   required key fails;
// - integers are exact: 5.5, a number outside the target type's range, or a negative number for
//   an unsigned type fails instead of being cut. 5.0 and 1e3 are the integers 5 and 1000, as
//   long as the number is exact (below 2^53 when written with a fraction or exponent);
// - booleans are only true and false; strings only strings;
// - Uuid: upper-case text written, either case read;
// - Date: as JsonOptions::dates says, ISO 8601 text in whole UTC seconds or a number of seconds
//   since 1970 (fractions kept);
// - std::vector<std::byte>: base64 text (standard alphabet, with padding);
// - std::vector<T>: an array; std::optional<T> inside an array: null when absent;
// - std::map<std::string, V>: an object; std::map<K, V> with any other key type: a flat array
//   alternating key and value ([k1, v1, k2, v2]); a failure inside a text-keyed map names the
//   entry by its place, never by its key (see JsonError);
// - an enumeration case with a payload: an object with exactly one key, the case name, holding
//   an object with the payload ("_0" for an unlabelled one); see JsonReader::oneOf and
//   JsonWriter::oneOf; a plain enumeration: its name as text, see JsonEnumCodec.
//
// Text output is UTF-8 (no \u escapes beyond control characters; ill-formed bytes in a string
// come out as U+FFFD). "/" is written as it stands unless JsonOptions::escapeSlashes asks for "\/". A number
// that is not finite cannot be written: encoding then fails with the path of the value.
//
// Readers and writers are small views that point at their parent for the error path: use them
// while the one they came from is alive (the normal flow of a codec), don't keep them.
#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

// A decoding (or encoding) failure: where, as a coding path such as "accounts[2].imap.port"
// (empty for the top level; a syntax error names its byte), and why. Failures reach logs, and a
// damaged file may hold message text or a secret, so neither part quotes the document: the reason
// names the kind of failure, never a value, and the path names record fields by name but the
// entries of a text-keyed map only by their place in key order, "decisions{2}" (0-based, like
// array indices): such keys are user data (addresses, Message-IDs, message keys).
struct JsonError {
    std::string path;
    std::string reason;

    // "accounts[2].imap.port: expected an integer, found a string", or the reason alone.
    std::string description() const;
    friend bool operator==(const JsonError&, const JsonError&) = default;
};

template <class T>
using JsonResult = std::expected<T, JsonError>;

// The message of an enumeration object without exactly one case key.
inline constexpr std::string_view kJsonInvalidCaseKeyCount = "Invalid number of keys found, expected one.";

enum class JsonDateCoding { iso8601, secondsSince1970 };

struct JsonOptions {
    JsonDateCoding dates = JsonDateCoding::iso8601;
    bool pretty = false;         // writing: 2-space indent, one member per line
    bool escapeSlashes = false;  // writing: "/" as "\/"
};

// Specialise for each codable type (see the top of this file).
template <class T>
struct JsonCodec;

class JsonObjectReader;
struct JsonCase;
struct JsonEntry;

// A view of one JSON value being decoded, with its coding path.
class JsonReader {
public:
    // A reader of a whole value; `root` and `options` must outlive it.
    JsonReader(const nlohmann::json& root, const JsonOptions& options);

    bool isNull() const;
    const JsonOptions& options() const { return *options_; }
    std::string path() const;
    // A failure at this value.
    JsonError error(std::string reason) const;

    template <class T>
    JsonResult<T> read() const {
        return JsonCodec<T>::read(*this);
    }

    // Scalars; each fails with a type mismatch naming what was found.
    JsonResult<bool> boolean() const;
    JsonResult<std::string> string() const;
    JsonResult<double> number() const;
    // An exact integer within [min, max].
    JsonResult<std::int64_t> integer(std::int64_t min = std::numeric_limits<std::int64_t>::min(),
                                     std::int64_t max = std::numeric_limits<std::int64_t>::max()) const;
    JsonResult<std::uint64_t> unsignedInteger(
        std::uint64_t max = std::numeric_limits<std::uint64_t>::max()) const;

    // Arrays: the element count (failing unless an array), then each element.
    JsonResult<std::size_t> arraySize() const;
    JsonReader element(std::size_t index) const;  // index < arraySize()

    // Objects: the member under `key`, null included; nullopt when missing or not an object. For
    // record fields, whose names are the code's own; a map's members are read through entries().
    std::optional<JsonReader> member(std::string_view key) const;
    // The keys in sorted order (empty unless an object); views into the document.
    std::vector<std::string_view> memberNames() const;
    // The members of an object read as a text-keyed map, in key order (empty unless an object).
    // A failure below one names it by its place ("{2}"), never by its key.
    std::vector<JsonEntry> entries() const;

    // An enumeration case with a payload: exactly one of `caseNames` must be a key (other keys
    // are ignored), and its value must be an object; otherwise it fails with
    // kJsonInvalidCaseKeyCount, or a type mismatch at the case.
    JsonResult<JsonCase> oneOf(std::initializer_list<std::string_view> caseNames) const;

    // The document's raw value, for code that includes nlohmann/json.hpp itself.
    const nlohmann::json& raw() const { return *node_; }

private:
    friend class JsonObjectReader;
    template <class Node>
    friend std::string jsonPath(const Node* leaf);
    JsonReader(const nlohmann::json& node, const JsonReader& parent, std::string_view key);
    // An array element, or (entry) the member at that place in a map.
    JsonReader(const nlohmann::json& node, const JsonReader& parent, std::size_t index, bool entry = false);
    JsonError typeMismatch(std::string_view expected) const;

    const nlohmann::json* node_;
    const JsonReader* parent_ = nullptr;
    const JsonOptions* options_;
    std::string_view key_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
    bool isEntry_ = false;  // a map's member: its path step is "{index_}"
};

// One member of an object read as a map: its key (a view into the document) and its value.
struct JsonEntry {
    std::string_view key;
    JsonReader value;
};

// Reads the members of an object. Failures are sticky: after the first one the other calls do
// nothing, and result() returns that first failure. Made on a value that is not an object, it
// starts out failed with a type mismatch.
class JsonObjectReader {
public:
    explicit JsonObjectReader(const JsonReader& in);

    // Reads `key` into `out`; a missing key, null or a wrong type fails.
    template <class T>
    JsonObjectReader& required(std::string_view key, T& out) {
        if (auto value = required<T>(key)) out = std::move(*value);
        return *this;
    }
    // Reads `key` into `out`; a missing key or null leaves it absent.
    template <class T>
    JsonObjectReader& optional(std::string_view key, std::optional<T>& out) {
        if (auto value = optional<T>(key)) out = std::move(*value);
        return *this;
    }
    // Reads `key` into `out` when present and not null; otherwise `out` keeps its value (for the
    // fields that have a default).
    template <class T>
    JsonObjectReader& ifPresent(std::string_view key, T& out) {
        if (auto value = optional<T>(key); value && *value) out = std::move(**value);
        return *this;
    }

    // The same, returning the value. A failure is also recorded here.
    template <class T>
    JsonResult<T> required(std::string_view key) {
        if (error_) return std::unexpected(*error_);
        const std::optional<JsonReader> member = self_.member(key);
        if (!member) return std::unexpected(remember(missing(key)));
        auto value = member->template read<T>();
        if (!value) return std::unexpected(remember(std::move(value.error())));
        return value;
    }
    template <class T>
    JsonResult<std::optional<T>> optional(std::string_view key) {
        if (error_) return std::unexpected(*error_);
        const std::optional<JsonReader> member = self_.member(key);
        if (!member || member->isNull()) return std::optional<T>{};
        auto value = member->template read<T>();
        if (!value) return std::unexpected(remember(std::move(value.error())));
        return std::optional<T>{std::move(*value)};
    }

    // True when `key` is present and not null.
    bool contains(std::string_view key) const;
    const JsonReader& reader() const { return self_; }

    // Records a failure of the record's own checks (first one wins).
    void fail(JsonError error);
    void fail(std::string reason) { fail(self_.error(std::move(reason))); }
    bool ok() const { return !error_; }
    const std::optional<JsonError>& firstError() const { return error_; }

    template <class T>
    JsonResult<std::remove_cvref_t<T>> result(T&& value) const {
        if (error_) return std::unexpected(*error_);
        return std::forward<T>(value);
    }

private:
    JsonError missing(std::string_view key) const;
    // Keeps the first failure and hands `error` back.
    JsonError remember(JsonError error);

    JsonReader self_;
    std::optional<JsonError> error_;
};

// The case found by JsonReader::oneOf.
struct JsonCase {
    std::size_t index;  // into the case names given
    std::string_view name;
    JsonObjectReader payload;  // the case's object; its failures carry the case in their path
};

class JsonObjectWriter;
class JsonArrayWriter;
class JsonDocument;

// A view of one JSON value being written, with its coding path.
class JsonWriter {
public:
    const JsonOptions& options() const { return *options_; }
    std::string path() const;

    template <class T>
    void write(const T& value) const {
        JsonCodec<T>::write(*this, value);
    }

    void null() const;
    void boolean(bool value) const;
    void string(std::string_view value) const;
    void integer(std::int64_t value) const;
    void unsignedInteger(std::uint64_t value) const;
    // Integral values are written without a fraction ("5", not "5.0"). NaN and infinities fail.
    void number(double value) const;

    // Makes this value an empty object or array to be filled.
    JsonObjectWriter object() const;
    JsonArrayWriter array() const;
    // Makes this value {"caseName": {}} and returns the writer of the inner (payload) object.
    JsonObjectWriter oneOf(std::string_view caseName) const;

    // Records an encoding failure at this value (first one wins); encodeJson then fails.
    void fail(std::string reason) const;

    nlohmann::json& raw() const { return *node_; }

private:
    friend class JsonDocument;
    template <class Node>
    friend std::string jsonPath(const Node* leaf);
    friend class JsonObjectWriter;
    friend class JsonArrayWriter;
    JsonWriter(nlohmann::json& node, const JsonOptions& options, std::optional<JsonError>& failure)
        : node_(&node), options_(&options), failure_(&failure) {}
    JsonWriter(nlohmann::json& node, const JsonWriter& parent, std::string_view key)
        : node_(&node), parent_(&parent), options_(parent.options_), failure_(parent.failure_), key_(key) {}
    // An array element, or (entry) the member at that place in a map.
    JsonWriter(nlohmann::json& node, const JsonWriter& parent, std::size_t index, bool entry = false)
        : node_(&node),
          parent_(&parent),
          options_(parent.options_),
          failure_(parent.failure_),
          index_(index),
          isIndex_(!entry),
          isEntry_(entry) {}

    nlohmann::json* node_;
    const JsonWriter* parent_ = nullptr;
    const JsonOptions* options_;
    std::optional<JsonError>* failure_;
    std::string_view key_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
    bool isEntry_ = false;  // a map's member: its path step is "{index_}"
};

class JsonObjectWriter {
public:
    template <class T>
    JsonObjectWriter& set(std::string_view key, const T& value) {
        member(key).write(value);
        return *this;
    }
    // An absent optional is left out.
    template <class T>
    JsonObjectWriter& set(std::string_view key, const std::optional<T>& value) {
        if (value) member(key).write(*value);
        return *this;
    }
    // Constant text, such as a kind marker.
    JsonObjectWriter& set(std::string_view key, const char* value) {
        member(key).string(value);
        return *this;
    }
    // The writer of the member `key` (created as null).
    JsonWriter member(std::string_view key) const;
    // The same for a text-keyed map's member, the `place`-th in key order: a failure names it by
    // its place, never by its key.
    JsonWriter entry(std::string_view key, std::size_t place) const;

private:
    friend class JsonWriter;
    explicit JsonObjectWriter(const JsonWriter& self) : self_(self) {}
    JsonWriter self_;
};

class JsonArrayWriter {
public:
    template <class T>
    JsonArrayWriter& add(const T& value) {
        append().write(value);
        return *this;
    }
    // The writer of a new last element (created as null).
    JsonWriter append() const;

private:
    friend class JsonWriter;
    explicit JsonArrayWriter(const JsonWriter& self) : self_(self) {}
    JsonWriter self_;
};

// Owns one JSON value: parsed from text or built by a writer, and written out as text.
class JsonDocument {
public:
    explicit JsonDocument(JsonOptions options = {});
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    // Fails (top-level path) when the text is not JSON.
    static JsonResult<JsonDocument> parse(std::string_view text, JsonOptions options = {});

    // Readers and writers point into the document: it must outlive them.
    JsonReader reader() const;
    JsonWriter writer();

    // The text in the options' form (compact or pretty, keys sorted); fails with the first
    // failure a writer recorded.
    JsonResult<std::string> text() const;

    const JsonOptions& options() const { return options_; }
    nlohmann::json& raw() { return *value_; }
    const nlohmann::json& raw() const { return *value_; }

private:
    std::unique_ptr<nlohmann::json> value_;
    JsonOptions options_;
    std::optional<JsonError> failure_;
};

template <class T>
JsonResult<std::string> encodeJson(const T& value, JsonOptions options = {}) {
    JsonDocument document(options);
    document.writer().write(value);
    return document.text();
}

template <class T>
JsonResult<T> decodeJson(std::string_view text, JsonOptions options = {}) {
    auto document = JsonDocument::parse(text, options);
    if (!document) return std::unexpected(std::move(document.error()));
    return document->reader().template read<T>();
}

// --- Codecs of the vocabulary types --------------------------------------------------------------

template <>
struct JsonCodec<bool> {
    static void write(const JsonWriter& out, bool value) { out.boolean(value); }
    static JsonResult<bool> read(const JsonReader& in) { return in.boolean(); }
};

template <>
struct JsonCodec<std::string> {
    static void write(const JsonWriter& out, const std::string& value) { out.string(value); }
    static JsonResult<std::string> read(const JsonReader& in) { return in.string(); }
};

// Written only: a view read from a document would outlive it.
template <>
struct JsonCodec<std::string_view> {
    static void write(const JsonWriter& out, std::string_view value) { out.string(value); }
};

template <>
struct JsonCodec<double> {
    static void write(const JsonWriter& out, double value) { out.number(value); }
    static JsonResult<double> read(const JsonReader& in) { return in.number(); }
};

template <class T>
requires std::integral<T> &&(!std::same_as<T, bool>)struct JsonCodec<T> {
    static void write(const JsonWriter& out, T value) {
        if constexpr (std::is_signed_v<T>)
            out.integer(value);
        else
            out.unsignedInteger(value);
    }
    static JsonResult<T> read(const JsonReader& in) {
        if constexpr (std::is_signed_v<T>) {
            const auto value = in.integer(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
            if (!value) return std::unexpected(value.error());
            return static_cast<T>(*value);
        } else {
            const auto value = in.unsignedInteger(std::numeric_limits<T>::max());
            if (!value) return std::unexpected(value.error());
            return static_cast<T>(*value);
        }
    }
};

template <>
struct JsonCodec<Uuid> {
    static void write(const JsonWriter& out, const Uuid& value);
    static JsonResult<Uuid> read(const JsonReader& in);
};

template <>
struct JsonCodec<Date> {
    static void write(const JsonWriter& out, Date value);
    static JsonResult<Date> read(const JsonReader& in);
};

// Raw bytes as base64 text.
template <>
struct JsonCodec<std::vector<std::byte>> {
    static void write(const JsonWriter& out, const std::vector<std::byte>& value);
    static JsonResult<std::vector<std::byte>> read(const JsonReader& in);
};

template <class T>
struct JsonCodec<std::optional<T>> {
    static void write(const JsonWriter& out, const std::optional<T>& value) {
        if (value)
            out.write(*value);
        else
            out.null();
    }
    static JsonResult<std::optional<T>> read(const JsonReader& in) {
        if (in.isNull()) return std::optional<T>{};
        auto value = in.template read<T>();
        if (!value) return std::unexpected(std::move(value.error()));
        return std::optional<T>{std::move(*value)};
    }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static void write(const JsonWriter& out, const std::vector<T>& values) {
        JsonArrayWriter array = out.array();
        for (const T& value : values) array.add(value);
    }
    static JsonResult<std::vector<T>> read(const JsonReader& in) {
        const auto size = in.arraySize();
        if (!size) return std::unexpected(size.error());
        std::vector<T> values;
        values.reserve(*size);
        for (std::size_t i = 0; i < *size; ++i) {
            auto value = in.element(i).template read<T>();
            if (!value) return std::unexpected(std::move(value.error()));
            values.push_back(std::move(*value));
        }
        return values;
    }
};

// Text keys: an object. A key met twice keeps the later value.
template <class V>
struct JsonCodec<std::map<std::string, V>> {
    static void write(const JsonWriter& out, const std::map<std::string, V>& values) {
        JsonObjectWriter object = out.object();
        std::size_t place = 0;
        for (const auto& [key, value] : values) object.entry(key, place++).write(value);
    }
    static JsonResult<std::map<std::string, V>> read(const JsonReader& in) {
        if (const JsonObjectReader object(in); !object.ok()) return std::unexpected(*object.firstError());
        std::map<std::string, V> values;
        for (const JsonEntry& entry : in.entries()) {
            auto value = entry.value.template read<V>();
            if (!value) return std::unexpected(std::move(value.error()));
            values.insert_or_assign(std::string(entry.key), std::move(*value));
        }
        return values;
    }
};

// Keys of any other type: a flat array alternating key and value.
template <class K, class V>
struct JsonCodec<std::map<K, V>> {
    static void write(const JsonWriter& out, const std::map<K, V>& values) {
        JsonArrayWriter array = out.array();
        for (const auto& [key, value] : values) array.add(key).add(value);
    }
    static JsonResult<std::map<K, V>> read(const JsonReader& in) {
        const auto size = in.arraySize();
        if (!size) return std::unexpected(size.error());
        if (*size % 2 != 0)
            return std::unexpected(in.error("expected an even number of elements (key, value, ...)"));
        std::map<K, V> values;
        for (std::size_t i = 0; i < *size; i += 2) {
            auto key = in.element(i).template read<K>();
            if (!key) return std::unexpected(std::move(key.error()));
            auto value = in.element(i + 1).template read<V>();
            if (!value) return std::unexpected(std::move(value.error()));
            values.insert_or_assign(std::move(*key), std::move(*value));
        }
        return values;
    }
};

// A plain enumeration coded as the name of its case:
//     inline constexpr JsonEnumName<SpecialUse> kSpecialUseNames[] = {{SpecialUse::inbox, "inbox"}, ...};
//     template <> struct JsonCodec<SpecialUse> : JsonEnumCodec<SpecialUse, kSpecialUseNames> {};
// A name that is not in the table fails to read; a value that is not in it fails to write.
template <class E>
struct JsonEnumName {
    E value;
    std::string_view name;
};

template <class E, const auto& Names>
struct JsonEnumCodec {
    static void write(const JsonWriter& out, E value) {
        for (const JsonEnumName<E>& entry : Names)
            if (entry.value == value) return out.string(entry.name);
        out.fail("value has no name");
    }
    static JsonResult<E> read(const JsonReader& in) {
        auto text = in.string();
        if (!text) return std::unexpected(std::move(text.error()));
        for (const JsonEnumName<E>& entry : Names)
            if (entry.name == *text) return entry.value;
        return std::unexpected(in.error("unknown case"));
    }
};

}  // namespace corvane
