#pragma once
// Names typed for a new or renamed folder: whether the name may be used, the server path it
// becomes, and which folders may be renamed at all.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/Mailbox.h"

namespace corvane::FolderName {

// Why a name is refused, with the sentence shown to the user.
struct Problem {
    enum class Kind { containsDelimiter, empty, reserved, exists };

    Kind kind = Kind::empty;
    std::string delimiter;  // only for containsDelimiter

    static Problem containsDelimiter(std::string delimiter) {
        return {Kind::containsDelimiter, std::move(delimiter)};
    }
    static Problem empty() { return {Kind::empty, {}}; }
    static Problem reserved() { return {Kind::reserved, {}}; }
    static Problem exists() { return {Kind::exists, {}}; }

    std::string message() const;

    friend bool operator==(const Problem&, const Problem&) = default;
};

// Nothing when the name (trimmed of white space and line breaks) may be used under `parent` (a
// server path; nothing at top level); `existing` is the account's mailboxes, without the one
// being renamed.
std::optional<Problem> validate(std::string_view name, const std::optional<std::string>& parent,
                                const std::optional<std::string>& delimiter,
                                const std::vector<Mailbox>& existing);

// The trimmed name in modified UTF-7, after the parent and the delimiter when both are non-empty.
std::string path(std::string_view name, const std::optional<std::string>& parent,
                 const std::optional<std::string>& delimiter);

// The path before the last delimiter; nothing without a delimiter or at top level.
std::optional<std::string> parentPath(const Mailbox& mailbox);

// The path the folder gets when renamed: it stays under the same parent.
std::string renamedPath(const Mailbox& mailbox, std::string_view newName);

// Only selectable folders without a special use.
bool canRename(const Mailbox& mailbox);

}  // namespace corvane::FolderName
