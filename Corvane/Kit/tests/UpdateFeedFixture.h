/*
 * Publishing works from the inside out. The archive is uploaded first, because its feed entry has
 * to carry the URL it is served at, together with its size and a signature over the same bytes.
 * That entry is wrapped in an appcast document, which is uploaded in the same way, and the caller
 * gets the URL of the feed. The private key stays inside the signing object, so the public key
 * that matches a feed comes from the object that signed it.
 */
#pragma once
// What the updater's tests publish on the local HTTPS server: a signing key, feeds and archives.
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <string_view>

#include "Platform/CurlHTTPClient.h"
#include "Support/Base64Strict.h"
#include "Support/tests/RunToEnd.h"
#include "https/TokenEndpointServer.h"

namespace corvane::test {

// A fresh Ed25519 key pair: the raw public key, and signing with the private one.
class SigningKey {
public:
    SigningKey() {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                            &EVP_PKEY_CTX_free);
        EVP_PKEY_keygen_init(context.get());
        // With a null pointer here, OpenSSL allocates the key itself, and key_ then takes
        // ownership of it.
        EVP_PKEY* key = nullptr;
        EVP_PKEY_keygen(context.get(), &key);
        key_.reset(key);
    }
    std::string publicKey() const {
        std::string raw(32, '\0');
        // Goes in as the room in the buffer and comes back as the bytes written; a raw Ed25519
        // public key is 32 bytes.
        std::size_t length = raw.size();
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &length);
        return raw;
    }
    std::string publicKeyBase64() const { return Base64Strict::encode(publicKey()); }
    std::string signBase64(std::string_view bytes) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        // The digest argument stays null because Ed25519 does its own hashing and takes no
        // separate digest.
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get());
        std::string signature(64, '\0');
        std::size_t length = signature.size();
        // Ed25519 signs in one call over the whole message, not in update steps, and its signature
        // is 64 bytes.
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        return Base64Strict::encode(signature);
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, &EVP_PKEY_free};
};

// The arguments go into the XML unescaped, so they must already be valid inside a quoted
// attribute. An empty shortVersion leaves its attribute out altogether.
inline std::string appcastItem(const std::string& version, const std::string& url, const std::string& signature,
                               std::size_t length, const std::string& shortVersion = "") {
    std::string text = "<item><title>Corvane " + version + "</title><enclosure url=\"" + url + "\" length=\"" +
                       std::to_string(length) + "\" type=\"application/octet-stream\" sparkle:version=\"" + version +
                       "\" sparkle:edSignature=\"" + signature + "\"";
    if (!shortVersion.empty()) text += " sparkle:shortVersionString=\"" + shortVersion + "\"";
    return text + "/></item>";
}

inline std::string appcast(const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><title>Corvane</title>" +
           items + "</channel></rss>";
}

// Serves `bytes` on the local HTTPS server at the returned URL.
inline std::string publish(const std::string& name, const std::string& bytes) {
    auto& server = corvane::testing::TokenEndpointServer::shared();
    CurlHTTPClient::Options options;
    options.caFile = server.caFile();
    CurlHTTPClient client(options);
    HTTPRequest request;
    request.url = server.url("/publish/" + name);
    request.body = bytes;
    auto answer = corvane::testing::run(client.send(request));
    // No answer, or a status other than 200, gives an empty string instead of a URL.
    if (!answer || answer->status != 200) return {};
    return server.url("/published/" + name);
}

// A feed offering one signed archive; its URL.
inline std::string publishFeed(const SigningKey& key, const std::string& feedName, const std::string& version,
                               const std::string& archiveName, const std::string& archive,
                               const std::string& shortVersion = "") {
    const std::string archiveURL = publish(archiveName, archive);
    return publish(feedName, appcast(appcastItem(version, archiveURL, key.signBase64(archive), archive.size(), shortVersion)));
}

}  // namespace corvane::test
