// Replays the certificate reader's fuzz corpus (and every crash input added to it) as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Protocols/X509Summary.h"
#include "Protocols/tests/CertificateTestSupport.h"
#include "Support/tests/FuzzCorpus.h"

// The build compiles the fuzz target into this test binary.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void replay(const std::vector<std::uint8_t>& bytes) { LLVMFuzzerTestOneInput(bytes.data(), bytes.size()); }

TEST(DERFuzzCorpus, EveryCorpusFileReplays) {
    EXPECT_GE(corvane::testing::replayFuzzCorpus("Protocols", "corpus", LLVMFuzzerTestOneInput), 12u);
}

TEST(DERFuzzCorpus, WideInputsAreReadWhole) {
    // Shapes too big for the corpus: a subject of a million empty RDNs, and a subjectAltName with
    // 200,000 names (bench_protocols_hostile measures the time).
    using namespace corvane::testing_der;
    CertificateParts parts;
    Bytes emptySets;
    for (int i = 0; i < 1'000'000; ++i) emptySets.insert(emptySets.end(), {0x31, 0x00});
    parts.subject = tlv(0x30, emptySets);
    replay(parts.der());

    parts = CertificateParts{};
    std::vector<Bytes> names(200'000, dnsName("a.example"));
    parts.tail = extensions({subjectAltName(names)});
    const Bytes der = parts.der();
    replay(der);
    EXPECT_EQ(corvane::X509Summary::fromDER(der)->dnsNames.size(), 200'000u);
}

}  // namespace
