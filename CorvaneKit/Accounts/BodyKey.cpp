#include "Accounts/BodyKey.h"

#include <charconv>

#include "Support/HashCombine.h"


namespace corvane {

std::string BodyKey::token() const {
    std::string text;
    appendToken(text);
    return text;
}

void BodyKey::appendToken(std::string& out) const {
    out.reserve(out.size() + 48 + mailbox.size());
    account.appendString(out);
    out += '\x1F';
    out += mailbox;
    out += '\x1F';
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, uid).ptr;
    out.append(digits, end);
}

void JsonCodec<BodyKey>::write(const JsonWriter& out, const BodyKey& value) {
    out.object().set("account", value.account).set("mailbox", value.mailbox).set("uid", value.uid);
}

JsonResult<BodyKey> JsonCodec<BodyKey>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    BodyKey key;
    object.required("account", key.account).required("mailbox", key.mailbox).required("uid", key.uid);
    return object.result(std::move(key));
}

}  // namespace corvane

std::size_t std::hash<corvane::BodyKey>::operator()(const corvane::BodyKey& key) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(key.account);
    const auto mix = [&seed](std::size_t value) { corvane::hashCombine(seed, value); };
    mix(std::hash<std::string>{}(key.mailbox));
    mix(std::hash<std::uint32_t>{}(key.uid));
    return seed;
}
