#pragma once
// The app's defaults domain: small typed settings shared by the app and the background helper,
// kept in one JSON object in $XDG_CONFIG_HOME/Corvane/Defaults.json (~/.config/Corvane/ without
// the variable).
//
// - Reads come from a snapshot of the file taken at the first read, at reload() and after each
//   change made through this object; reload() picks up what another process wrote.
// - A change re-reads the file and writes it whole (atomically, 0600) under an exclusive flock on
//   "Defaults.json.lock" beside it, so two processes changing different keys keep both. A domain
//   made with a lock wait (the app's, changed on its main thread) waits that long at most: while
//   another process holds the lock longer, the change holds in memory and is written with the
//   next change, by writePending(), or at the end (writeOrKeepPending()). When the lock is still
//   held then, the changes are kept beside the file ("Defaults.pending.json") and the next
//   domain of that file takes them up (reads answer with them) and writes them once it can.
// - A file that is not a JSON object reads as empty; before a change replaces it, it is copied
//   aside ("Defaults.corrupt-20250304-050607.json"), and the change is refused when that fails.
//   A file that exists but cannot be read is never replaced.
// - Data is stored as {"base64": "..."}, so that it never reads back as text. A key holding a
//   value of another type reads as absent for the typed getters; entries of any shape are kept
//   as they are when other keys change.
// - Registered defaults answer for absent keys and are never written.
// One object may be used from several threads.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvane {

class DefaultsDomain {
public:
    // A list of texts is stored as a plain JSON array of strings.
    using Value = std::variant<bool, std::int64_t, double, std::string, std::vector<std::byte>, std::vector<std::string>>;
    // Why a change was not written, for the log.
    using Result = std::expected<void, std::string>;

    // The domain kept in `fileURL`; touches nothing on disk. Without a lock wait a change waits
    // for another process's lock as long as it takes.
    explicit DefaultsDomain(std::filesystem::path fileURL,
                            std::optional<std::chrono::milliseconds> lockWait = std::nullopt);
    ~DefaultsDomain();
    DefaultsDomain(const DefaultsDomain&) = delete;
    DefaultsDomain& operator=(const DefaultsDomain&) = delete;

    // $XDG_CONFIG_HOME/Corvane/Defaults.json when the variable is an absolute path, else
    // .config/Corvane/Defaults.json in $HOME (or the user's home folder from the password file).
    static std::filesystem::path defaultURL();

    const std::filesystem::path& fileURL() const { return fileURL_; }

    // Adds (or replaces) values answered for keys the file lacks; kept in memory only.
    void registerDefaults(const std::map<std::string, Value>& defaults);

    // The key's value when the file holds one of that type, else the registered default of that
    // type, else nothing. number() also reads integers.
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    std::optional<std::string> text(std::string_view key) const;
    std::optional<std::vector<std::byte>> data(std::string_view key) const;
    std::optional<std::vector<std::string>> texts(std::string_view key) const;

    // Writes one key (a number that is not finite is refused).
    Result set(std::string_view key, const Value& value);
    // Removes one key from the file; registered defaults answer for it again.
    Result remove(std::string_view key);

    // Takes a fresh snapshot of the file (changes not yet written still answer).
    void reload();

    // Writes the changes that found the lock held by another process, and those an earlier domain
    // kept beside the file; nothing when there are none.
    Result writePending();
    bool hasPending() const;
    // The end of a domain's use (the app's quit; the destructor too): what is pending is written,
    // waiting up to a second for another process's lock, or else kept beside the file for the
    // next domain. An error only when it could be neither written nor kept.
    Result writeOrKeepPending();

    // The wait for a domain changed on a window's thread: short enough not to be seen.
    static constexpr std::chrono::milliseconds mainThreadLockWait{50};

    // Called with the key after each change written through this object, on the thread that made
    // it; changes another process writes are not seen. Observers stay for the object's life.
    using Observer = std::function<void(std::string_view key)>;
    void observeChanges(Observer observer);

private:
    struct Snapshot;
    // The snapshot, loaded on first use. Called with mutex_ held.
    const Snapshot& snapshot() const;
    // The stored value under `key` as `T`, or the registered default.
    template <class T>
    std::optional<T> lookup(std::string_view key) const;
    Result change(std::string_view key, const Value* value);
    // Writes pending_ under the lock, waiting at most `wait` (nothing: as long as it takes).
    // Called with mutex_ held.
    Result writePendingLocked(std::optional<std::chrono::milliseconds> wait);
    // Kept changes of an earlier domain join pending_ (those made here win), once per object.
    // Called with mutex_ held.
    void takeUpKept() const;
    // pending_ kept beside the file for the next domain. Called with mutex_ held.
    Result keepPending() const;
    // What was taken up and is now in the file leaves the kept file. Called with mutex_ held.
    void dropWrittenKept();
    void notifyObservers(std::string_view key);

    std::filesystem::path fileURL_;
    std::optional<std::chrono::milliseconds> lockWait_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<Snapshot> snapshot_;
    std::map<std::string, Value, std::less<>> registered_;
    // Changes not yet in the file: a value, or nothing for a removal.
    mutable std::map<std::string, std::optional<Value>, std::less<>> pending_;
    // The kept changes taken up from beside the file, as they were read there.
    mutable std::optional<std::map<std::string, std::optional<Value>, std::less<>>> takenUp_;
    std::mutex observersMutex_;
    std::vector<Observer> observers_;
};

}  // namespace corvane
