/*
 * Turns the two enums of a SecureMessageInfo into fixed texts and back, and builds the badge,
 * notice and symbol from them. label, notice and the hash all go through rawValue, so a changed
 * text there shows up in each of them. The two parsing functions repeat the same literals and must
 * be kept in step with it.
 */
#include "Trust/SecureMessageInfo.h"

#include "Support/HashCombine.h"

namespace corvane {

// Anything but smime reads as "OpenPGP", so a new scheme needs its own branch here. The view
// points at a literal and stays valid.
std::string_view SecureMessageInfo::rawValue(Standard standard) {
    return standard == Standard::smime ? "S/MIME" : "OpenPGP";
}

std::string_view SecureMessageInfo::rawValue(Kind kind) { return kind == Kind::signed_ ? "signed" : "encrypted"; }

std::optional<SecureMessageInfo::Standard> SecureMessageInfo::standardFromRawValue(std::string_view text) {
    if (text == "S/MIME") return Standard::smime;
    if (text == "OpenPGP") return Standard::openPGP;
    return std::nullopt;
}

std::optional<SecureMessageInfo::Kind> SecureMessageInfo::kindFromRawValue(std::string_view text) {
    if (text == "signed") return Kind::signed_;
    if (text == "encrypted") return Kind::encrypted;
    return std::nullopt;
}

std::string SecureMessageInfo::label() const {
    const std::string name(rawValue(standard));
    // Both badge texts state the limit as well as the finding, because detection checks no
    // signature and decrypts nothing.
    if (kind == Kind::signed_) return "Signed (" + name + ") \u2014 not verified";
    return "Encrypted (" + name + ") \u2014 can't be read in Corvane";
}

std::string SecureMessageInfo::notice() const {
    const std::string name(rawValue(standard));
    if (kind == Kind::signed_)
        return "This message carries a digital signature, but Corvane can't check " + name +
               " signatures yet. The signature is not a proof of who sent it here; rely on the sender "
               "verification shown above.";
    return "This message is encrypted with " + name +
           ". Corvane can't decrypt it yet. Open it in an app that has your private key, such as Apple Mail "
           "(S/MIME) or an OpenPGP client.";
}

std::string_view SecureMessageInfo::symbolName() const { return kind == Kind::signed_ ? "signature" : "lock.doc"; }

}  // namespace corvane

// Covers the same four fields as the defaulted equality, so equal infos hash alike; a field added
// to the struct can be left out here but must not be hashed if equality ignores it.
std::size_t std::hash<corvane::SecureMessageInfo>::operator()(const corvane::SecureMessageInfo& info) const noexcept {
    using corvane::SecureMessageInfo;
    std::size_t seed = std::hash<std::string_view>{}(SecureMessageInfo::rawValue(info.standard));
    corvane::hashCombine(seed, std::hash<std::string_view>{}(SecureMessageInfo::rawValue(info.kind)));
    corvane::hashCombine(seed, std::hash<bool>{}(info.isInline));
    // The set iterates in sorted order, so the order in which ids were inserted can't change the
    // result.
    for (const std::string& id : info.technicalAttachmentIDs) corvane::hashCombine(seed, std::hash<std::string>{}(id));
    return seed;
}
