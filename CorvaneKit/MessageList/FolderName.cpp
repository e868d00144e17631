/*
 * Checks typed folder names and turns them into server paths. Paths stay in modified UTF-7
 * throughout, while typed names are plain text that is encoded once, when the path is built.
 * Renaming takes the parent from the old path and builds the new one exactly as creation does.
 */
#include "MessageList/FolderName.h"

#include "Accounts/ModifiedUTF7.h"
#include "Support/Text.h"

namespace corvane::FolderName {

namespace {

bool usable(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

std::string Problem::message() const {
    switch (kind) {
        case Kind::containsDelimiter:
            return "Folder names can\u2019t contain \u201C" + delimiter + "\u201D.";
        case Kind::empty:
            return "Enter a folder name.";
        case Kind::reserved:
            return "That name is reserved.";
        case Kind::exists:
            return "A folder with that name already exists.";
    }
    return {};
}

// The checks run in a fixed order and the first failure is reported, so a blank name is called
// empty before anything else is looked at.
std::optional<Problem> validate(std::string_view name, const std::optional<std::string>& parent,
                                const std::optional<std::string>& delimiter,
                                const std::vector<Mailbox>& existing) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(name);
    if (trimmed.empty()) return Problem::empty();
    if (usable(delimiter) && trimmed.find(*delimiter) != std::string_view::npos)
        return Problem::containsDelimiter(*delimiter);
    // IMAP treats INBOX as the same mailbox in any letter case, hence the folded comparison.
    if (!parent && text::caseFolded(trimmed) == "inbox") return Problem::reserved();

    const std::string newPath = path(trimmed, parent, delimiter);
    // The parent is decoded so that both sides are compared as readable text. With parent "Work",
    // delimiter "/" and name "plans", an existing "Work/Plans" is a clash although the paths
    // differ.
    std::string compared = usable(parent) && usable(delimiter)
                               ? ModifiedUTF7::decode(*parent) + *delimiter + std::string(trimmed)
                               : std::string(trimmed);
    compared = text::caseFolded(compared);
    for (const Mailbox& mailbox : existing)
        if (mailbox.path == newPath || text::caseFolded(ModifiedUTF7::decode(mailbox.path)) == compared)
            return Problem::exists();
    return std::nullopt;
}

std::string path(std::string_view name, const std::optional<std::string>& parent,
                 const std::optional<std::string>& delimiter) {
    std::string encoded = ModifiedUTF7::encode(text::trimWhitespaceAndNewlines(name));
    // Only the new name is encoded, since the parent is a server path already: encoding "R&-D"
    // again would alter its "&".
    if (usable(parent) && usable(delimiter)) return *parent + *delimiter + encoded;
    return encoded;
}

std::optional<std::string> parentPath(const Mailbox& mailbox) {
    if (!usable(mailbox.delimiter)) return std::nullopt;
    const std::size_t last = mailbox.path.rfind(*mailbox.delimiter);
    if (last == std::string::npos) return std::nullopt;
    return mailbox.path.substr(0, last);
}

std::string renamedPath(const Mailbox& mailbox, std::string_view newName) {
    return path(newName, parentPath(mailbox), mailbox.delimiter);
}

bool canRename(const Mailbox& mailbox) { return !mailbox.specialUse && mailbox.isSelectable(); }

}  // namespace corvane::FolderName
