#pragma once
// The support folder and the account file, accounts.json: a pretty-printed JSON array of
// MailAccount records with sorted keys, no version and no wrapper, replaced atomically on every
// save. The app loads it once and saves on every change; the helper loads it on each pass. No
// lock spans processes: a reader always sees a whole file.
//
// An account file that exists but cannot be read as an account list is never saved over: the
// accounts in it would be lost. loadChecked() sets such a file aside (as "corrupt"), after which
// saves go ahead again.
#include <expected>
#include <filesystem>
#include <vector>

#include "Accounts/FileError.h"
#include "Accounts/MailAccount.h"
#include "Accounts/PersistedFile.h"
#include "Support/Date.h"

namespace corvane {

class AccountStore {
public:
    // $XDG_DATA_HOME/Corvane (default ~/.local/share/Corvane), or "Corvane" in the temporary
    // folder when neither can be found. Computed on every call; creates nothing.
    static std::filesystem::path defaultDirectory();

    // A store for <directory>/accounts.json; touches no file.
    explicit AccountStore(const std::filesystem::path& directory);

    const std::filesystem::path& fileURL() const { return fileURL_; }

    // The accounts, all or nothing: a missing, unreadable or undecodable file (one record that
    // does not decode is enough) gives an empty list. Nothing is logged or changed.
    std::vector<MailAccount> load() const;

    // The tolerant load of the same file: an undecodable file is moved aside under a dated
    // "corrupt" name and reported in the outcome.
    PersistedFile::Load<std::vector<MailAccount>> loadChecked(Date now) const;

    // Creates the folder owner-only (narrowing it to 0700 if it existed) and replaces the file
    // atomically. Refuses, leaving everything as it was, while the file at fileURL() exists but
    // cannot be read as an account list.
    std::expected<void, FileError> save(const std::vector<MailAccount>& accounts) const;

    // The coding of the file: pretty, sorted keys, "/" escaped.
    static JsonOptions fileOptions();

private:
    std::filesystem::path fileURL_;
};

}  // namespace corvane
