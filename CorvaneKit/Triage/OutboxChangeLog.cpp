/*
 * Changes go out through between, encode and append, and come back through read and apply. between
 * and apply have to agree on what a place means, and read has to accept the header and keys that
 * append and encode write by hand. No state is kept here: the caller holds the log's length, taken
 * from read or from the last append, and hands it to the next append. A length of 0 makes that
 * append start the log over with a new header.
 */
#include "Triage/OutboxChangeLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "Accounts/LocalJSONStore.h"
#include "Accounts/PersistedFile.h"
#include "Support/AppFolders.h"
#include "Support/Json.h"
#include "Triage/OutboxWork.h"

namespace corvane {

// Reads one line of the log. The lines are written by encode, so the three key names here must
// stay the same as there.
template <>
struct JsonCodec<OutboxChangeLog::Change> {
    static JsonResult<OutboxChangeLog::Change> read(const JsonReader& in) {
        JsonObjectReader object(in);
        OutboxChangeLog::Change change;
        std::vector<std::uint64_t> at;
        object.required("items", change.items).required("at", at).required("removed", change.removed);
        // apply pairs the two lists by index, so a line with unequal lengths is refused. The check
        // waits until all three keys have been read, which keeps an earlier error from being
        // replaced.
        if (object.ok() && at.size() != change.items.size()) object.fail("\"at\" and \"items\" differ in length");
        change.at.assign(at.begin(), at.end());
        return object.result(std::move(change));
    }
};

namespace {

std::string hexOfFingerprint(std::uint64_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    // Always 16 digits, filled from the right, because read compares the header as text: 255 gives
    // "00000000000000ff".
    std::string text(16, '0');
    for (std::size_t i = 16; i-- > 0; value >>= 4) text[i] = digits[value & 0xF];
    return text;
}

std::string errnoText(std::string_view what, int error) { return std::string(what) + ": " + std::strerror(error); }

}  // namespace

std::filesystem::path OutboxChangeLog::beside(const std::filesystem::path& outboxFile) {
    // Works on a copy: "outbox.json" gives "outbox.log" in the same folder.
    auto log = outboxFile;
    return log.replace_extension(".log");
}

std::uint64_t OutboxChangeLog::fingerprint(std::string_view bytes) {
    // Eight bytes at a time, each word mixed in by multiplication: fast over a file of megabytes,
    // and fixed here so every build and both processes agree.
    constexpr std::uint64_t multiplier = 0xff51afd7ed558ccdULL;
    // The size goes into the start value because the tail is padded with zero bytes: without it
    // "a" and "a" followed by a zero byte would give the same result.
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL ^ bytes.size();
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 29;
    }
    // Takes the 0 to 7 bytes left over. For 20 bytes the loop mixes two words and stops at 16,
    // leaving 4 here.
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
    hash = (hash ^ tail) * multiplier;
    hash ^= hash >> 32;
    hash *= 0xc4ceb9fe1a85ec53ULL;
    return hash ^ (hash >> 33);
}

std::optional<OutboxChangeLog::Change> OutboxChangeLog::between(const Outbox& before, const Outbox& after) {
    std::unordered_map<Uuid, std::size_t> places;
    places.reserve(before.items.size());
    // apply finds items by id, so an id listed twice could not be addressed and no change is
    // given.
    for (std::size_t i = 0; i < before.items.size(); ++i)
        if (!places.emplace(before.items[i].id, i).second) return std::nullopt;
    Change change;
    std::unordered_set<Uuid> kept;
    kept.reserve(after.items.size());
    for (std::size_t i = 0; i < after.items.size(); ++i) {
        const OutboxItem& item = after.items[i];
        if (!kept.insert(item.id).second) return std::nullopt;
        const auto found = places.find(item.id);
        if (found != places.end() && before.items[found->second] == item) continue;
        change.items.push_back(item);
        // The place is the index in `after`, so the places come out in rising order.
        change.at.push_back(i);
    }
    for (const auto& item : before.items)
        if (!kept.contains(item.id)) change.removed.push_back(item.id);
    // Only a change that gives exactly `after` is logged: the items both hold keep their order,
    // and the new ones, inserted in the order of their places, land on them.
    std::vector<const Uuid*> surviving, staying;
    for (const auto& item : before.items)
        if (kept.contains(item.id)) surviving.push_back(&item.id);
    for (const auto& item : after.items)
        if (places.contains(item.id)) staying.push_back(&item.id);
    // From A B C to A C B no item differs, yet the order does, so nothing is returned. From A B to
    // X A the change removes B and puts X at 0.
    if (!std::ranges::equal(surviving, staying, [](const Uuid* a, const Uuid* b) { return *a == *b; }))
        return std::nullopt;
    return change;
}

void OutboxChangeLog::apply(const Change& change, Outbox& outbox) {
    // Removals come first because the places count positions in the finished list, where the
    // removed items no longer stand.
    if (!change.removed.empty()) {
        const std::unordered_set<Uuid> removed(change.removed.begin(), change.removed.end());
        std::erase_if(outbox.items, [&](const OutboxItem& item) { return removed.contains(item.id); });
    }
    std::vector<std::pair<std::size_t, const OutboxItem*>> added;
    for (std::size_t i = 0; i < change.items.size(); ++i) {
        const OutboxItem& item = change.items[i];
        const auto found = std::ranges::find(outbox.items, item.id, &OutboxItem::id);
        if (found != outbox.items.end()) {
            *found = item;
        } else {
            // New items are only collected here and inserted after the loop, so that replacing
            // works on a list that does not shift. An item without a place goes to the end.
            added.emplace_back(i < change.at.size() ? change.at[i] : outbox.items.size(), &item);
        }
    }
    std::ranges::stable_sort(added, {}, &std::pair<std::size_t, const OutboxItem*>::first);
    // Inserting from the lowest place up means everything before a place is already there: with A
    // B, C for 1 and D for 3, the list becomes A C B and then A C B D. A place beyond the end is
    // cut to the end.
    for (const auto& [at, item] : added)
        outbox.items.insert(outbox.items.begin() + static_cast<std::ptrdiff_t>(std::min(at, outbox.items.size())),
                            *item);
}

OutboxChangeLog::Contents OutboxChangeLog::read(const std::filesystem::path& log, std::string_view wholeFile) {
    Contents contents;
    std::error_code notRegular;
    if (!std::filesystem::is_regular_file(log, notRegular)) return contents;
    std::ifstream in(log, std::ios::binary);
    if (!in) return contents;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t headerEnd = text.find('\n');
    // Without a line break even the header is incomplete. The length stays 0, as on every early
    // return here, so the next append starts afresh.
    if (headerEnd == std::string::npos) return contents;
    const auto options = LocalJSONStore<Outbox>::makeDecoder();
    {
        auto header = JsonDocument::parse(std::string_view(text).substr(0, headerEnd), options);
        if (!header) return contents;
        const auto base = header->reader().member("base");
        const auto size = header->reader().member("size");
        // A missing key is turned into an error value, so the test below handles missing and
        // wrongly typed keys alike.
        const auto baseText = base ? base->string() : JsonResult<std::string>(std::unexpected(JsonError{}));
        const auto sizeValue = size ? size->unsignedInteger() : JsonResult<std::uint64_t>(std::unexpected(JsonError{}));
        // The size is compared first, which spares the fingerprint of a large file when it already
        // differs.
        if (!baseText || !sizeValue || *sizeValue != wholeFile.size() ||
            *baseText != hexOfFingerprint(fingerprint(wholeFile)))
            return contents;
    }
    std::size_t start = headerEnd + 1;
    for (std::size_t end = text.find('\n', start); end != std::string::npos; end = text.find('\n', start)) {
        auto change = decodeJson<Change>(std::string_view(text).substr(start, end - start), options);
        if (change) {
            contents.changes.push_back(std::move(*change));
        } else {
            // A line that can't be read still counts towards the length, so the next append keeps
            // it and the changes after it.
            ++contents.skipped;
        }
        start = end + 1;
    }
    // `start` is now just past the last line break. With a header of 60 bytes, one line of 200 and
    // 15 bytes of a cut line, the length is 260 and the 15 bytes are left out.
    contents.length = start;
    if (contents.skipped > 0)
        PersistedFile::log("Corvane: " + std::to_string(contents.skipped) + " unreadable change(s) in " +
                           log.string() + " were stepped over");
    return contents;
}

// The line is put together by hand so that each item's text can also be handed back, in the order
// of change.items. When nothing is returned, `texts` may be partly filled.
std::optional<std::string> OutboxChangeLog::encode(const Change& change, std::vector<std::string>& texts) {
    const auto options = LocalJSONStore<Outbox>::makeEncoder();
    texts.clear();
    std::string line = "{\"at\":[";
    for (std::size_t i = 0; i < change.at.size(); ++i) {
        if (i > 0) line += ',';
        line += std::to_string(change.at[i]);
    }
    line += "],\"items\":[";
    for (std::size_t i = 0; i < change.items.size(); ++i) {
        auto text = encodeJson(change.items[i], options);
        OutboxWork::itemEncoded();
        if (!text) return std::nullopt;
        if (i > 0) line += ',';
        line += *text;
        texts.push_back(std::move(*text));
    }
    line += "],\"removed\":";
    auto removed = encodeJson(change.removed, options);
    if (!removed) return std::nullopt;
    line += *removed;
    // The line break marks the change as complete. read splits at each one, so the encoded texts
    // must not contain any themselves.
    line += "}\n";
    return line;
}

std::expected<std::uint64_t, std::string> OutboxChangeLog::append(const std::filesystem::path& log,
                                                                  std::uint64_t length, std::uint64_t wholeSize,
                                                                  std::uint64_t wholeFingerprint,
                                                                  std::string_view line) {
    // The log is then looked up and opened relative to this folder, so both steps act in the same
    // one even if its path changes meanwhile.
    const auto folder = AppFolders::open(log.parent_path());
    if (!folder) return std::unexpected("cannot open " + log.parent_path().string() + ": " + folder.error().message());
    const std::string name = log.filename().string();
    struct stat existing {};
    const bool created = ::fstatat(folder->fd(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0;
    if (!created && !S_ISREG(existing.st_mode)) return std::unexpected(log.string() + " is not a file");
    // A symbolic link is already refused above as not a regular file; O_NOFOLLOW also refuses one
    // put there between the two calls. The mode 0600 applies only when the file is created.
    const int fd = ::openat(folder->fd(), name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return std::unexpected(errnoText("cannot open " + log.string(), errno));
    std::string bytes;
    if (length == 0)
        bytes = "{\"base\":\"" + hexOfFingerprint(wholeFingerprint) + "\",\"size\":" + std::to_string(wholeSize) + "}\n";
    bytes += line;
    const auto fail = [&](std::string_view what) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        return std::unexpected(errnoText(what, error));
    };
    // Cuts off an incomplete line, or a whole outdated log when the length is 0. Otherwise old
    // bytes could remain behind a shorter new line. The length must not exceed the file's, as
    // ftruncate would then fill the gap with zero bytes.
    if (::ftruncate(fd, static_cast<off_t>(length)) != 0) return fail("cannot cut " + log.string());
    // pwrite may take only part of the bytes, so the rest is written from where it stopped. An
    // interrupted call is repeated, while a result of 0 counts as a failure, so the loop can't run
    // forever.
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t done = ::pwrite(fd, bytes.data() + written, bytes.size() - written,
                                      static_cast<off_t>(length + written));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return fail("cannot write " + log.string());
        written += static_cast<std::size_t>(done);
    }
    // Success is reported only once the data is synced. On a failure the line may already stand in
    // the log; OutboxStore::change then writes the whole file instead.
    if (::fdatasync(fd) != 0) return fail("cannot sync " + log.string());
    ::close(fd);
    // A new log's name must survive a crash too.
    if (created) (void)::fsync(folder->fd());
    return length + bytes.size();
}

void OutboxChangeLog::remove(const std::filesystem::path& log) {
    // With an error code the call does not throw on a file system error, and a log that does not
    // exist is no error.
    std::error_code ignored;
    std::filesystem::remove(log, ignored);
}

}  // namespace corvane
