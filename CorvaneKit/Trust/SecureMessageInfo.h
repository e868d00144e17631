#pragma once
// What the reader knows about a signed or encrypted message: the scheme, signed or encrypted,
// whether armour lines in the plain text told it, and which attachments are only the technical
// parts of the signature or encryption. Worked out again on every render, never stored.
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace corvane {

struct SecureMessageInfo {
    enum class Standard { smime, openPGP };
    // `signed_` stands for the case "signed", a reserved word here.
    enum class Kind { signed_, encrypted };

    Standard standard = Standard::smime;
    Kind kind = Kind::signed_;
    // Recognised by armour lines in the plain-text body rather than by the MIME structure.
    bool isInline = false;
    std::set<std::string> technicalAttachmentIDs;

    // "S/MIME" and "OpenPGP": also the scheme's display name.
    static std::string_view rawValue(Standard standard);
    // "signed" and "encrypted".
    static std::string_view rawValue(Kind kind);
    // Exactly those texts, letter case included; nothing for any other.
    static std::optional<Standard> standardFromRawValue(std::string_view text);
    static std::optional<Kind> kindFromRawValue(std::string_view text);

    // The badge text, such as "Signed (OpenPGP) — not verified".
    std::string label() const;
    // The paragraph that explains the badge.
    std::string notice() const;
    // "signature" for signed mail, "lock.doc" for encrypted mail.
    std::string_view symbolName() const;

    friend bool operator==(const SecureMessageInfo&, const SecureMessageInfo&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SecureMessageInfo> {
    std::size_t operator()(const corvane::SecureMessageInfo& info) const noexcept;
};
