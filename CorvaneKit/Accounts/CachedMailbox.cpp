#include "Accounts/CachedMailbox.h"

namespace corvane {

void JsonCodec<CachedMailbox>::write(const JsonWriter& out, const CachedMailbox& value) {
    out.object().set("messages", value.messages).set("uidValidity", value.uidValidity).set("updated", value.updated);
}

JsonResult<CachedMailbox> JsonCodec<CachedMailbox>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    CachedMailbox mailbox;
    object.required("uidValidity", mailbox.uidValidity)
        .required("messages", mailbox.messages)
        .required("updated", mailbox.updated);
    return object.result(std::move(mailbox));
}

}  // namespace corvane
