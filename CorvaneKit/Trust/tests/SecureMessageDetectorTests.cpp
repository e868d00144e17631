/*
 * Checks how a parsed message is recognised as signed or encrypted with OpenPGP or S/MIME, and
 * which attachments remain listed for the user. The first three tests parse complete mails, so
 * they also depend on the MIME parser. The table test builds ParsedMessage values by hand to reach
 * single decisions: the top content type, the attached parts, then armour in the text body. detect
 * returns nullopt for ordinary mail, and its result is passed on to listedAttachments, which
 * leaves out the technical parts. The last test covers the texts, raw values, equality and hash of
 * the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MIME/MailAttachment.h"
#include "MIME/ParsedMessage.h"
#include "Trust/SecureMessageDetector.h"

namespace corvane {
namespace {

using Standard = SecureMessageInfo::Standard;
using Kind = SecureMessageInfo::Kind;

// The raw string literals below end their lines with a bare line feed, but mail uses CR LF. Pass
// only text without carriage returns, since an existing CR LF would come out with two CRs.
std::string crlf(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Returns file names instead of attachments so that a test can compare against a plain list. With
// nullopt as info nothing is filtered out.
std::vector<std::string> listedNames(const ParsedMessage& message, const std::optional<SecureMessageInfo>& info) {
    std::vector<std::string> names;
    for (const auto& attachment : SecureMessageDetector::listedAttachments(message, info))
        names.push_back(attachment.filename);
    return names;
}

TEST(SecureMessageDetector, OpenPGPSignedMailFromAMailingListClient) {
    // The key sits in the inner multipart and the signature in the outer one, so this also shows
    // that technical parts are found at both levels.
    const ParsedMessage message(crlf(R"(From: Ada <ada@example.org>
To: team@example.org
Subject: Release 2.1 checksums
MIME-Version: 1.0
Content-Type: multipart/signed; micalg=pgp-sha256;
 protocol="application/pgp-signature"; boundary="sig-boundary"

This is an OpenPGP/MIME signed message (RFC 4880 and 3156)
--sig-boundary
Content-Type: multipart/mixed; boundary="inner"

--inner
Content-Type: text/plain; charset=UTF-8

The checksums are attached.
--inner
Content-Type: text/plain; name="SHA256SUMS"
Content-Disposition: attachment; filename="SHA256SUMS"

e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855  release.tar.gz
--inner
Content-Type: application/pgp-keys; name="OpenPGP_0xA1B2C3D4.asc"
Content-Disposition: attachment; filename="OpenPGP_0xA1B2C3D4.asc"

-----BEGIN PGP PUBLIC KEY BLOCK-----
xjMEZ...
-----END PGP PUBLIC KEY BLOCK-----
--inner--

--sig-boundary
Content-Type: application/pgp-signature; name="OpenPGP_signature.asc"
Content-Description: OpenPGP digital signature
Content-Disposition: attachment; filename="OpenPGP_signature.asc"

-----BEGIN PGP SIGNATURE-----
wnsEABYIACMWIQ...
-----END PGP SIGNATURE-----

--sig-boundary--
)"));
    const auto info = SecureMessageDetector::detect(message);
    // A failed ASSERT leaves the test at once, which keeps the dereferences below from touching an
    // empty optional.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->standard, Standard::openPGP);
    EXPECT_EQ(info->kind, Kind::signed_);
    // The MIME structure gave the answer here. isInline is true only for results found through
    // armour in the text body.
    EXPECT_FALSE(info->isInline);
    EXPECT_EQ(info->technicalAttachmentIDs.size(), 2u);  // the key and the signature
    EXPECT_EQ(listedNames(message, info), std::vector<std::string>{"SHA256SUMS"});
    // The same message without a detection result lists all three attachments, so the filtering
    // depends on info and not on the parser.
    EXPECT_EQ(listedNames(message, std::nullopt).size(), 3u);
    EXPECT_EQ(info->label(), "Signed (OpenPGP) \u2014 not verified");
    EXPECT_EQ(info->symbolName(), "signature");
}

TEST(SecureMessageDetector, SMIMESignedMailWithAnAttachmentKeepsTheAttachmentListed) {
    // The boundary value itself begins with four hyphens, so its delimiter lines have six. Keep
    // the counts in step when editing this mail, or the parts will no longer be found.
    const ParsedMessage message(crlf(R"(From: Billing <billing@example.com>
Subject: Invoice 2024-118
MIME-Version: 1.0
Content-Type: multipart/signed; protocol="application/pkcs7-signature"; micalg=sha-256;
 boundary="----smime"

This is an S/MIME signed message

------smime
Content-Type: multipart/mixed; boundary="mixed"

--mixed
Content-Type: text/plain

Your invoice is attached.
--mixed
Content-Type: application/pdf; name="invoice.pdf"
Content-Disposition: attachment; filename="invoice.pdf"
Content-Transfer-Encoding: base64

JVBERi0xLjQK
--mixed--

------smime
Content-Type: application/pkcs7-signature; name="smime.p7s"
Content-Transfer-Encoding: base64
Content-Disposition: attachment; filename="smime.p7s"

MIAGCSqGSIb3DQEHAqCAMIACAQExDzANBglghkgBZQMEAgEFADCABgkqhkiG9w0BBwEAAA==

------smime--
)"));
    const auto info = SecureMessageDetector::detect(message);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->standard, Standard::smime);
    EXPECT_EQ(info->kind, Kind::signed_);
    // Only the signature is hidden. The invoice is what the user came for and must stay in the
    // list.
    EXPECT_EQ(listedNames(message, info), std::vector<std::string>{"invoice.pdf"});
}

TEST(SecureMessageDetector, EncryptedMailOfBothSchemes) {
    // The type and the protocol are written in mixed case on purpose, because MIME compares both
    // without regard to case.
    const ParsedMessage pgp(crlf(R"(From: a@example.org
Subject: ...
MIME-Version: 1.0
Content-Type: Multipart/Encrypted; Protocol="Application/PGP-Encrypted"; boundary="enc"

--enc
Content-Type: application/pgp-encrypted
Content-Description: PGP/MIME version identification

Version: 1

--enc
Content-Type: application/octet-stream; name="encrypted.asc"
Content-Disposition: inline; filename="encrypted.asc"

-----BEGIN PGP MESSAGE-----
hF4DAAAAAAAAAAASAQdA...
-----END PGP MESSAGE-----

--enc--
)"));
    const auto pgpInfo = SecureMessageDetector::detect(pgp);
    ASSERT_TRUE(pgpInfo);
    EXPECT_EQ(pgpInfo->standard, Standard::openPGP);
    EXPECT_EQ(pgpInfo->kind, Kind::encrypted);
    EXPECT_FALSE(pgpInfo->isInline);
    EXPECT_EQ(pgpInfo->technicalAttachmentIDs.size(), 1u);  // the version part; the message stays listed

    // S/MIME encryption has no multipart wrapper: the whole body is a single pkcs7-mime part, and
    // its smime-type parameter tells enveloped data from signed data.
    const ParsedMessage smime(crlf(R"(From: b@example.com
Subject: Contract
MIME-Version: 1.0
Content-Type: application/pkcs7-mime; smime-type=enveloped-data; name="smime.p7m"
Content-Disposition: attachment; filename="smime.p7m"
Content-Transfer-Encoding: base64

MIAGCSqGSIb3DQEHA6CAMIACAQAxggFYMIIBVAIBADA8MDcxCzAJBgNVBAYTAkRFMQ==
)"));
    const auto smimeInfo = SecureMessageDetector::detect(smime);
    ASSERT_TRUE(smimeInfo);
    EXPECT_EQ(smimeInfo->standard, Standard::smime);
    EXPECT_EQ(smimeInfo->kind, Kind::encrypted);
    EXPECT_EQ(smimeInfo->label(), "Encrypted (S/MIME) \u2014 can't be read in Corvane");
    EXPECT_EQ(smimeInfo->symbolName(), "lock.doc");
    EXPECT_EQ(smimeInfo->notice(),
              "This message is encrypted with S/MIME. Corvane can't decrypt it yet. Open it in an app that has "
              "your private key, such as Apple Mail (S/MIME) or an OpenPGP client.");
}

struct Part {
    std::string mimeType;
    std::string filename;
};

// Builds just the fields the detector is tested on, without running the parser. A contentType of
// nullopt leaves the header out, which is a different case from an empty value.
ParsedMessage message(std::optional<std::string> contentType, std::vector<Part> parts,
                      std::optional<std::string> textBody = std::nullopt) {
    ParsedMessage m;
    if (contentType) m.headers.fields.push_back({"Content-Type", *contentType});
    int n = 1;
    for (const auto& part : parts) {
        MailAttachment attachment;
        // IDs count from 1 in the order of the parts: the first is "1.1", the second "1.2". The
        // check on technical IDs further down relies on this.
        attachment.id = "1." + std::to_string(n++);
        attachment.mimeType = part.mimeType;
        attachment.filename = part.filename;
        m.attachments.push_back(attachment);
    }
    m.textBody = std::move(textBody);
    return m;
}

TEST(SecureMessageDetector, DecisionOrderOverContentTypesPartsAndArmour) {
    struct Case {
        const char* name;
        ParsedMessage message;
        // nullopt means the detector must find nothing.
        std::optional<std::pair<Standard, Kind>> expected;
        bool isInline = false;
    };
    // Holds both the opening line and the signature line. Signed armour counts only when both are
    // present, as the row with the opening line alone shows.
    const std::string signedArmour =
        "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\nhi\n-----BEGIN PGP SIGNATURE-----\nx\n";
    // Several rows fix which sign wins. An encrypted part beats a signature part listed before it,
    // and an encrypted block beats signed armour in the same text. For multipart/encrypted with an
    // S/MIME protocol the header is not enough, and the matching part must be there too. Without
    // an smime-type, the file name decides: .p7s means signed, .p7m encrypted. A multipart/signed
    // without a protocol is taken as S/MIME.
    const std::vector<Case> cases = {
        {"encrypted without parameters", message("multipart/encrypted", {}), {{Standard::openPGP, Kind::encrypted}}},
        {"encrypted for S/MIME with its part", message("multipart/encrypted; protocol=application/pkcs7-mime",
                                                       {{"application/pkcs7-mime", "x.p7m"}}),
         {{Standard::smime, Kind::encrypted}}},
        {"encrypted for S/MIME without parts", message("multipart/encrypted; protocol=application/pkcs7-mime", {}),
         std::nullopt},
        {"signed-data", message("application/pkcs7-mime; smime-type=signed-data; name=smime.p7m", {}),
         {{Standard::smime, Kind::signed_}}},
        {"x-pkcs7 with only a name", message("application/x-pkcs7-mime; name=smime.p7m", {}),
         {{Standard::smime, Kind::encrypted}}},
        {"p7s name in capitals", message("application/pkcs7-mime; name=SMIME.P7S", {}),
         {{Standard::smime, Kind::signed_}}},
        {"signed, pgp", message("multipart/signed; protocol=\"application/pgp-signature\"", {}),
         {{Standard::openPGP, Kind::signed_}}},
        {"signed, pkcs7", message("multipart/signed; protocol=\"application/pkcs7-signature\"", {}),
         {{Standard::smime, Kind::signed_}}},
        {"signed, no protocol", message("multipart/signed", {}), {{Standard::smime, Kind::signed_}}},
        {"no content type, smime.p7s", message(std::nullopt, {{"application/octet-stream", "smime.p7s"}}),
         {{Standard::smime, Kind::signed_}}},
        {"signature.asc alone decides nothing", message("multipart/mixed", {{"application/octet-stream", "signature.asc"}}),
         std::nullopt},
        {"keys alone decide nothing", message("multipart/mixed", {{"application/pgp-keys", "key.asc"}}), std::nullopt},
        {"encrypted part after a signature part",
         message("multipart/mixed", {{"application/pgp-signature", "a"}, {"application/pkcs7-mime", "b"}}),
         {{Standard::smime, Kind::encrypted}}},
        {"encrypted.asc", message("multipart/mixed", {{"application/octet-stream", "Encrypted.asc"}}),
         {{Standard::openPGP, Kind::encrypted}}},
        {"signed armour without signature", message("text/plain", {}, "-----BEGIN PGP SIGNED MESSAGE-----\nhi"),
         std::nullopt},
        {"signed armour", message("text/plain", {}, signedArmour), {{Standard::openPGP, Kind::signed_}}, true},
        {"both armours", message("text/plain", {}, signedArmour + "-----BEGIN PGP MESSAGE-----"),
         {{Standard::openPGP, Kind::encrypted}}, true},
        {"armour in lower case", message("text/plain", {}, "-----begin pgp message-----"), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto info = SecureMessageDetector::detect(c.message);
        // Presence is compared first, so a row that expects nothing skips the field checks and
        // both optionals are known to hold a value after the continue.
        ASSERT_EQ(info.has_value(), c.expected.has_value()) << c.name;
        if (!info) continue;
        EXPECT_EQ(info->standard, c.expected->first) << c.name;
        EXPECT_EQ(info->kind, c.expected->second) << c.name;
        EXPECT_EQ(info->isInline, c.isInline) << c.name;
    }

    // Armour only in the HTML body is not looked at.
    ParsedMessage html = message("text/html", {});
    html.htmlBody = "<pre>-----BEGIN PGP MESSAGE-----</pre>";
    // The armour line is the same one that counts in a plain text body, so only its place in the
    // HTML makes the difference.
    EXPECT_EQ(SecureMessageDetector::detect(html), std::nullopt);

    // Technical parts are the same whatever decides.
    const auto keys = SecureMessageDetector::detect(
        message("multipart/signed", {{"text/plain", "a.txt"}, {"application/PGP-Keys", "k"}, {"image/png", "b.png"}}));
    ASSERT_TRUE(keys);
    // Only the second part, the key, is technical, and its mixed-case type still matches. The text
    // file and the image are ordinary attachments even inside a signed message.
    EXPECT_EQ(keys->technicalAttachmentIDs, (std::set<std::string>{"1.2"}));
}

TEST(SecureMessageInfo, TextsRawValuesAndEquality) {
    // Aggregate initialisation follows the order of the fields: standard, kind, isInline, then the
    // technical IDs. A new field placed between them would shift these values.
    const SecureMessageInfo pgpSigned{Standard::openPGP, Kind::signed_, true, {}};
    EXPECT_EQ(pgpSigned.notice(),
              "This message carries a digital signature, but Corvane can't check OpenPGP signatures yet. The "
              "signature is not a proof of who sent it here; rely on the sender verification shown above.");
    EXPECT_EQ(SecureMessageInfo::standardFromRawValue("S/MIME"), Standard::smime);
    // Raw values match exactly, including case, unlike the MIME types above. A stored value in
    // other letter case gives nullopt instead of a guess.
    EXPECT_EQ(SecureMessageInfo::standardFromRawValue("s/mime"), std::nullopt);
    EXPECT_EQ(SecureMessageInfo::kindFromRawValue("encrypted"), Kind::encrypted);
    EXPECT_EQ(SecureMessageInfo::kindFromRawValue("Signed"), std::nullopt);
    SecureMessageInfo other = pgpSigned;
    // Equal values must have equal hashes, or unordered containers would lose entries.
    EXPECT_EQ(std::hash<SecureMessageInfo>{}(other), std::hash<SecureMessageInfo>{}(pgpSigned));
    other.technicalAttachmentIDs.insert("2");
    // The attachment IDs are part of equality. The hashes are not compared here, because different
    // values may share one.
    EXPECT_NE(other, pgpSigned);
}

}  // namespace
}  // namespace corvane
