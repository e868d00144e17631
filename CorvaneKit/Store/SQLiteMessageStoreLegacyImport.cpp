// The one-time copy of the older JSON mailbox cache into the store. The mail cache still writes
// and reads its "mailbox-*.json" files (the background helper depends on them), so the import
// copies them once, marks the store, and leaves every file in place.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <unordered_set>

#include "Accounts/MailCache.h"
#include "Store/SQLiteMessageStore.h"
#include "Support/Json.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr std::string_view kFilePrefix = "mailbox-";
constexpr std::string_view kFileSuffix = ".json";

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

}  // namespace

std::vector<std::filesystem::path> SQLiteMessageStore::legacyCacheFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(kFilePrefix) && name.ends_with(kFileSuffix) &&
            name.size() >= kFilePrefix.size() + kFileSuffix.size())
            names.push_back(name);
    }
    if (error) return {};
    std::sort(names.begin(), names.end());
    std::vector<std::filesystem::path> files;
    files.reserve(names.size());
    for (const std::string& name : names) files.push_back(folder / name);
    return files;
}

std::string SQLiteMessageStore::legacyMailboxPath(std::string_view fileName, const CachedMailbox& cached) {
    std::string_view escaped = fileName;
    escaped.remove_prefix(std::min(escaped.size(), kFilePrefix.size()));
    escaped.remove_suffix(std::min(escaped.size(), kFileSuffix.size()));
    std::string path = text::percentDecodedOrAsWritten(escaped);

    // The messages' own path wins when they all agree on one that escapes to this name, which
    // also brings back the empty path stored as "_".
    std::set<std::string> paths;
    for (const MessageSummary& message : cached.messages) paths.insert(message.mailbox);
    if (paths.size() == 1 && MailCache::escapedName(*paths.begin()) == escaped) path = *paths.begin();
    return path;
}

std::vector<std::uint32_t> SQLiteMessageStore::storedUIDs(SQLiteDatabase& db, const std::string& mailbox) {
    std::vector<std::uint32_t> uids;
    db.query("SELECT uid FROM messages WHERE mailbox = ?", {mailbox}, [&](SQLiteDatabase::Statement row) {
        uids.push_back(static_cast<std::uint32_t>(SQLiteDatabase::columnInt(row, 0)));
    });
    return uids;
}

LegacyImportReport SQLiteMessageStore::runLegacyImport(SQLiteDatabase& db,
                                                       const std::filesystem::path& folder) {
    const std::vector<std::filesystem::path> files = legacyCacheFiles(folder);

    bool marked = false;
    db.query("SELECT value FROM meta WHERE key = ?", {legacyImportKey}, [&](SQLiteDatabase::Statement row) {
        marked = marked || !SQLiteDatabase::columnIsNull(row, 0);
    });
    LegacyImportReport report;
    if (marked) {
        report.outcome = LegacyImportReport::Outcome::alreadyImported;
        return report;
    }
    if (files.empty()) {
        // No mark: the next open looks again.
        report.outcome = LegacyImportReport::Outcome::nothingToImport;
        return report;
    }

    report.outcome = LegacyImportReport::Outcome::imported;
    std::vector<LegacyEntry> entries;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.filename().string();
        const std::optional<std::string> bytes = readFile(file);
        JsonResult<CachedMailbox> cached =
            bytes ? decodeJson<CachedMailbox>(*bytes, MailCache::fileOptions()) : JsonResult<CachedMailbox>();
        if (!bytes || !cached) {
            report.unreadableFiles.push_back(name);
            continue;
        }
        std::string mailbox = legacyMailboxPath(name, *cached);
        entries.push_back(LegacyEntry{std::move(mailbox), std::move(*cached)});
    }

    db.transaction([&] {
        importLegacyMailboxes(entries, db, report);
        db.run("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)",
               {legacyImportKey, iso8601::format(corvane::currentDate())});
    });
    return report;
}

void SQLiteMessageStore::importLegacyMailboxes(const std::vector<LegacyEntry>& entries, SQLiteDatabase& db,
                                               LegacyImportReport& report) {
    for (const LegacyEntry& entry : entries) {
        const std::optional<StoredMailboxState> state = mailboxState(db, entry.mailbox);
        // Summaries taken under another UIDVALIDITY than the recorded one would be wrong here.
        if (state && state->uidValidity && *state->uidValidity != entry.cached.uidValidity) continue;
        resetMailbox(db, entry.mailbox, entry.cached.uidValidity);

        std::map<std::uint32_t, const MessageSummary*> unique;  // first occurrence of each UID
        for (const MessageSummary& message : entry.cached.messages)
            if (!message.isDeleted()) unique.emplace(message.uid, &message);

        const std::vector<std::uint32_t> before = storedUIDs(db, entry.mailbox);
        const std::unordered_set<std::uint32_t> storedBefore(before.begin(), before.end());
        std::vector<MessageSummary> added;  // ascending UID: the map's order
        for (const auto& [uid, message] : unique)
            if (!storedBefore.contains(uid)) added.push_back(*message);
        upsertMessages(db, added, entry.mailbox);

        const std::vector<std::uint32_t> after = storedUIDs(db, entry.mailbox);
        const std::unordered_set<std::uint32_t> storedAfter(after.begin(), after.end());
        std::int64_t missing = 0;
        for (const auto& [uid, message] : unique)
            if (!storedAfter.contains(uid)) ++missing;
        const std::int64_t withText =
            db.scalarInt(
                  "SELECT COUNT(*) FROM messages m JOIN message_text t ON t.rowid = m.id WHERE m.mailbox = ?",
                  {entry.mailbox})
                .value_or(0);
        if (missing != 0 || withText != static_cast<std::int64_t>(storedAfter.size())) {
            const auto expected = static_cast<std::int64_t>(unique.size());
            throw LegacyImportError{entry.mailbox, expected, expected - missing};
        }
        report.mailboxes += 1;
        report.messages += static_cast<std::int64_t>(added.size());
    }
}

}  // namespace corvane
