#include "Organize/FolderPin.h"

#include <utility>

#include "Organize/FolderResolver.h"
#include "Support/HashCombine.h"

namespace corvane {

FolderPin::FolderPin(Uuid id, Uuid accountID, std::string path, std::string name)
    : id(id), accountID(accountID), path(std::move(path)), name(std::move(name)) {}

FolderPin::FolderPin(Uuid accountID, const Mailbox& mailbox)
    : id(Uuid::random()), accountID(accountID), path(mailbox.path), name(mailbox.displayName()) {}

std::optional<Mailbox> FolderPin::resolve(std::span<const Mailbox> mailboxes) const {
    return FolderResolver::resolve(path, std::string_view(name), mailboxes);
}

std::optional<FolderPin> FolderPin::refreshed(std::span<const Mailbox> mailboxes) const {
    const auto found = resolve(mailboxes);
    if (!found) return std::nullopt;
    std::string displayName = found->displayName();
    if (found->path == path && displayName == name) return std::nullopt;
    return FolderPin(id, accountID, found->path, std::move(displayName));
}

void JsonCodec<FolderPin>::write(const JsonWriter& out, const FolderPin& value) {
    out.object()
        .set("id", value.id)
        .set("accountID", value.accountID)
        .set("path", value.path)
        .set("name", value.name);
}

JsonResult<FolderPin> JsonCodec<FolderPin>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    FolderPin value;
    object.required("id", value.id)
        .required("accountID", value.accountID)
        .required("path", value.path)
        .required("name", value.name);
    return object.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::FolderPin>::operator()(const corvane::FolderPin& value) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(value.id);
    corvane::hashCombine(seed, std::hash<corvane::Uuid>{}(value.accountID));
    corvane::hashCombine(seed, std::hash<std::string>{}(value.path));
    corvane::hashCombine(seed, std::hash<std::string>{}(value.name));
    return seed;
}
