#include "Triage/AccountNotificationSettings.h"

#include "Support/HashCombine.h"

namespace corvane {

void JsonCodec<AccountNotificationSettings>::write(const JsonWriter& out,
                                                   const AccountNotificationSettings& value) {
    out.object().set("enabled", value.enabled).set("sound", value.sound).set("quietHours", value.quietHours);
}

JsonResult<AccountNotificationSettings> JsonCodec<AccountNotificationSettings>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    AccountNotificationSettings value;
    object.ifPresent("enabled", value.enabled)
        .ifPresent("sound", value.sound)
        .optional("quietHours", value.quietHours);
    return object.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::AccountNotificationSettings>::operator()(
    const corvane::AccountNotificationSettings& value) const noexcept {
    std::size_t seed = std::hash<bool>{}(value.enabled);
    corvane::hashCombine(seed, std::hash<std::string>{}(value.sound));
    corvane::hashCombine(seed, value.quietHours ? std::hash<corvane::QuietHours>{}(*value.quietHours) : 0x51);
    return seed;
}
