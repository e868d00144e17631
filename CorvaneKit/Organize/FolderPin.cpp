#include "Organize/FolderPin.h"

#include <utility>

#include "Support/HashCombine.h"

namespace corvane {

FolderPin::FolderPin(Uuid id, Uuid accountID, std::string path, std::string name)
    : id(id), accountID(accountID), path(std::move(path)), name(std::move(name)) {}

FolderPin::FolderPin(Uuid accountID, const Mailbox& mailbox)
    : id(Uuid::random()), accountID(accountID), path(mailbox.path), name(mailbox.displayName()) {}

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
