// The certificate reader against the openssl command line, on certificates made here with it
// (RSA, EC and Ed25519 keys, DNS and IP names, Unicode subjects, version 1, UTCTime and
// GeneralizedTime at their edges) and on a sample of the system's authorities.
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Protocols/DERReader.h"
#include "Protocols/TLSFingerprint.h"
#include "Protocols/X509Summary.h"
#include "Protocols/tests/CertificateTestSupport.h"
#include "Support/Text.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing_der::Bytes;
using testing_process::run;

// What openssl says about one certificate.
struct OpenSSLView {
    // Each attribute maps to a list because a name may hold the same attribute more than once, as
    // the "unicode" certificate does with two common names. The keys are the long names that
    // openssl prints in its multiline form, such as "organizationName".
    std::map<std::string, std::vector<std::string>> subject,
        issuer;                           // long attribute name -> values in order
    std::string notBefore, notAfter;      // "YYYY-MM-DD HH:MM:SSZ"
    std::string fingerprint;              // display form
    // Entries keep the order of the certificate and openssl's own prefixes, so the comparison can
    // sort DNS names from addresses and pass over other kinds.
    std::vector<std::string> sanEntries;  // "DNS:x", "IP Address:y", ...
};

// std::getline drops the line feed and gives no extra empty line after a final one, so "a\nb\n"
// becomes two entries.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// One openssl call prints all the fields, and the loop below reads them line by line. Indented
// lines mean nothing by themselves: `name` and `san` remember which heading came last. Returns
// nullopt when openssl exits with a non-zero status. A certificate without alternative names
// leaves `sanEntries` empty.
std::optional<OpenSSLView> describe(const fs::path& pem) {
    const auto result = run({"openssl", "x509", "-in", pem.string(), "-noout", "-subject", "-issuer",
                             "-dates", "-fingerprint", "-sha256", "-ext", "subjectAltName", "-nameopt",
                             "multiline,utf8,-esc_msb", "-dateopt", "iso_8601"});
    if (result.status != 0) return std::nullopt;
    OpenSSLView view;
    // Points at the map in `view` that the indented attribute lines now belong to, and is null
    // until a "subject=" or "issuer=" heading has been seen.
    std::map<std::string, std::vector<std::string>>* name = nullptr;
    bool san = false;
    for (const std::string& line : lines(result.output)) {
        if (line == "subject=") {
            name = &view.subject;
        } else if (line == "issuer=") {
            name = &view.issuer;
        } else if (line.starts_with("notBefore=")) {
            // Here and below, the number given to substr is the length of the prefix just matched:
            // 10 for "notBefore=", 9 for "notAfter=" and 19 for "sha256 Fingerprint=".
            view.notBefore = line.substr(10);
        } else if (line.starts_with("notAfter=")) {
            view.notAfter = line.substr(9);
        } else if (line.starts_with("sha256 Fingerprint=")) {
            view.fingerprint = line.substr(19);
        } else if (line.starts_with("X509v3 Subject Alternative Name:")) {
            // The names follow on the next, indented line. Clearing `name` keeps any later
            // indented line from being stored as an issuer attribute.
            san = true;
            name = nullptr;
        } else if (san && line.starts_with("    ")) {
            std::string rest = line.substr(4);
            // Splits at ", ". For "DNS:a, IP Address:b" (19 characters) the first entry ends at 5
            // and the next starts at 7. The last one ends at 19, which puts `start` at 21 and ends
            // the loop.
            for (std::size_t start = 0; start <= rest.size();) {
                std::size_t end = rest.find(", ", start);
                if (end == std::string::npos) end = rest.size();
                view.sanEntries.push_back(rest.substr(start, end - start));
                start = end + 2;
            }
            // openssl prints all the names on a single line, so the flag is used up after one.
            san = false;
        } else if (name && line.starts_with("    ")) {
            // The first " = " is the separator, so a value that itself contains " = " stays whole.
            // openssl pads the attribute names into a column, hence the trimming of the key; the
            // value starts three characters after the match.
            const std::size_t equals = line.find(" = ");
            if (equals == std::string::npos) continue;
            std::string key(text::trimSpacesAndTabs(line.substr(0, equals)));
            (*name)[key].push_back(line.substr(equals + 3));
        }
    }
    return view;
}

// The certificate's own DER bytes, through OpenSSL's PEM reader (it keeps the encoding it read).
std::optional<Bytes> derOf(const fs::path& pem) {
    // Each step releases what it no longer needs before the next check can return: the file closes
    // before the result of the read is looked at, and the X509 is freed before the length is.
    FILE* file = std::fopen(pem.c_str(), "r");
    if (!file) return std::nullopt;
    X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (!certificate) return std::nullopt;
    // The pointer must start as null: i2d_X509 then allocates the buffer itself and leaves `der`
    // at its beginning. Given a non-null pointer it would write there and move the pointer past
    // the output.
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate, &der);
    X509_free(certificate);
    if (length <= 0) return std::nullopt;
    // The bytes are copied out first, because the buffer belongs to OpenSSL's allocator and has to
    // go back through OPENSSL_free.
    Bytes bytes(der, der + length);
    OPENSSL_free(der);
    return bytes;
}

// The issuer and subject encodings compared by OpenSSL's own parser.
bool sameNameBytes(const Bytes& der) {
    // d2i_X509 advances the pointer it is given, so it gets a separate cursor.
    const unsigned char* cursor = der.data();
    X509* certificate = d2i_X509(nullptr, &cursor, static_cast<long>(der.size()));
    if (!certificate) return false;
    const unsigned char *issuer = nullptr, *subject = nullptr;
    size_t issuerLength = 0, subjectLength = 0;
    // The get0 calls lend pointers into the certificate's own memory. The comparison therefore has
    // to finish before X509_free.
    X509_NAME_get0_der(X509_get_issuer_name(certificate), &issuer, &issuerLength);
    X509_NAME_get0_der(X509_get_subject_name(certificate), &subject, &subjectLength);
    // The lengths are compared first, and && stops there when they differ; otherwise std::equal
    // could read past the end of a shorter subject.
    const bool same = issuerLength == subjectLength && std::equal(issuer, issuer + issuerLength, subject);
    X509_free(certificate);
    return same;
}

// openssl's "2049-12-31 23:59:59Z" as our ISO text.
std::optional<std::string> expectedDate(const std::string& text) {
    // The date takes positions 0 to 9, a space is at 10, the time is at 11 to 18 and the Z at 19,
    // which makes 20 characters. Shorter text gives nullopt, which equals only a summary date that
    // is absent too.
    if (text.size() < 20) return std::nullopt;
    return text.substr(0, 10) + "T" + text.substr(11, 8) + "Z";
}

// Takes the last value because the reader keeps the later of repeated attributes. An attribute
// that openssl didn't list gives nullopt, matching a summary field that is absent rather than
// empty.
std::optional<std::string> lastValue(const std::map<std::string, std::vector<std::string>>& name,
                                     const char* key) {
    const auto found = name.find(key);
    if (found == name.end() || found->second.empty()) return std::nullopt;
    return std::string(text::trimSpacesAndTabs(found->second.back()));
}

// Checks our summary of `pem` against openssl's view; returns the summary for further checks.
std::optional<X509Summary> compareWithOpenSSL(const fs::path& pem) {
    // Adds the file name to every failure reported from this function, which matters when the
    // caller loops over many certificates.
    SCOPED_TRACE(pem.filename().string());
    const auto view = describe(pem);
    const auto der = derOf(pem);
    // EXPECT with an explicit return, here and for the summary, because the ASSERT macros return
    // without a value and so can't be used in a function that returns one.
    EXPECT_TRUE(view && der) << "openssl could not read " << pem;
    if (!view || !der) return std::nullopt;

    const auto summary = X509Summary::fromDER(*der);
    EXPECT_TRUE(summary);
    if (!summary) return std::nullopt;

    EXPECT_EQ(summary->subjectCommonName, lastValue(view->subject, "commonName"));
    EXPECT_EQ(summary->subjectOrganization, lastValue(view->subject, "organizationName"));
    EXPECT_EQ(summary->issuerCommonName, lastValue(view->issuer, "commonName"));
    EXPECT_EQ(summary->issuerOrganization, lastValue(view->issuer, "organizationName"));

    // Keeps an absent date as nullopt, so that a date only one side could read shows up as a
    // mismatch.
    const auto iso = [](const std::optional<Date>& date) -> std::optional<std::string> {
        if (!date) return std::nullopt;
        return iso8601::format(*date);
    };
    EXPECT_EQ(iso(summary->notBefore), expectedDate(view->notBefore)) << view->notBefore;
    EXPECT_EQ(iso(summary->notAfter), expectedDate(view->notAfter)) << view->notAfter;

    // The hash covers the complete DER encoding, so this also shows that `derOf` returned the same
    // bytes openssl saw.
    EXPECT_EQ(TLSFingerprint::formatted(TLSFingerprint::sha256Hex(*der)), view->fingerprint);

    // Both sides are compared in lower case: the summary lowercases DNS names, and openssl prints
    // IPv6 groups in upper-case hex. Entries of other kinds, such as the email address in the
    // "rsa" certificate, are in neither list.
    std::vector<std::string> dnsNames, ipAddresses;
    for (const std::string& entry : view->sanEntries) {
        if (entry.starts_with("DNS:")) dnsNames.push_back(text::asciiLowercased(entry.substr(4)));
        if (entry.starts_with("IP Address:")) ipAddresses.push_back(text::asciiLowercased(entry.substr(11)));
    }
    EXPECT_EQ(summary->dnsNames, dnsNames);
    EXPECT_EQ(summary->ipAddresses, ipAddresses);
    // Self-issued is a matter of name bytes alone, so the expected value comes from the encoded
    // names and not from the text openssl printed.
    EXPECT_EQ(summary->isSelfIssued, sameNameBytes(*der));
    return summary;
}

bool haveOpenSSL() { return run({"openssl", "version"}).status == 0; }

// Gives each test its own temporary directory and the helpers that fill it with certificates. A
// helper takes a stem and derives the file names from it: "leaf" stands for leaf.key, leaf.csr and
// leaf.pem. The CA pair under the stem "ca" must exist before `signWithDates` is called.
class X509SummaryAgainstOpenSSL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveOpenSSL()) GTEST_SKIP() << "the openssl command is not installed";
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and `pattern` then
        // holds the real directory name.
        std::string pattern = ::testing::TempDir() + "x509-openssl-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Runs even when SetUp skipped the test. `dir_` is still empty then, and there is nothing to
    // remove. The error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }

    std::string path(const std::string& file) const { return (dir_ / file).string(); }

    // A failed ASSERT leaves only this helper, not the test that called it. The test goes on, and
    // a certificate that was not made is reported when it is compared.
    void openssl(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "openssl");
        const auto result = run(arguments);
        // Index 1 is the subcommand, such as "req", now that the program name has been put in
        // front.
        ASSERT_EQ(result.status, 0) << "openssl " << arguments[1] << " failed";
    }

    // A self-signed certificate with a new key of `keyArguments`.
    void selfSigned(const std::string& stem, const std::vector<std::string>& keyArguments,
                    const std::string& subject, const std::vector<std::string>& extra) const {
        // -nodes leaves the key unencrypted so that no passphrase is asked for, and -utf8 makes
        // openssl read the subject as UTF-8, which the Unicode names need.
        std::vector<std::string> arguments{
            "req",   "-x509", "-nodes", "-utf8", "-keyout", path(stem + ".key"), "-out", path(stem + ".pem"),
            "-subj", subject};
        arguments.insert(arguments.end(), keyArguments.begin(), keyArguments.end());
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        openssl(arguments);
    }

    // Makes a new P-256 key and a signing request, not yet a certificate. The key stays on disk
    // because the version 1 case signs with it.
    void request(const std::string& stem, const std::string& subject,
                 const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> arguments{"req",      "-new",
                                           "-nodes",   "-utf8",
                                           "-newkey",  "ec",
                                           "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                           "-keyout",  path(stem + ".key"),
                                           "-out",     path(stem + ".csr"),
                                           "-subj",    subject};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        openssl(arguments);
    }

    // Signs a request with the CA through `openssl ca`, which takes explicit start and end dates.
    void signWithDates(const std::string& stem, const std::string& start, const std::string& end) const {
        // The first call writes the CA's database, serial and configuration, and later calls go on
        // with them. The configuration demands only a common name, and copy_extensions carries the
        // alternative names from the request into the certificate.
        if (!fs::exists(dir_ / "ca.cnf")) {
            std::ofstream(dir_ / "index.txt").close();
            std::ofstream(dir_ / "serial") << "1000\n";
            // `config` closes at the end of this block, so its text is on disk before openssl
            // reads it.
            std::ofstream config(dir_ / "ca.cnf");
            config << "[ca]\ndefault_ca = test\n[test]\ndatabase = " << path("index.txt")
                   << "\nnew_certs_dir = " << dir_.string() << "\nserial = " << path("serial")
                   << "\ndefault_md = sha256\npolicy = any\nunique_subject = no\ncopy_extensions = copy\n"
                      "[any]\ncommonName = supplied\norganizationName = optional\n";
        }
        // -batch answers the prompts, -notext leaves the readable dump out of the .pem, and
        // -preserveDN keeps the name's attributes in the order of the request.
        openssl({"ca", "-batch", "-notext", "-preserveDN", "-utf8", "-config", path("ca.cnf"), "-cert",
                 path("ca.pem"), "-keyfile", path("ca.key"), "-in", path(stem + ".csr"), "-out",
                 path(stem + ".pem"), "-startdate", start, "-enddate", end});
    }

    fs::path dir_;
};

TEST_F(X509SummaryAgainstOpenSSL, GeneratedCertificates) {
    const std::vector<std::string> rsa{"-newkey", "rsa:2048", "-days", "30"};
    const std::vector<std::string> ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                      "-days",   "30"};
    // The mixed-case DNS name, the shortened IPv6 addresses and the email entry are there for the
    // lowercasing, the full-length address text and the skipping of other name kinds.
    selfSigned("rsa", rsa, "/CN=Mail.Example.COM/O=Example RSA",
               {"-addext",
                "subjectAltName=DNS:Mail.Example.COM,DNS:*.example.org,IP:192.0.2.10,IP:::1,IP:2001:db8::abc,"
                "email:postmaster@example.com"});
    // Two common names in one subject: the later one, "second.example", has to win.
    selfSigned("unicode", ec,
               "/C=FR/O=Soci\u00e9t\u00e9 G\u00e9n\u00e9rale \u65e5\u672c/CN=\u00dcn\u00efc\u00f8d\u00e9 "
               "\u540d\u524d/CN=second.example",
               {});
    selfSigned("ed25519", {"-newkey", "ed25519", "-days", "1"}, "/CN=ed.example",
               {"-addext", "subjectAltName=IP:10.1.2.3,DNS:ED.example,IP:fe80::1:abcd"});
    // Made before the leaf and the dated certificates, which it signs. 36500 days puts its end
    // date past 2049, so this certificate already needs a GeneralizedTime.
    selfSigned("ca", {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:secp384r1", "-days", "36500"},
               "/CN=Corvane Test Root/O=Corvane Test", {"-addext", "basicConstraints=critical,CA:TRUE"});

    // A leaf the CA signs with many names.
    request("leaf", "/CN=imap.example.net/O=Example Net",
            {"-addext",
             "subjectAltName=DNS:imap.example.net,DNS:smtp.example.net,DNS:mail.example.net,"
             "DNS:webmail.example.net,IP:10.0.0.25"});
    // The alternative names are in the request, and `x509 -req` would drop them without
    // -copy_extensions.
    openssl({"x509", "-req", "-in", path("leaf.csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
             "-days", "825", "-copy_extensions", "copy", "-out", path("leaf.pem")});
    // Version 1: signed without extensions.
    request("v1", "/CN=old.example/O=Version One");
    openssl({"x509", "-req", "-in", path("v1.csr"), "-signkey", path("v1.key"), "-days", "10", "-out",
             path("v1.pem")});
    // The edges of the two time types: UTCTime up to 2049, GeneralizedTime from 2050.
    request("utc-edges", "/CN=utc.example", {"-addext", "subjectAltName=DNS:utc.example"});
    // A UTCTime year has two digits: 50 to 99 mean 19xx and 00 to 49 mean 20xx. These dates are
    // the first and last it can express.
    signWithDates("utc-edges", "19500101000000Z", "20491231235959Z");
    request("generalized", "/CN=generalized.example");
    signWithDates("generalized", "20500101000000Z", "99991231235959Z");

    std::map<std::string, X509Summary> summaries;
    for (const char* stem : {"rsa", "unicode", "ed25519", "ca", "leaf", "v1", "utc-edges", "generalized"}) {
        const auto summary = compareWithOpenSSL(path(std::string(stem) + ".pem"));
        if (summary) summaries.emplace(stem, *summary);
    }
    // Stops here if any comparison gave no summary. Without this, operator[] below would quietly
    // insert a default summary for the stem it can't find.
    ASSERT_EQ(summaries.size(), 8u);

    // The certificates have the shapes they were made for.
    EXPECT_EQ(summaries["rsa"].dnsNames, (std::vector<std::string>{"mail.example.com", "*.example.org"}));
    // Addresses are written out in full: "::1" becomes eight groups, without "::" and without
    // leading zeros.
    EXPECT_EQ(summaries["rsa"].ipAddresses,
              (std::vector<std::string>{"192.0.2.10", "0:0:0:0:0:0:0:1", "2001:db8:0:0:0:0:0:abc"}));
    EXPECT_EQ(summaries["unicode"].subjectCommonName, "second.example");
    EXPECT_EQ(summaries["unicode"].subjectOrganization, "Soci\u00e9t\u00e9 G\u00e9n\u00e9rale \u65e5\u672c");
    // `req -x509` uses the subject as issuer too, so the CA's two names have equal bytes, while
    // the leaf carries the CA's name as its issuer.
    EXPECT_TRUE(summaries["ca"].isSelfIssued);
    EXPECT_FALSE(summaries["leaf"].isSelfIssued);
    EXPECT_EQ(summaries["leaf"].issuerOrganization, "Corvane Test");
    EXPECT_EQ(iso8601::format(*summaries["utc-edges"].notBefore), "1950-01-01T00:00:00Z");
    EXPECT_EQ(iso8601::format(*summaries["utc-edges"].notAfter), "2049-12-31T23:59:59Z");
    EXPECT_EQ(iso8601::format(*summaries["generalized"].notBefore), "2050-01-01T00:00:00Z");
    EXPECT_EQ(iso8601::format(*summaries["generalized"].notAfter), "9999-12-31T23:59:59Z");
    const auto v1 = derOf(path("v1.pem"));
    ASSERT_TRUE(v1);
    // Steps into the certificate by hand: `next` reads the outer SEQUENCE, and reading again from
    // its contentStart gives the TBS part, whose first content byte is the tag of its first
    // element. With a version present that tag would be 0xA0.
    DERReader outer(*v1);
    const auto certificate = outer.next();
    ASSERT_TRUE(certificate);
    std::size_t offset = certificate->contentStart;
    const auto tbs = DERReader::readElement(outer.bytes, offset);
    ASSERT_TRUE(tbs);
    EXPECT_EQ(outer.bytes[tbs->contentStart], 0x02);  // the serial comes first: no version element
}

TEST_F(X509SummaryAgainstOpenSSL, SystemAuthorities) {
    const fs::path folder = "/usr/share/ca-certificates/mozilla";
    if (!fs::is_directory(folder)) GTEST_SKIP() << "ca-certificates is not installed";
    std::vector<fs::path> files;
    // A directory is listed in no fixed order, so the sort below is what makes each run pick the
    // same files.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".crt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // Every fifth one keeps the run short and still spans the bundle's authorities.
    std::size_t checked = 0;
    for (std::size_t i = 0; i < files.size(); i += 5) {
        // Checks only that a summary came back; differing fields have already been reported inside
        // the call.
        EXPECT_TRUE(compareWithOpenSSL(files[i]));
        ++checked;
    }
    // Guards against a nearly empty folder passing unnoticed. With steps of five, the twentieth
    // file has index 95, so at least 96 must be there.
    EXPECT_GE(checked, 20u);
}

}  // namespace
}  // namespace corvane
