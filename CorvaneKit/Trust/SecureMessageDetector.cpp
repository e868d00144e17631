/*
 * Decides from declared types, file names and armour lines whether a message is signed or
 * encrypted, and the first match wins. detect asks the message's own Content-Type first, then its
 * attachments, and the plain-text body last, so the outer structure outranks anything found
 * inside. It collects the ids that isTechnicalPart picks out, and listedAttachments later uses
 * those ids to shorten the visible list. Types and names are lower-cased before each comparison,
 * as the sets hold lower-case text only.
 */
#include "Trust/SecureMessageDetector.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "MIME/HeaderParameters.h"
#include "MIME/MailAttachment.h"
#include "MIME/ParsedMessage.h"
#include "Support/Text.h"

namespace corvane::SecureMessageDetector {
namespace {

using Set = std::unordered_set<std::string_view>;

// The set holds views of string literals, which live as long as the program; views of temporary
// strings would dangle.
const Set& smimeSignatureTypes() {
    static const Set types{"application/pkcs7-signature", "application/x-pkcs7-signature"};
    return types;
}

const Set& smimeEnvelopeTypes() {
    static const Set types{"application/pkcs7-mime", "application/x-pkcs7-mime"};
    return types;
}

const Set& openPGPPartTypes() {
    static const Set types{"application/pgp-signature", "application/pgp-encrypted", "application/pgp-keys"};
    return types;
}

SecureMessageInfo info(SecureMessageInfo::Standard standard, SecureMessageInfo::Kind kind, bool isInline,
                       const std::set<std::string>& technical) {
    return SecureMessageInfo{standard, kind, isInline, technical};
}

}  // namespace

bool isTechnicalPart(const MailAttachment& attachment) {
    const std::string type = text::lowercased(attachment.mimeType);
    // Wider than what detect takes as proof: a key part or a file named "signature.asc" is
    // technical, yet neither alone makes a message signed.
    if (smimeSignatureTypes().contains(type) || openPGPPartTypes().contains(type)) return true;
    const std::string name = text::lowercased(attachment.filename);
    return name == "smime.p7s" || name == "signature.asc";
}

std::optional<SecureMessageInfo> detect(const ParsedMessage& message) {
    using Standard = SecureMessageInfo::Standard;
    using Kind = SecureMessageInfo::Kind;

    std::string mediaType;
    std::string protocol;
    HeaderParameters parameters;
    if (const auto contentType = message.headers.first("Content-Type")) {
        parameters = HeaderParameters::parse(*contentType);
        mediaType = text::lowercased(parameters.value);
        protocol = text::lowercased(parameters.param("protocol").value_or(""));
    }

    // Gathered before any decision so that each result below carries the same ids. When nothing
    // matches they are dropped with it, and a lone key file stays in the list.
    std::set<std::string> technical;
    for (const MailAttachment& attachment : message.attachments)
        if (isTechnicalPart(attachment)) technical.insert(attachment.id);

    // A missing protocol is taken as OpenPGP. With any other protocol the message falls through to
    // the attachment and body checks.
    if (mediaType == "multipart/encrypted" && (protocol == "application/pgp-encrypted" || protocol.empty()))
        return info(Standard::openPGP, Kind::encrypted, false, technical);

    if (smimeEnvelopeTypes().contains(mediaType)) {
        const std::string smimeType = text::lowercased(parameters.param("smime-type").value_or(""));
        const std::string name = text::lowercased(parameters.param("name").value_or(""));
        // The same media type serves both kinds: "signed-data" or a name ending in ".p7s" means
        // signed, and anything else, a missing smime-type included, counts as encrypted.
        const Kind kind = smimeType == "signed-data" || name.ends_with(".p7s") ? Kind::signed_ : Kind::encrypted;
        return info(Standard::smime, kind, false, technical);
    }

    if (mediaType == "multipart/signed") {
        // Any protocol containing "pgp" selects OpenPGP, such as "application/pgp-signature"; a
        // missing or unknown one falls to S/MIME.
        const Standard standard = protocol.find("pgp") != std::string::npos ? Standard::openPGP : Standard::smime;
        return info(standard, Kind::signed_, false, technical);
    }

    // An encrypted part anywhere wins over a signature part that comes earlier.
    for (const MailAttachment& attachment : message.attachments) {
        const std::string type = text::lowercased(attachment.mimeType);
        const std::string name = text::lowercased(attachment.filename);
        // Type or name is enough, as a part may arrive under a generic type with only its file
        // name to tell. The smime-type is not looked at here.
        if (smimeEnvelopeTypes().contains(type) || name == "smime.p7m")
            return info(Standard::smime, Kind::encrypted, false, technical);
        if (type == "application/pgp-encrypted" || name == "encrypted.asc")
            return info(Standard::openPGP, Kind::encrypted, false, technical);
    }
    for (const MailAttachment& attachment : message.attachments) {
        const std::string type = text::lowercased(attachment.mimeType);
        const std::string name = text::lowercased(attachment.filename);
        if (smimeSignatureTypes().contains(type) || name == "smime.p7s")
            return info(Standard::smime, Kind::signed_, false, technical);
        if (type == "application/pgp-signature") return info(Standard::openPGP, Kind::signed_, false, technical);
    }

    // A view, not a copy, of the message's own text; without a text body it is empty and both
    // searches below fail.
    const std::string_view body = message.textBody ? std::string_view(*message.textBody) : std::string_view();
    if (body.find("-----BEGIN PGP MESSAGE-----") != std::string_view::npos)
        return info(Standard::openPGP, Kind::encrypted, true, technical);
    // Both lines are required, so a text that holds only the opening one is not reported as
    // signed.
    if (body.find("-----BEGIN PGP SIGNED MESSAGE-----") != std::string_view::npos &&
        body.find("-----BEGIN PGP SIGNATURE-----") != std::string_view::npos)
        return info(Standard::openPGP, Kind::signed_, true, technical);
    return std::nullopt;
}

std::vector<MailAttachment> listedAttachments(const ParsedMessage& message,
                                              const std::optional<SecureMessageInfo>& info) {
    std::vector<MailAttachment> listed = message.visibleAttachments();
    if (!info) return listed;
    // Matching goes by id, so the info must come from detect on this same message.
    std::erase_if(listed, [&](const MailAttachment& attachment) {
        return info->technicalAttachmentIDs.contains(attachment.id);
    });
    return listed;
}

}  // namespace corvane::SecureMessageDetector
