#pragma once
// Test helpers for certificate tests: a small DER writer for hand-made certificates, and a way
// to run the openssl command line with an argument vector (no shell).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace corvane::testing_der {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes joinAll(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// One element with a minimal definite length.
inline Bytes tlv(std::uint8_t tag, const Bytes& content) {
    Bytes out{tag};
    const std::size_t size = content.size();
    if (size < 0x80) {
        out.push_back(static_cast<std::uint8_t>(size));
    } else {
        Bytes length;
        for (std::size_t rest = size; rest != 0; rest >>= 8)
            length.insert(length.begin(), static_cast<std::uint8_t>(rest));
        out.push_back(static_cast<std::uint8_t>(0x80 | length.size()));
        out.insert(out.end(), length.begin(), length.end());
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// The same element with the indefinite-length form, which DER forbids.
inline Bytes indefinite(std::uint8_t tag, const Bytes& content) {
    Bytes out{tag, 0x80};
    out.insert(out.end(), content.begin(), content.end());
    out.push_back(0);
    out.push_back(0);
    return out;
}

// The same element with a five-byte length.
inline Bytes fiveByteLength(std::uint8_t tag, const Bytes& content) {
    const std::size_t size = content.size();
    Bytes out{tag,
              0x85,
              0,
              static_cast<std::uint8_t>(size >> 24),
              static_cast<std::uint8_t>(size >> 16),
              static_cast<std::uint8_t>(size >> 8),
              static_cast<std::uint8_t>(size)};
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

inline const Bytes kCommonNameOID{0x55, 0x04, 0x03};
inline const Bytes kOrganizationOID{0x55, 0x04, 0x0A};
inline const Bytes kCountryOID{0x55, 0x04, 0x06};
inline const Bytes kSubjectAltNameOID{0x55, 0x1D, 0x11};
inline const Bytes kBasicConstraintsOID{0x55, 0x1D, 0x13};

constexpr std::uint8_t kUTF8String = 0x0C;
constexpr std::uint8_t kPrintableString = 0x13;
constexpr std::uint8_t kBMPString = 0x1E;

// One relative distinguished name holding one attribute.
inline Bytes rdn(const Bytes& oid, std::uint8_t tag, const Bytes& value) {
    return tlv(0x31, tlv(0x30, join({tlv(0x06, oid), tlv(tag, value)})));
}
inline Bytes cn(std::string_view value, std::uint8_t tag = kUTF8String) {
    return rdn(kCommonNameOID, tag, bytes(value));
}
inline Bytes org(std::string_view value, std::uint8_t tag = kUTF8String) {
    return rdn(kOrganizationOID, tag, bytes(value));
}
inline Bytes name(std::initializer_list<Bytes> rdns) { return tlv(0x30, join(rdns)); }

inline Bytes utcTime(std::string_view text) { return tlv(0x17, bytes(text)); }
inline Bytes generalizedTime(std::string_view text) { return tlv(0x18, bytes(text)); }
inline Bytes validity(const Bytes& notBefore, const Bytes& notAfter) {
    return tlv(0x30, join({notBefore, notAfter}));
}

inline Bytes dnsName(std::string_view value) { return tlv(0x82, bytes(value)); }
inline Bytes ipAddress(const Bytes& address) { return tlv(0x87, address); }
// A whole subjectAltName extension (not critical unless asked).
inline Bytes subjectAltName(const std::vector<Bytes>& names, bool critical = false) {
    Bytes body = tlv(0x06, kSubjectAltNameOID);
    if (critical) body = join({body, tlv(0x01, {0xFF})});
    body = join({body, tlv(0x04, tlv(0x30, joinAll(names)))});
    return tlv(0x30, body);
}
inline Bytes basicConstraints() {
    return tlv(0x30, join({tlv(0x06, kBasicConstraintsOID), tlv(0x01, {0xFF}),
                           tlv(0x04, tlv(0x30, tlv(0x01, {0xFF})))}));
}
// The [3] element around a list of extensions.
inline Bytes extensions(const std::vector<Bytes>& list) { return tlv(0xA3, tlv(0x30, joinAll(list))); }

// The pieces of a certificate, each a whole element, with plausible defaults.
struct CertificateParts {
    std::optional<Bytes> version = tlv(0xA0, tlv(0x02, {0x02}));
    Bytes serial = tlv(0x02, {0x01, 0x23});
    Bytes signatureAlgorithm = tlv(0x30, join({tlv(0x06, {0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x04, 0x03, 0x02})}));
    Bytes issuer = name({cn("Test CA"), org("Corvane Test")});
    Bytes validity = corvane::testing_der::validity(utcTime("250101000000Z"), utcTime("350101000000Z"));
    Bytes subject = name({cn("mail.example.com")});
    Bytes publicKey = tlv(0x30, join({tlv(0x30, tlv(0x06, {0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01})),
                                      tlv(0x03, {0x00, 0x04, 0x01, 0x02})}));
    Bytes tail;  // what follows the key: unique identifiers, the extensions
    // Wrappers of the TBSCertificate and of the whole certificate; tlv unless a test breaks them.
    Bytes (*wrapTBS)(std::uint8_t, const Bytes&) = tlv;
    Bytes (*wrapCertificate)(std::uint8_t, const Bytes&) = tlv;

    Bytes der() const {
        Bytes tbsContent = version ? *version : Bytes{};
        for (const Bytes* part :
             {&serial, &signatureAlgorithm, &issuer, &validity, &subject, &publicKey, &tail})
            tbsContent.insert(tbsContent.end(), part->begin(), part->end());
        return wrapCertificate(
            0x30, join({wrapTBS(0x30, tbsContent), signatureAlgorithm, tlv(0x03, {0x00, 0x30, 0x00})}));
    }
};

}  // namespace corvane::testing_der

namespace corvane::testing_process {

struct Result {
    int status = -1;  // the exit status, -1 when the program could not run or was killed
    std::string output;
};

// Runs a program found on PATH with exactly these arguments; collects its standard output and
// drops its standard error.
inline Result run(const std::vector<std::string>& arguments) {
    Result result;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(pipeFds[0], buffer, sizeof buffer);
        if (count > 0) {
            result.output.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace corvane::testing_process
