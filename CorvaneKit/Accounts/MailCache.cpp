#include "Accounts/MailCache.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <asio/post.hpp>
#include <asio/strand.hpp>
#include <asio/thread_pool.hpp>
#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <system_error>
#include <utility>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>

#include "Accounts/AtRestProtection.h"
#include "Platform/SecureFileSystem.h"
#include "Support/AppFolders.h"
#include "Support/AtomicFile.h"
#include "Support/Strand.h"
#include "Support/Text.h"

namespace corvane {

namespace fs = std::filesystem;

namespace {

// File work over many cache files, spread over a few threads: stating and removing files is
// mostly the kernel's work, which goes on in parallel (and waits for the disk), so tens of
// thousands of files go several times faster over eight threads than over one, on any number of
// cores. `work(first, step)` takes every step-th item from first; a few items stay on this thread.
void inLanes(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
    constexpr std::size_t itemsPerLane = 500;
    constexpr std::size_t mostLanes = 8;
    const std::size_t lanes = std::min(mostLanes, count / itemsPerLane);
    if (lanes < 2) {
        work(0, 1);
        return;
    }
    asio::thread_pool pool(lanes);
    for (std::size_t lane = 0; lane < lanes; ++lane)
        asio::post(pool, [&work, lane, lanes] {
            // Below the window's thread: the lanes outnumber the cores, and a frame must not wait.
            (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
            work(lane, lanes);
        });
    pool.join();
}

// A body's file name within its mailbox folder.
std::string bodyFileName(std::uint32_t uidValidity, std::uint32_t uid) {
    return std::to_string(uidValidity) + "-" + std::to_string(uid) + ".eml";
}

// An open folder, closed with the handle; its entries are listed by name.
class DirectoryHandle {
public:
    DirectoryHandle() = default;
    explicit DirectoryHandle(int fd) : handle_(fd) {}
    explicit DirectoryHandle(SecureFileSystem::DirectoryHandle handle) : handle_(std::move(handle)) {}
    explicit operator bool() const { return handle_.fd() >= 0; }
    int fd() const { return handle_.fd(); }
    const SecureFileSystem::DirectoryHandle& handle() const { return handle_; }

    // Every name but "." and "..", in the folder's own order; empty when it can't be read.
    std::vector<std::string> entryNames() const {
        std::vector<std::string> names;
        const int listed = ::dup(fd());
        if (listed < 0) return names;
        DIR* dir = ::fdopendir(listed);
        if (!dir) {
            ::close(listed);
            return names;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name(entry->d_name);
            if (name != "." && name != "..") names.emplace_back(name);
        }
        ::closedir(dir);
        return names;
    }

private:
    SecureFileSystem::DirectoryHandle handle_{-1};
};

// What a walk below the root does where a folder is missing: fail (listing, removal), or make it
// owner-only (writing).
enum class MissingFolder { fails, isMade };

// A folder below an open one, each step taken within the folder before it and never through a
// link: a link planted in the cache must lead no listing, removal or write to files outside it.
// Folders made or passed on the way to a write are this user's, owner-only, as every private
// folder of the library is (SecureFileSystem::openPrivateDirectory).
DirectoryHandle openBelow(const DirectoryHandle& from, std::initializer_list<std::string_view> steps,
                          MissingFolder missing = MissingFolder::fails) {
    DirectoryHandle current;
    const DirectoryHandle* at = &from;
    for (const std::string_view step : steps) {
        if (!*at) return {};
        DirectoryHandle next;
        if (missing == MissingFolder::isMade) {
            if (auto opened = SecureFileSystem::openPrivateDirectory(at->handle(), step))
                next = DirectoryHandle(std::move(*opened));
        } else {
            next = DirectoryHandle(
                ::openat(at->fd(), std::string(step).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        }
        current = std::move(next);
        at = &current;
    }
    return current;
}

// The cache's root, reached as AppFolders::open reaches a folder: in the app's folders, not
// through a link. Empty when it can't be opened.
DirectoryHandle openCacheRoot(const fs::path& root) {
    auto opened = AppFolders::open(root);
    return opened ? DirectoryHandle(std::move(*opened)) : DirectoryHandle();
}

// The folder below the root that a write goes to, reached by openBelow. The root is made, or
// narrowed to 0700 where it is a folder.
DirectoryHandle writableCacheFolder(const fs::path& root, std::initializer_list<std::string_view> steps) {
    (void)SecureFileSystem::createPrivateDirectory(root);
    const DirectoryHandle top = openCacheRoot(root);
    return openBelow(top, steps, MissingFolder::isMade);
}

std::optional<std::string> readWhole(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    struct stat st {};
    // Read straight into the text, growing it if the file grew meanwhile.
    const std::size_t capacity = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536;
    std::size_t used = 0;
    bytes.resize(capacity);
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n > 0) {
            used += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    bytes.resize(used);
    return bytes;
}

template <class T>
std::optional<T> decodeFile(const fs::path& file) {
    const std::optional<std::string> bytes = readWhole(file);
    if (!bytes) return std::nullopt;
    auto value = decodeJson<T>(*bytes, MailCache::fileOptions());
    if (!value) return std::nullopt;
    return std::move(*value);
}

template <class T>
void encodeFile(const DirectoryHandle& folder, std::string_view name, const T& value) {
    if (!folder) return;
    auto text = encodeJson(value, MailCache::fileOptions());
    if (!text) return;
    (void)AtomicFile::writeAt(folder.fd(), name, *text, SecureFileSystem::defaultFileMode());
}

// The inverse of escapedName: "%XX" (either case) back to its byte, a "%" without two hex digits
// kept as it stands, and ill-formed UTF-8 replaced.
std::string unescapedName(std::string_view name) {
    if (name == "_") return {};
    return text::repairUtf8(text::percentDecodedKeepingBadEscapes(name));
}

// Digits with an optional leading "+", within 32 bits.
std::optional<std::uint32_t> parseUInt32(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Size on disk: the allocated blocks, else the logical size.
std::int64_t allocatedSize(const struct stat& st) {
    if (st.st_blocks > 0) return static_cast<std::int64_t>(st.st_blocks) * 512;
    return st.st_size > 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

Date modificationTime(const struct stat& st) {
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::seconds(st.st_mtim.tv_sec) +
                                                           std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

}  // namespace

struct MailCache::Queue {
    Strand strand;
};

std::shared_ptr<MailCache> MailCache::create(fs::path root, const asio::any_io_executor& executor) {
    return std::make_shared<MailCache>(Token{}, std::move(root), executor);
}

MailCache::MailCache(Token, fs::path root, const asio::any_io_executor& executor)
    : root_(std::move(root)), queue_(std::make_unique<Queue>(Queue{asio::make_strand(executor)})) {}

MailCache::~MailCache() = default;

JsonOptions MailCache::fileOptions() {
    return JsonOptions{.dates = JsonDateCoding::secondsSince1970, .pretty = false, .escapeSlashes = true};
}

std::string MailCache::escapedName(std::string_view mailbox) {
    std::string out = text::percentEncoded(mailbox, [](unsigned char byte) {
        return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
               byte == '_' || byte == '-';
    });
    if (out.empty()) out = "_";
    return out;
}

fs::path MailCache::accountFolder(const Uuid& account) const { return root_ / account.string(); }

fs::path MailCache::mailboxFile(const Uuid& account, const std::string& mailbox) const {
    return accountFolder(account) / ("mailbox-" + escapedName(mailbox) + ".json");
}

fs::path MailCache::bodyFile(const Uuid& account, const std::string& mailbox, std::uint32_t uidValidity,
                             std::uint32_t uid) const {
    return accountFolder(account) / "bodies" / escapedName(mailbox) / bodyFileName(uidValidity, uid);
}

void MailCache::secureDirectories() const {
    (void)SecureFileSystem::createPrivateDirectory(root_);
    SecureFileSystem::restrictTree(root_);
}

void MailCache::hardenAtRest() const {
    AtRestProtection::hardenCacheRoot(root_);
    (void)AtRestProtection::tightenFiles(root_);
}

std::size_t MailCache::removeStaleTemporaries(Date now) const { return AtomicFile::removeStaleTemporaries(root_, now); }

std::optional<std::vector<Mailbox>> MailCache::loadMailboxes(const Uuid& account) const {
    const std::lock_guard guard(lock_);
    return decodeFile<std::vector<Mailbox>>(accountFolder(account) / "mailboxes.json");
}

void MailCache::saveMailboxes(const std::vector<Mailbox>& mailboxes, const Uuid& account) const {
    const std::lock_guard guard(lock_);
    encodeFile(writableCacheFolder(root_, {account.string()}), "mailboxes.json", mailboxes);
}

std::optional<CachedMailbox> MailCache::readMessagesLocked(const Uuid& account, const std::string& mailbox) const {
    return decodeFile<CachedMailbox>(mailboxFile(account, mailbox));
}

std::optional<CachedMailbox> MailCache::loadMessages(const Uuid& account, const std::string& mailbox) const {
    const std::lock_guard guard(lock_);
    return readMessagesLocked(account, mailbox);
}

void MailCache::saveMessages(const CachedMailbox& messages, const Uuid& account, const std::string& mailbox) const {
    const std::lock_guard guard(lock_);
    const std::string name = mailboxFile(account, mailbox).filename().string();
    encodeFile(writableCacheFolder(root_, {account.string()}), name, messages);
}

std::optional<std::string> MailCache::loadBody(const Uuid& account, const std::string& mailbox,
                                               std::uint32_t uidValidity, std::uint32_t uid) const {
    return readWhole(bodyFile(account, mailbox, uidValidity, uid));
}

void MailCache::saveBody(std::string_view bytes, const Uuid& account, const std::string& mailbox,
                         std::uint32_t uidValidity, std::uint32_t uid) const {
    const DirectoryHandle folder = writableCacheFolder(root_, {account.string(), "bodies", escapedName(mailbox)});
    if (!folder) return;
    (void)AtomicFile::writeAt(folder.fd(), bodyFileName(uidValidity, uid), bytes, SecureFileSystem::defaultFileMode());
}

void MailCache::removeAccount(const Uuid& account) const {
    std::error_code ec;
    fs::remove_all(accountFolder(account), ec);
}

// --- Queued forms --------------------------------------------------------------------------------

void MailCache::post(std::function<void()> job) const { asio::post(queue_->strand, std::move(job)); }

namespace {

// Runs the job on the strand and hands back its value; a cancelled caller gets the error thrown.
template <class T, class Job>
asio::awaitable<T> onQueue(Strand strand, Job job) {
    auto waiting = runOn(strand, std::move(job));
    auto result = co_await std::move(waiting);
    if (!result) throw std::system_error(result.error().code, result.error().message);
    co_return std::move(*result);
}

}  // namespace

asio::awaitable<std::optional<std::vector<Mailbox>>> MailCache::loadMailboxesAsync(Uuid account) const {
    return onQueue<std::optional<std::vector<Mailbox>>>(
        queue_->strand, [self = shared_from_this(), account] { return self->loadMailboxes(account); });
}

void MailCache::saveMailboxesAsync(std::vector<Mailbox> mailboxes, Uuid account) const {
    post([self = shared_from_this(), mailboxes = std::move(mailboxes), account] {
        self->saveMailboxes(mailboxes, account);
    });
}

asio::awaitable<std::optional<CachedMailbox>> MailCache::loadMessagesAsync(Uuid account, std::string mailbox) const {
    return onQueue<std::optional<CachedMailbox>>(
        queue_->strand, [self = shared_from_this(), account, mailbox = std::move(mailbox)] {
            return self->loadMessages(account, mailbox);
        });
}

void MailCache::saveMessagesAsync(CachedMailbox messages, Uuid account, std::string mailbox) const {
    post([self = shared_from_this(), messages = std::move(messages), account, mailbox = std::move(mailbox)] {
        self->saveMessages(messages, account, mailbox);
    });
}

asio::awaitable<std::optional<std::string>> MailCache::loadBodyAsync(Uuid account, std::string mailbox,
                                                                     std::uint32_t uidValidity,
                                                                     std::uint32_t uid) const {
    return onQueue<std::optional<std::string>>(
        queue_->strand, [self = shared_from_this(), account, mailbox = std::move(mailbox), uidValidity, uid] {
            return self->loadBody(account, mailbox, uidValidity, uid);
        });
}

void MailCache::saveBodyAsync(std::string bytes, Uuid account, std::string mailbox, std::uint32_t uidValidity,
                              std::uint32_t uid) const {
    post([self = shared_from_this(), bytes = std::move(bytes), account, mailbox = std::move(mailbox), uidValidity,
          uid] { self->saveBody(bytes, account, mailbox, uidValidity, uid); });
}

void MailCache::removeAccountAsync(Uuid account) const {
    post([self = shared_from_this(), account] { self->removeAccount(account); });
}

asio::awaitable<void> MailCache::flush() const {
    auto waiting = onQueue<bool>(queue_->strand, [self = shared_from_this()] { return true; });
    co_await std::move(waiting);
}

// --- Storage -------------------------------------------------------------------------------------

CacheUsage MailCache::usage(const Uuid& account) const {
    CacheUsage usage;
    const fs::path folder = accountFolder(account);
    const std::string bodyPrefix = (folder / "bodies").lexically_normal().string() + "/";
    std::error_code ec;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return usage;
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(ec)) {
        if (ec) break;
        struct stat st {};
        if (::lstat(walk->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A save's temporary file is no cached data, and eviction could never remove it.
        if (AtomicFile::isTemporaryName(walk->path().filename().string())) continue;
        const std::int64_t size = allocatedSize(st);
        if (walk->path().lexically_normal().string().starts_with(bodyPrefix))
            usage.bodies += size;
        else
            usage.index += size;
    }
    return usage;
}

std::vector<CachedBody> MailCache::cachedBodies(const Uuid& account) const {
    // Each file is stated by name within its open folder, over a few threads: a cache holds a
    // hundred thousand of them, and walking each whole path on one thread took half a second.
    struct Listed {
        std::size_t folder;
        std::string name;
        std::uint32_t uidValidity;
        std::uint32_t uid;
    };
    std::vector<DirectoryHandle> folders;
    std::vector<std::string> mailboxes;
    std::vector<Listed> listed;
    const DirectoryHandle root = openCacheRoot(root_);
    const DirectoryHandle top = openBelow(root, {account.string(), "bodies"});
    if (!top) return {};
    for (const std::string& folderName : top.entryNames()) {
        DirectoryHandle folder = openBelow(top, {folderName});
        if (!folder) continue;
        for (std::string& name : folder.entryNames()) {
            if (!name.ends_with(".eml")) continue;
            std::string_view stem(name);
            stem.remove_suffix(4);
            std::vector<std::string_view> pieces;
            for (std::size_t start = 0; start <= stem.size();) {
                const std::size_t dash = std::min(stem.find('-', start), stem.size());
                if (dash > start) pieces.push_back(stem.substr(start, dash - start));
                start = dash + 1;
            }
            if (pieces.size() != 2) continue;
            const auto uidValidity = parseUInt32(pieces[0]);
            const auto uid = parseUInt32(pieces[1]);
            if (!uidValidity || !uid) continue;
            listed.push_back(Listed{folders.size(), std::move(name), *uidValidity, *uid});
        }
        folders.push_back(std::move(folder));
        mailboxes.push_back(unescapedName(folderName));
    }

    std::vector<std::optional<CachedBody>> stated(listed.size());
    inLanes(listed.size(), [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < listed.size(); i += step) {
            const Listed& file = listed[i];
            struct stat st {};
            const bool known = ::fstatat(folders[file.folder].fd(), file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            if (known && !S_ISREG(st.st_mode)) continue;
            stated[i] = CachedBody{account, mailboxes[file.folder], file.uidValidity, file.uid,
                                   known ? allocatedSize(st) : 0,
                                   known ? modificationTime(st) : CachedBody::distantPast()};
        }
    });
    std::vector<CachedBody> bodies;
    bodies.reserve(stated.size());
    for (auto& body : stated)
        if (body) bodies.push_back(std::move(*body));
    return bodies;
}

std::vector<MessageSummary> MailCache::cachedSummaries(const Uuid& account, const std::string& mailbox) const {
    const std::lock_guard guard(lock_);
    std::optional<CachedMailbox> cached = readMessagesLocked(account, mailbox);
    if (!cached) return {};
    return std::move(cached->messages);
}

void MailCache::removeBodies(const std::vector<CachedBody>& bodies) const {
    // Each mailbox folder is opened once and its files removed by name within it.
    const DirectoryHandle root = openCacheRoot(root_);
    std::map<std::pair<Uuid, std::string>, DirectoryHandle> folders;
    std::vector<int> folderOf(bodies.size(), -1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        auto [at, added] = folders.try_emplace({bodies[i].account, bodies[i].mailbox});
        if (added)
            at->second = openBelow(root, {bodies[i].account.string(), "bodies", escapedName(bodies[i].mailbox)});
        folderOf[i] = at->second.fd();
    }
    // An unlink is mostly the kernel freeing the file's blocks (and waiting for the disk to take
    // the discard), which goes on in parallel.
    inLanes(bodies.size(), [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < bodies.size(); i += step) {
            if (folderOf[i] < 0) continue;
            ::unlinkat(folderOf[i], bodyFileName(bodies[i].uidValidity, bodies[i].uid).c_str(), 0);
        }
    });
}

void MailCache::removeAllBodies(const Uuid& account) const {
    std::error_code ec;
    fs::remove_all(accountFolder(account) / "bodies", ec);
}

void MailCache::removeStaleTemporaries(const Uuid& account, Date now) const {
    (void)AtomicFile::removeStaleTemporaries(accountFolder(account), now);
}

}  // namespace corvane
