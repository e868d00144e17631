/*
 * Keeps typed settings in one JSON file and merges each change into what the file holds at that
 * moment. Reads go through lookup(), which asks an in-memory snapshot of the file with pending_
 * laid over it, then the registered defaults. A change enters pending_ first; writePendingLocked()
 * then writes everything pending under the file lock, clears pending_ and renews the snapshot.
 * When the lock can't be had in time, the change stays in pending_ and, if still unwritten at the
 * end, goes to a second file. mutex_ guards this state, and the helpers that use it expect it
 * held.
 */
#include "Platform/DefaultsDomain.h"

#include <pwd.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "Platform/Logger.h"
#include "Support/AtomicFile.h"
#include "Support/Base64Strict.h"
#include "Support/FileChangeLock.h"
#include "Support/FileContents.h"
#include "Support/FreeFileName.h"

namespace corvane {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Starts as an empty object, so find() and erase() work on it even when no file was read. The
// header only declares this type, so the destructor has to stay in this file, where unique_ptr can
// see the whole type.
struct DefaultsDomain::Snapshot {
    Json values = Json::object();
};

namespace {

const Logger& logger() {
    static const Logger log("defaults");
    return log;
}

// Relative and empty values count as unset; an empty one fails the test because its first
// character is the terminator.
std::optional<fs::path> absoluteEnvironmentPath(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return fs::path(value);
}

// What the file holds: missing, a JSON object, something else (damaged), or unreadable.
struct FileRead {
    enum class State { missing, object, damaged, unreadable } state = State::missing;
    Json values = Json::object();
    std::string bytes;
    std::string error;
};

FileRead readDefaults(const fs::path& file) {
    FileRead read;
    auto contents = readFileContents(file);
    if (!contents) {
        // Only a file that isn't there counts as missing, a state from which a first write may
        // create it. Any other read error becomes unreadable, and writePendingLocked() then
        // refuses to replace the file.
        if (contents.error() == std::errc::no_such_file_or_directory) return read;
        read.state = FileRead::State::unreadable;
        read.error = contents.error().message();
        return read;
    }
    read.bytes = std::move(*contents);
    // With exceptions off, a syntax error gives a discarded value instead of throwing. An empty
    // file therefore ends as damaged, and so does valid JSON that is no object, such as [1, 2].
    // The bytes stay in the result for the copy put aside.
    Json parsed = Json::parse(read.bytes, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        read.state = FileRead::State::damaged;
        return read;
    }
    read.state = FileRead::State::object;
    read.values = std::move(parsed);
    return read;
}

// "Defaults.corrupt-20250304-050607.json", then "...-2.json" and so on.
fs::path asideName(const fs::path& file) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    const std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", utc.tm_year + 1900,
                                          utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    const std::string base = file.stem().string();
    // For Defaults.json, k = 1 gives the plain stamped name and k = 3 the same name ending in
    // "-3.json", so copies made within one second can still differ.
    return FreeFileName::first([&](int k) {
        return file.parent_path() / (k == 1 ? fmt::format("{}.corrupt-{}.json", base, stamp)
                                            : fmt::format("{}.corrupt-{}-{}.json", base, stamp, k));
    });
}


// decoded<T>() has to accept the shape written here for the same type. Changing one side alone
// makes values already stored read as absent.
Json encoded(const DefaultsDomain::Value& value) {
    struct Visitor {
        Json operator()(bool v) const { return v; }
        Json operator()(std::int64_t v) const { return v; }
        Json operator()(double v) const { return v; }
        Json operator()(const std::string& v) const { return v; }
        Json operator()(const std::vector<std::byte>& v) const {
            const std::string_view bytes(reinterpret_cast<const char*>(v.data()), v.size());
            return Json{{"base64", Base64Strict::encode(bytes)}};
        }
        Json operator()(const std::vector<std::string>& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

// Gives nothing when the JSON holds another type, which lets lookup() go on to the registered
// default.
template <class T>
std::optional<T> decoded(const Json& json);

template <>
std::optional<bool> decoded(const Json& json) {
    if (!json.is_boolean()) return std::nullopt;
    return json.get<bool>();
}

template <>
std::optional<std::int64_t> decoded(const Json& json) {
    // The parser stores non-negative integers as unsigned, and is_number_integer() is true for
    // those as well, so they are tested first. 9223372036854775807 still fits; 9223372036854775808
    // is refused instead of turning negative.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    if (json.is_number_integer()) return json.get<std::int64_t>();
    return std::nullopt;
}

template <>
std::optional<double> decoded(const Json& json) {
    // Integers are accepted too: a stored 3 reads as 3.0.
    if (!json.is_number()) return std::nullopt;
    return json.get<double>();
}

template <>
std::optional<std::string> decoded(const Json& json) {
    if (!json.is_string()) return std::nullopt;
    return json.get<std::string>();
}

template <>
std::optional<std::vector<std::byte>> decoded(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto found = json.find("base64");
    if (found == json.end() || !found->is_string()) return std::nullopt;
    const auto bytes = Base64Strict::decode(found->get_ref<const std::string&>());
    if (!bytes) return std::nullopt;
    const auto* begin = reinterpret_cast<const std::byte*>(bytes->data());
    return std::vector<std::byte>(begin, begin + bytes->size());
}

template <>
std::optional<std::vector<std::string>> decoded(const Json& json) {
    if (!json.is_array()) return std::nullopt;
    std::vector<std::string> texts;
    for (const auto& item : json) {
        // One item that is no string makes the whole list read as absent, while an empty array is
        // a valid, empty list.
        if (!item.is_string()) return std::nullopt;
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// A stored value as the typed value it was made from: the inverse of encoded().
std::optional<DefaultsDomain::Value> valueFromJson(const Json& json) {
    if (auto value = decoded<bool>(json)) return *value;
    // Tested by JSON type and not through decoded<double>(), which would also take integers and
    // turn a kept 3 into 3.0.
    if (json.is_number_float()) return json.get<double>();
    if (auto value = decoded<std::int64_t>(json)) return *value;
    if (auto value = decoded<std::string>(json)) return std::move(*value);
    if (auto value = decoded<std::vector<std::byte>>(json)) return std::move(*value);
    if (auto value = decoded<std::vector<std::string>>(json)) return std::move(*value);
    return std::nullopt;
}

using Changes = std::map<std::string, std::optional<DefaultsDomain::Value>, std::less<>>;

// "Defaults.pending.json": changes a domain could not write before it ended, as
// {"set": {key: value}, "removed": [key]}.
fs::path keptChangesFile(const fs::path& file) {
    return file.parent_path() / (file.stem().string() + ".pending.json");
}

// A kept file that is missing, unreadable or no JSON object gives no changes, and entries of an
// unknown shape are skipped. Removals are read last, so a key listed under both "set" and
// "removed" ends as a removal.
Changes readKeptChanges(const fs::path& kept) {
    Changes changes;
    auto contents = readFileContents(kept);
    if (!contents) return changes;
    const Json parsed = Json::parse(*contents, nullptr, false);
    if (!parsed.is_object()) return changes;
    if (const auto set = parsed.find("set"); set != parsed.end() && set->is_object())
        for (const auto& [key, json] : set->items())
            if (auto value = valueFromJson(json)) changes.insert_or_assign(key, std::move(*value));
    if (const auto removed = parsed.find("removed"); removed != parsed.end() && removed->is_array())
        for (const auto& key : *removed)
            if (key.is_string()) changes.insert_or_assign(key.get<std::string>(), std::nullopt);
    return changes;
}

DefaultsDomain::Result writeKeptChanges(const fs::path& kept, const Changes& changes) {
    if (changes.empty()) {
        std::error_code ec;
        // Removing a file that doesn't exist sets no error, so having nothing to keep succeeds
        // either way.
        fs::remove(kept, ec);
        if (ec) return std::unexpected(fmt::format("{}: {}", kept.string(), ec.message()));
        return {};
    }
    Json set = Json::object();
    Json removed = Json::array();
    for (const auto& [key, value] : changes) {
        if (value)
            set[key] = encoded(*value);
        else
            removed.push_back(key);
    }
    const Json json{{"set", std::move(set)}, {"removed", std::move(removed)}};
    // The replace handler puts U+FFFD in place of invalid UTF-8; the default one would throw from
    // dump().
    return AtomicFile::write(kept, json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n", 0600);
}

// The kept file is only ever held for one read and write.
constexpr std::chrono::milliseconds kKeptFileLockWait{1000};

}  // namespace

DefaultsDomain::DefaultsDomain(fs::path fileURL, std::optional<std::chrono::milliseconds> lockWait)
    : fileURL_(std::move(fileURL)), lockWait_(lockWait) {}

// A destructor can't report the result; a failure has already been logged by then.
DefaultsDomain::~DefaultsDomain() { (void)writeOrKeepPending(); }

DefaultsDomain::Result DefaultsDomain::writeOrKeepPending() {
    // Changes that met another process's lock get a last, longer try.
    const std::lock_guard guard(mutex_);
    // The kept file isn't looked at here: a domain that was never read or changed leaves it for
    // the next one.
    if (pending_.empty()) return {};
    // This fixed wait stands in for lockWait_, so a domain that normally waits without limit still
    // gives up on the lock here and keeps its changes.
    auto written = writePendingLocked(std::chrono::milliseconds(1000));
    if (written) return written;
    const std::string why = written.error().empty() ? "the lock stayed held" : written.error();
    if (auto kept = keepPending(); !kept) {
        const std::string error = fmt::format("{}: changes not written ({}) nor kept: {}", fileURL_.string(), why, kept.error());
        logger().error(error);
        return std::unexpected(error);
    }
    logger().info(fmt::format("{}: changes kept for the next start: {}", fileURL_.string(), why));
    return {};
}

void DefaultsDomain::takeUpKept() const {
    // takenUp_ is set even when nothing was kept, so the kept file is read once per object.
    if (takenUp_) return;
    takenUp_ = readKeptChanges(keptChangesFile(fileURL_));
    // emplace() leaves a key that is already pending as it is, so a newer change isn't overwritten
    // by an older kept one.
    for (const auto& [key, value] : *takenUp_) pending_.emplace(key, value);
}

DefaultsDomain::Result DefaultsDomain::keepPending() const {
    const fs::path kept = keptChangesFile(fileURL_);
    // Reading, merging and writing happen under one lock; otherwise changes that another domain
    // keeps in between would be lost.
    const FileChangeLock lock(kept, kKeptFileLockWait);
    if (!lock.held())
        return std::unexpected(fmt::format("{}.lock: {}", kept.string(), lock.timedOut() ? "held" : lock.error()));
    // Another domain of this file (in this process or another) may have kept changes too.
    Changes changes = readKeptChanges(kept);
    // With a = 1 and b = 2 already kept and b = 3 pending, the file ends with a = 1 and b = 3.
    for (const auto& [key, value] : pending_) changes.insert_or_assign(key, value);
    return writeKeptChanges(kept, changes);
}

// Runs after the settings file has been written, so a failure here is at most logged and doesn't
// turn that write into an error. takenUp_ then stays filled, and the next successful write tries
// again.
void DefaultsDomain::dropWrittenKept() {
    if (!takenUp_ || takenUp_->empty()) return;
    const fs::path kept = keptChangesFile(fileURL_);
    const FileChangeLock lock(kept, kKeptFileLockWait);
    if (!lock.held()) return;  // tried again after the next write
    // What was kept since it was taken up stays for a later domain.
    Changes changes = readKeptChanges(kept);
    // An entry goes only if it still equals what was taken up. If 3 was taken up for a key and
    // another domain has kept 5 for it since, the 5 stays.
    for (const auto& [key, value] : *takenUp_)
        if (const auto found = changes.find(key); found != changes.end() && found->second == value) changes.erase(found);
    if (auto written = writeKeptChanges(kept, changes); !written) {
        logger().error(written.error());
        return;
    }
    // The map is emptied but the optional stays set, so takeUpKept() doesn't read the kept file a
    // second time.
    takenUp_->clear();
}

// Tries the two variables, then the password file, then the temporary folder, so it gives a path
// even for a user without a home. Nothing is created here.
fs::path DefaultsDomain::defaultURL() {
    if (auto config = absoluteEnvironmentPath("XDG_CONFIG_HOME"))
        return *config / "Corvane" / "Defaults.json";
    if (auto home = absoluteEnvironmentPath("HOME")) return *home / ".config" / "Corvane" / "Defaults.json";
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* result = nullptr;
    // getpwuid_r() returns 0 with a null result when the user has no entry, so both are checked.
    // pw_dir points into buffer, which has to outlive its use.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/')
        return fs::path(result->pw_dir) / ".config" / "Corvane" / "Defaults.json";
    std::error_code ec;
    fs::path temporary = fs::temp_directory_path(ec);
    if (ec) temporary = "/tmp";
    return temporary / "Corvane" / "Defaults.json";
}

void DefaultsDomain::registerDefaults(const std::map<std::string, Value>& defaults) {
    const std::lock_guard guard(mutex_);
    for (const auto& [key, value] : defaults) registered_.insert_or_assign(key, value);
}

// The reference holds only while mutex_ is held, since reload() destroys the object behind it.
const DefaultsDomain::Snapshot& DefaultsDomain::snapshot() const {
    if (!snapshot_) {
        // Has to come before the loop below, so that changes kept by an earlier domain are in
        // pending_ and show in the first read.
        takeUpKept();
        snapshot_ = std::make_unique<Snapshot>();
        // A missing, damaged or unreadable file gives an empty object here; only a write tells
        // these states apart.
        snapshot_->values = readDefaults(fileURL_).values;
        for (const auto& [key, value] : pending_) {
            if (value)
                snapshot_->values[key] = encoded(*value);
            else
                snapshot_->values.erase(key);
        }
    }
    return *snapshot_;
}

template <class T>
std::optional<T> DefaultsDomain::lookup(std::string_view key) const {
    const std::lock_guard guard(mutex_);
    const Json& values = snapshot().values;
    // A stored value of another type doesn't end the search: the registered default still answers.
    if (const auto found = values.find(key); found != values.end())
        if (auto value = decoded<T>(*found)) return value;
    const auto registered = registered_.find(key);
    if (registered == registered_.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&registered->second)) return *value;
    // A default registered as the integer 2 answers number() with 2.0. The reverse doesn't hold:
    // integer() finds nothing for a default of 2.0.
    if constexpr (std::is_same_v<T, double>)
        if (const auto* whole = std::get_if<std::int64_t>(&registered->second))
            return static_cast<double>(*whole);
    return std::nullopt;
}

std::optional<bool> DefaultsDomain::boolean(std::string_view key) const { return lookup<bool>(key); }
std::optional<std::int64_t> DefaultsDomain::integer(std::string_view key) const {
    return lookup<std::int64_t>(key);
}
std::optional<double> DefaultsDomain::number(std::string_view key) const { return lookup<double>(key); }
std::optional<std::string> DefaultsDomain::text(std::string_view key) const {
    return lookup<std::string>(key);
}
std::optional<std::vector<std::byte>> DefaultsDomain::data(std::string_view key) const {
    return lookup<std::vector<std::byte>>(key);
}
std::optional<std::vector<std::string>> DefaultsDomain::texts(std::string_view key) const {
    return lookup<std::vector<std::string>>(key);
}

DefaultsDomain::Result DefaultsDomain::set(std::string_view key, const Value& value) {
    // JSON has no NaN or infinity and dump() would write null, which reads back as absent.
    // Refusing here leaves pending_ untouched.
    if (const auto* real = std::get_if<double>(&value); real && !std::isfinite(*real))
        return std::unexpected(fmt::format("{}: {} is not a finite number", fileURL_.string(), key));
    auto result = change(key, &value);
    // change() also succeeds when the lock was busy and the change holds only in memory, so
    // observers hear of that as well.
    if (result) notifyObservers(key);
    return result;
}

DefaultsDomain::Result DefaultsDomain::remove(std::string_view key) {
    auto result = change(key, nullptr);
    if (result) notifyObservers(key);
    return result;
}

void DefaultsDomain::observeChanges(Observer observer) {
    const std::lock_guard guard(observersMutex_);
    observers_.push_back(std::move(observer));
}

// Works on a copy of the list, so an observer may add another one without locking observersMutex_
// twice or disturbing the loop. The new one is called from the next change on.
void DefaultsDomain::notifyObservers(std::string_view key) {
    std::vector<Observer> observers;
    {
        const std::lock_guard guard(observersMutex_);
        observers = observers_;
    }
    // Outside the locks: an observer may read the domain again.
    for (const auto& observer : observers) observer(key);
}

void DefaultsDomain::reload() {
    const std::lock_guard guard(mutex_);
    // Nothing is read yet; the next read loads the file and lays pending_ over it.
    snapshot_.reset();
}

// A null value means removal. The change is written together with everything else pending, and if
// it is refused, only this key is rolled back.
DefaultsDomain::Result DefaultsDomain::change(std::string_view key, const Value* value) {
    const std::lock_guard guard(mutex_);
    takeUpKept();
    const std::string name(key);
    const auto earlier = pending_.find(name);
    // The outer optional tells whether the key was pending at all, the inner one whether that was
    // a value or a removal. A pending removal is thus put back as a removal and not forgotten.
    const std::optional<std::optional<Value>> before =
        earlier == pending_.end() ? std::nullopt : std::optional<std::optional<Value>>(earlier->second);
    pending_.insert_or_assign(name, value ? std::optional<Value>(*value) : std::nullopt);
    auto written = writePendingLocked(lockWait_);
    if (written) return written;
    if (written.error().empty()) {
        // Another process holds the lock: the change holds here and is written later.
        logger().info(fmt::format("{}.lock is held by another process; {} is written later", fileURL_.string(), name));
        // Makes sure that snapshot_ exists. One loaded just now already shows the change through
        // pending_, but an older one doesn't, so it is applied below in either case.
        snapshot();
        Json& values = snapshot_->values;
        if (value)
            values[name] = encoded(*value);
        else
            values.erase(name);
        return {};
    }
    // Refused for good (an unreadable or damaged file, a failed write): the key is as it was.
    if (before)
        pending_.insert_or_assign(name, *before);
    else
        pending_.erase(name);
    return written;
}

// Turns the empty error text that marks a busy lock into a readable one; the changes stay pending.
DefaultsDomain::Result DefaultsDomain::writePending() {
    const std::lock_guard guard(mutex_);
    auto written = writePendingLocked(lockWait_);
    if (!written && written.error().empty())
        return std::unexpected(fmt::format("{}.lock: held by another process", fileURL_.string()));
    return written;
}

bool DefaultsDomain::hasPending() const {
    const std::lock_guard guard(mutex_);
    // Kept changes of an earlier domain count as pending too, so this call may read the kept file.
    takeUpKept();
    return !pending_.empty();
}

// An empty error text means the lock is held elsewhere and pending_ stays for a later try.
DefaultsDomain::Result DefaultsDomain::writePendingLocked(std::optional<std::chrono::milliseconds> wait) {
    takeUpKept();
    if (pending_.empty()) return {};
    const fs::path folder = fileURL_.parent_path();
    // The folder has to exist before the lock is taken, because the lock file lies beside the
    // settings file.
    if (auto made = AtomicFile::createFolders(folder, 0700); !made) return std::unexpected(made.error());
    const FileChangeLock lock(fileURL_, wait);
    // A wait that ran out also leaves the lock not held, so it is tested first; the empty text
    // tells change() to hold the change in memory instead of undoing it.
    if (lock.timedOut()) return std::unexpected(std::string());
    if (!lock.held()) return std::unexpected(fmt::format("{}.lock: {}", fileURL_.string(), lock.error()));

    // The file as it is now: another process may have changed other keys since the snapshot.
    FileRead current = readDefaults(fileURL_);
    if (current.state == FileRead::State::unreadable)
        return std::unexpected(fmt::format("{} couldn't be read, so it isn't overwritten: {}",
                                           fileURL_.string(), current.error));
    if (current.state == FileRead::State::damaged) {
        const fs::path aside = asideName(fileURL_);
        // The copy has to succeed before anything is replaced: a damaged file gives no values, so
        // its old content survives only there.
        if (auto copied = AtomicFile::write(aside, current.bytes, 0600); !copied)
            return std::unexpected(fmt::format("{} is damaged and couldn't be copied aside: {}",
                                               fileURL_.string(), copied.error()));
        logger().error(fmt::format("{} was damaged; a copy was kept as {}", fileURL_.filename().string(),
                                   aside.filename().string()));
    }

    Json values = std::move(current.values);
    for (const auto& [key, value] : pending_) {
        if (value)
            values[key] = encoded(*value);
        else
            values.erase(key);
    }
    const std::string text = values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (auto written = AtomicFile::write(fileURL_, text, 0600); !written)
        return std::unexpected(written.error());

    // Memory changes only after the file is written, so on any error above pending_ and the
    // snapshot are as they were.
    pending_.clear();
    if (!snapshot_) snapshot_ = std::make_unique<Snapshot>();
    snapshot_->values = std::move(values);
    // Comes after the write, so if the process ends in between, the kept changes are applied again
    // at the next start and not lost.
    dropWrittenKept();
    return {};
}

}  // namespace corvane
