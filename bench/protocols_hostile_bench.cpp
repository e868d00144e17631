// Hostile shapes for the IMAP and SMTP readers and the certificate reader, each at one and two
// times its size: a linear reader takes about twice as long for the second, a quadratic one four
// times. The tests check what these inputs give; the time they take is measured here.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Protocols/IMAPFramer.h"
#include "Protocols/SMTPReplyReader.h"
#include "Protocols/X509Summary.h"
#include "Protocols/tests/CertificateTestSupport.h"

// The fuzz target of the IMAP and SMTP readers, compiled into this benchmark.
extern "C" int corvaneImapFuzzOne(const std::uint8_t* data, std::size_t size);

namespace {

using namespace corvane;

std::size_t scale(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

void replay(const std::string& bytes) {
    corvaneImapFuzzOne(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Deep parentheses, a long line of literal markers, thousands of tiny responses and SMTP
// continuation lines, and a long run of digits before a brace, fed in chunks of 64 bytes.
void BM_IMAPFuzzTargetHostileShapes(benchmark::State& state) {
    const std::size_t n = scale(state);
    const char chunkByte = '\x3f';
    std::vector<std::string> inputs;
    inputs.push_back(chunkByte + std::string("* 1 FETCH ") + std::string(200'000 * n, '(') + "\r\n");
    std::string markers(1, chunkByte);
    for (std::size_t i = 0; i < 20'000 * n; ++i) markers += "* 1 FETCH (BODY[] {1}\r\nx)\r\n";
    inputs.push_back(std::move(markers));
    std::string continuations(1, chunkByte);
    for (std::size_t i = 0; i < 50'000 * n; ++i) continuations += "250-x\r\n";
    inputs.push_back(std::move(continuations));
    inputs.push_back(chunkByte + std::string("* OK {") + std::string(100'000 * n, '7') + "}\r\n");
    std::size_t bytes = 0;
    for (const auto& input : inputs) bytes += input.size();
    for (auto _ : state) {
        for (const auto& input : inputs) replay(input);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_SMTPManySmallReplies(benchmark::State& state) {
    std::string stream;
    for (std::size_t i = 0; i < 200'000 * scale(state); ++i) stream += "250 2.1.0 Ok\r\n";
    for (auto _ : state) {
        SMTPReplyReader reader;
        reader.append(stream);
        while (true) {
            auto reply = reader.nextReply();
            if (!reply || !*reply) break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}

void BM_IMAPFramerLongLineInSmallChunks(benchmark::State& state) {
    const std::string piece(1024, 'a');
    const std::size_t pieces = 4000 * scale(state);
    for (auto _ : state) {
        IMAPFramer framer;
        for (std::size_t i = 0; i < pieces; ++i) {
            framer.append(piece);
            benchmark::DoNotOptimize(framer.nextFrame());
        }
        framer.append("\r\n");
        benchmark::DoNotOptimize(framer.nextFrame());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pieces * piece.size()));
}

// A subject of empty RDNs and a subjectAltName with many names.
void BM_CertificateWideInputs(benchmark::State& state) {
    using namespace corvane::testing_der;
    const std::size_t n = scale(state);
    CertificateParts parts;
    Bytes emptySets;
    for (std::size_t i = 0; i < 1'000'000 * n; ++i) emptySets.insert(emptySets.end(), {0x31, 0x00});
    parts.subject = tlv(0x30, emptySets);
    const Bytes wideSubject = parts.der();
    parts = CertificateParts{};
    const std::vector<Bytes> names(200'000 * n, dnsName("a.example"));
    parts.tail = extensions({subjectAltName(names)});
    const Bytes manyNames = parts.der();
    for (auto _ : state) {
        benchmark::DoNotOptimize(X509Summary::fromDER(wideSubject));
        benchmark::DoNotOptimize(X509Summary::fromDER(manyNames));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(wideSubject.size() + manyNames.size()));
}

BENCHMARK(BM_IMAPFuzzTargetHostileShapes)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SMTPManySmallReplies)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IMAPFramerLongLineInSmallChunks)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CertificateWideInputs)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
