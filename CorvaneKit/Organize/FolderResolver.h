#pragma once
// Finds the account mailbox that a stored folder path names (a rule's destination, a saved
// folder pin), also after the server renamed its separator or moved the folder: the exact path
// first, then a selectable mailbox of the same name, preferring one at the same depth.
#include <optional>
#include <span>
#include <string_view>

#include "Accounts/Mailbox.h"

namespace corvane::FolderResolver {

// `folder` as stored (modified UTF-7); `name` the saved display name, absent for rule
// destinations; `mailboxes` in listing order.
std::optional<Mailbox> resolve(std::string_view folder, std::optional<std::string_view> name,
                               std::span<const Mailbox> mailboxes);

}  // namespace corvane::FolderResolver
