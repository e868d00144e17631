#pragma once
// The version probe (VersionProbe) is detail::probeVersion: "schemaVersion" read on its own before
// the owner's decoder runs.
// The envelope of the versioned JSON files in the support folder. What a file holds is its
// owner's business; this settles, once for all of them:
// - an object-shaped file carries its schema version as its first member, "schemaVersion";
// - a list-shaped file damaged in part still yields the entries that can be read;
// - a file that cannot be decoded is moved aside, and one that decodes only in part or was
//   written by a newer version is copied aside, under a dated name, before anything can
//   overwrite it ("Pins.corrupt-20250304-050607.json");
// - such events come back as a short user-facing text in the outcome and go to the log.
// Stateless: any thread may call these; owners that share a file serialise themselves.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Accounts/FileError.h"
#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane::PersistedFile {

// What a decoder of a list-shaped file reports when it stepped over unreadable entries but
// read at least one: the entries it could read and how many it left out.
template <class T>
struct PartialDecodeError {
    T readable;
    std::int64_t skipped = 0;
};

// A decoder's result: the value, or an ordinary decoding failure, or a partial read.
template <class T>
using DecodeResult = std::expected<T, std::variant<JsonError, PartialDecodeError<T>>>;

// Reads an array entry by entry, stepping over entries that fail: all read gives the list,
// some read and some skipped a PartialDecodeError, none read (of a non-empty array) the first
// entry's failure. The building block of tolerant codecs (see TolerantJsonCodec).
template <class E>
DecodeResult<std::vector<E>> readEntries(const JsonReader& in);

// A type whose file may be read in part specialises this with
//     static DecodeResult<T> read(const JsonReader&);
// every load of that type then uses it instead of JsonCodec<T>::read.
template <class T>
struct TolerantJsonCodec;

// The decoder of one file: its coding options (the caller's date convention) and, when not
// empty, a read function of the caller's; otherwise the type's TolerantJsonCodec if there is
// one, else its JsonCodec.
template <class T>
struct Decoder {
    JsonOptions options;
    std::function<DecodeResult<T>(const JsonReader&)> read;
};

// The outcome of one load.
template <class T>
class Load {
public:
    // The file decoded completely and its version is supported.
    struct Loaded {
        T value;
    };
    // A value was read, but the file was damaged in part or written by a newer version; a copy
    // was made first (backup is absent when the copy failed).
    struct Recovered {
        T value;
        std::optional<std::filesystem::path> backup;
        std::string note;
    };
    // Nothing could be read: the file was moved to backup, or stays where it was (backup absent)
    // because opening or moving it failed.
    struct Unreadable {
        std::optional<std::filesystem::path> backup;
        std::string reason;
    };
    // No file at the location.
    struct Missing {};

    using Outcome = std::variant<Loaded, Recovered, Unreadable, Missing>;

    // A file's backup and the user-facing text, for telling the user about a damaged file.
    struct Problem {
        std::optional<std::filesystem::path> backup;
        std::string text;
        friend bool operator==(const Problem&, const Problem&) = default;
    };

    // From any one case (or a whole Outcome).
    template <class Case>
    requires std::is_constructible_v<Outcome, Case&&> Load(Case&& outcome)  // NOLINT(google-explicit-constructor)
        : outcome_(std::forward<Case>(outcome)) {}

    const Outcome& outcome() const { return outcome_; }
    bool isLoaded() const { return std::holds_alternative<Loaded>(outcome_); }
    bool isRecovered() const { return std::holds_alternative<Recovered>(outcome_); }
    bool isUnreadable() const { return std::holds_alternative<Unreadable>(outcome_); }
    bool isMissing() const { return std::holds_alternative<Missing>(outcome_); }

    // The value of Loaded and Recovered; nullptr otherwise.
    const T* valuePointer() const {
        if (const auto* loaded = std::get_if<Loaded>(&outcome_)) return &loaded->value;
        if (const auto* recovered = std::get_if<Recovered>(&outcome_)) return &recovered->value;
        return nullptr;
    }
    std::optional<T> value() const& {
        if (const T* value = valuePointer()) return *value;
        return std::nullopt;
    }
    std::optional<T> value() && {
        if (auto* loaded = std::get_if<Loaded>(&outcome_)) return std::move(loaded->value);
        if (auto* recovered = std::get_if<Recovered>(&outcome_)) return std::move(recovered->value);
        return std::nullopt;
    }

    // (backup, note) of Recovered, (backup, reason) of Unreadable; nothing otherwise.
    std::optional<Problem> problem() const {
        if (const auto* recovered = std::get_if<Recovered>(&outcome_))
            return Problem{recovered->backup, recovered->note};
        if (const auto* unreadable = std::get_if<Unreadable>(&outcome_))
            return Problem{unreadable->backup, unreadable->reason};
        return std::nullopt;
    }

private:
    Outcome outcome_;
};

// Backup tags, the lower-case words in backup names.
inline constexpr std::string_view kTagCorrupt = "corrupt";
inline constexpr std::string_view kTagNewer = "newer";
inline constexpr std::string_view kTagUnread = "unread";

// Loads the file at `file`; never fails, every failure is an outcome (see the top of the file).
// `now` is used only for backup names.
template <class T>
Load<T> load(const std::filesystem::path& file, const Decoder<T>& decoder, std::int64_t supportedVersion,
             Date now);

// The value encoded with `options`, then stamped with `version`. Fails only when encoding does.
template <class T>
JsonResult<std::string> encode(const T& value, const JsonOptions& options, std::int64_t version);

// Stamps "schemaVersion" as the first member of a top-level object, unless the object already
// holds an integer "schemaVersion" (whatever its value). Arrays, scalars and anything that does
// not begin with "{" after white space come back unchanged; so does every other byte.
std::string stampVersion(std::string_view bytes, std::int64_t version);

// Creates the file's folder owner-only (with intermediates), writes the bytes atomically and
// narrows the file to 0600 (a failure of that last step is ignored).
std::expected<void, FileError> write(std::string_view bytes, const std::filesystem::path& file);

// The first free location "{base}.{tag}-{yyyyMMdd-HHmmss}.{ext}" (UTC) beside the file, then
// "...-2.{ext}", "...-3.{ext}" and so on; ext is "json" for a name without extension. Creates
// nothing.
std::filesystem::path backupURL(const std::filesystem::path& file, std::string_view tag, Date now);

// The top-level integer "schemaVersion" of JSON bytes; nothing when absent, null, not an
// integer, or when the bytes are not a JSON object.
std::optional<std::int64_t> version(std::string_view bytes);

// One error-level line in the "storage" category of the system log.
void log(std::string_view text);

// --- Implementation ------------------------------------------------------------------------------

namespace detail {

template <class T>
concept HasTolerantCodec = requires(const JsonReader& in) {
    { TolerantJsonCodec<T>::read(in) } -> std::same_as<DecodeResult<T>>;
};

template <class T>
DecodeResult<T> decodeDefault(const JsonReader& in) {
    if constexpr (HasTolerantCodec<T>) {
        return TolerantJsonCodec<T>::read(in);
    } else {
        auto value = in.read<T>();
        if (!value) return std::unexpected(std::move(value.error()));
        return std::move(*value);
    }
}

enum class ReadState { missing, unreadable, read };
struct RawFile {
    ReadState state = ReadState::missing;
    std::string bytes;
    int error = 0;  // the system's error when not read
};
// Reads the whole file; logs a failure when something exists at the path.
RawFile readFile(const std::filesystem::path& file);

std::optional<std::int64_t> probeVersion(const JsonDocument& document);

struct Aside {
    std::optional<std::filesystem::path> backup;
    std::string text;
};
// A newer version's file that decoded: copied aside as "newer".
Aside keepNewer(const std::filesystem::path& file, std::string_view bytes, Date now);
// A partial read: copied aside as "corrupt", logged.
Aside keepPartial(const std::filesystem::path& file, std::string_view bytes, std::int64_t skipped, Date now);
// A file that did not decode: moved aside as "corrupt", logged.
Aside setAsideUndecodable(const std::filesystem::path& file, std::string_view error,
                          std::optional<std::int64_t> version, std::int64_t supportedVersion, Date now);

// Copies the file at `file` to a fresh backup name with `tag`; nothing is logged.
std::expected<std::filesystem::path, std::error_code> copyFileAside(const std::filesystem::path& file,
                                                                   std::string_view tag, Date now);

// Stamps the version into the document's text (see stampVersion).
JsonResult<std::string> stampedText(const JsonDocument& document, std::int64_t version);

inline constexpr std::string_view kOpenFailed = "The file couldn't be opened.";

}  // namespace detail

template <class E>
DecodeResult<std::vector<E>> readEntries(const JsonReader& in) {
    const auto size = in.arraySize();
    if (!size) return std::unexpected(size.error());
    std::vector<E> entries;
    entries.reserve(*size);
    std::optional<JsonError> firstError;
    std::int64_t skipped = 0;
    for (std::size_t i = 0; i < *size; ++i) {
        auto entry = in.element(i).template read<E>();
        if (entry) {
            entries.push_back(std::move(*entry));
        } else {
            ++skipped;
            if (!firstError) firstError = std::move(entry.error());
        }
    }
    if (skipped == 0) return entries;
    if (entries.empty()) return std::unexpected(std::move(*firstError));
    return std::unexpected(PartialDecodeError<std::vector<E>>{std::move(entries), skipped});
}

template <class T>
Load<T> load(const std::filesystem::path& file, const Decoder<T>& decoder, std::int64_t supportedVersion,
             Date now) {
    using Result = Load<T>;
    detail::RawFile raw = detail::readFile(file);
    if (raw.state == detail::ReadState::missing) return typename Result::Missing{};
    if (raw.state == detail::ReadState::unreadable)
        return typename Result::Unreadable{std::nullopt, std::string(detail::kOpenFailed)};

    // One parse serves both the version probe and the value.
    auto document = JsonDocument::parse(raw.bytes, decoder.options);
    std::optional<std::int64_t> version;
    DecodeResult<T> decoded = std::unexpected(JsonError{});
    if (document) {
        version = detail::probeVersion(*document);
        decoded = decoder.read ? decoder.read(document->reader()) : detail::decodeDefault<T>(document->reader());
    } else {
        decoded = std::unexpected(std::move(document.error()));
    }

    if (decoded) {
        if (version && *version > supportedVersion) {
            detail::Aside aside = detail::keepNewer(file, raw.bytes, now);
            return typename Result::Recovered{std::move(*decoded), std::move(aside.backup), std::move(aside.text)};
        }
        return typename Result::Loaded{std::move(*decoded)};
    }
    if (auto* partial = std::get_if<PartialDecodeError<T>>(&decoded.error())) {
        detail::Aside aside = detail::keepPartial(file, raw.bytes, partial->skipped, now);
        return typename Result::Recovered{std::move(partial->readable), std::move(aside.backup),
                                          std::move(aside.text)};
    }
    detail::Aside aside = detail::setAsideUndecodable(
        file, std::get<JsonError>(decoded.error()).description(), version, supportedVersion, now);
    return typename Result::Unreadable{std::move(aside.backup), std::move(aside.text)};
}

template <class T>
JsonResult<std::string> encode(const T& value, const JsonOptions& options, std::int64_t version) {
    JsonDocument document(options);
    document.writer().write(value);
    return detail::stampedText(document, version);
}

}  // namespace corvane::PersistedFile
