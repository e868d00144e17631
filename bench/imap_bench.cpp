// IMAP response reading for a header sync: FETCH responses carrying UID, FLAGS, INTERNALDATE,
// RFC822.SIZE, ENVELOPE and BODYSTRUCTURE for 50,000 messages, as a server sends them after
// UID FETCH 1:* (UID FLAGS INTERNALDATE RFC822.SIZE ENVELOPE BODYSTRUCTURE). The stream is cut
// into frames in 16 KB chunks and every frame is parsed to the end (envelope decoded, body
// structure built). Rates are per second of CPU time, so that a machine busy with other work skews
// them less: "MB" in decimal megabytes per second (the target is 200 MB/s), bytes_per_second in
// Google Benchmark's binary units. The Time column is wall-clock time.
//
// Also: framing a 100 MB literal that arrives in 16 KB chunks (linear, no rescanning).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Protocols/IMAPFramer.h"
#include "Protocols/IMAPResponseParser.h"

namespace {

using namespace corvane;

constexpr int kMessages = 50'000;
constexpr std::size_t kChunk = 16 * 1024;

// The empty name stands for a sender without one, and the encoded words make the envelope decoding
// do real work. The lists of names, subjects and flags have 6, 5 and 4 entries, so a combination
// repeats only after 60 messages.
const char* const kNames[] = {"Terry Gray", "=?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?=", "Ann O'Neil",
                              "",           "=?ISO-8859-1?Q?Fran=E7ois?=",         "Build Bot"};
const char* const kSubjects[] = {
    "Re: Quarterly report draft",       "=?UTF-8?B?R3LDvMOfZSBhdXMgS8O2bG4=?=",
    "[dev] Build #4812 failed on main", "Invitation: Planning @ Tue 3 Jun 2025 10:00 - 11:00 (CEST)",
    "Your order has shipped",
};
const char* const kFlags[] = {"(\\Seen)", "()", "(\\Seen \\Answered)", "(\\Seen $Forwarded \\Flagged)"};

// One envelope address: name, source route, mailbox and host. n = 3 has an empty name and gives
// (NIL NIL "user3" "example3.org").
std::string address(int n) {
    const char* name = kNames[n % 6];
    std::string out = "(";
    out += *name ? "\"" + std::string(name) + "\"" : "NIL";
    out += " NIL \"user" + std::to_string(n % 997) + "\" \"example" + std::to_string(n % 13) + ".org\")";
    return out;
}

// Cycles through four shapes: plain text alone, plain and HTML alternatives, those alternatives
// with a PDF attached, and HTML with an inline image. The two numbers after the encoding are the
// part's size in bytes and its lines: for n = 5 the plain part has 805 and 25.
std::string bodyStructure(int n) {
    const std::string plain = R"(("text" "plain" ("charset" "utf-8") NIL NIL "quoted-printable" )" +
                              std::to_string(800 + n % 4000) + " " + std::to_string(20 + n % 80) +
                              " NIL NIL NIL NIL)";
    const std::string html = R"(("text" "html" ("charset" "utf-8") NIL NIL "quoted-printable" )" +
                             std::to_string(4000 + n % 9000) + " " + std::to_string(90 + n % 200) +
                             " NIL NIL NIL NIL)";
    switch (n % 4) {
        case 0:
            return plain;
        case 1:
            // The parts of a multipart follow each other without a space, as the IMAP grammar has
            // it, and the subtype comes after the last one.
            return "(" + plain + html + R"( "alternative" ("boundary" "b1_)" + std::to_string(n) +
                   R"(") NIL NIL NIL))";
        case 2:
            // The first parenthesis opens the mixed part and the second the alternative nested in
            // it, so the parser has to recurse.
            return "((" + plain + html + R"( "alternative" ("boundary" "b2") NIL NIL NIL))" +
                   R"(("application" "pdf" ("name" "report-)" + std::to_string(n) +
                   R"(.pdf") NIL NIL "base64" 183274 NIL ("attachment" ("filename" "report-)" +
                   std::to_string(n) + R"(.pdf")) NIL NIL) "mixed" ("boundary" "b1") NIL NIL NIL))";
        default:
            return "(" + html +
                   R"(("image" "png" ("name" "logo.png") "<logo@example.org>" NIL "base64" 10240 NIL ("inline" ("filename" "logo.png")) NIL NIL) "related" ("boundary" "b3" "type" "text/html") NIL NIL NIL))";
    }
}

std::string fetchResponse(int n) {
    // Sequence numbers start at 1 and UIDs at 1000. The remainders keep the fields at a fixed
    // width: the day runs from 01 to 09, and minutes and seconds from 10 to 59, so no padding is
    // needed. From, sender and reply-to are the same address, and two recipients follow.
    std::string out = "* " + std::to_string(n + 1) + " FETCH (UID " + std::to_string(1000 + n) + " FLAGS " +
                      kFlags[n % 4] + " INTERNALDATE \"0" + std::to_string(1 + n % 9) +
                      "-Jun-2025 10:" + std::to_string(10 + n % 50) + ":07 +0200\" RFC822.SIZE " +
                      std::to_string(3000 + n % 90000) +
                      " ENVELOPE (\"Tue, 3 Jun 2025 10:00:" + std::to_string(10 + n % 50) + " +0200\" \"" +
                      kSubjects[n % 5] + "\" (" + address(n) + ") (" + address(n) + ") (" + address(n) +
                      ") (" + address(n + 1) + address(n + 2) + ") ";
    // Every third message has a Cc; the NIL after it is the Bcc. Every second one then has an
    // In-Reply-To.
    out += n % 3 == 0 ? "(" + address(n + 3) + ")" : "NIL";
    out += " NIL ";
    out += n % 2 == 0 ? "\"<parent" + std::to_string(n) + "@example.org>\"" : "NIL";
    out += " \"<msg" + std::to_string(n) + ".A1B2C3@mail.example.org>\") BODYSTRUCTURE " + bodyStructure(n) +
           ")\r\n";
    return out;
}

const std::string& fetchStream() {
    // Built once, on the first call, and shared afterwards. The caller fetches it before its timed
    // loop, so building the text isn't measured.
    static const std::string stream = [] {
        std::string s;
        for (int n = 0; n < kMessages; ++n) s += fetchResponse(n);
        // The tagged completion is framed and parsed like the rest, but it isn't an untagged
        // response and so doesn't add to the count.
        s += "A0007 OK Fetch completed (0.120 + 0.000 + 0.119 secs).\r\n";
        return s;
    }();
    return stream;
}

void BM_FetchHeaderSync(benchmark::State& state) {
    const std::string& stream = fetchStream();
    for (auto _ : state) {
        // A new framer each round, so no buffered bytes carry over from the round before.
        IMAPFramer framer;
        std::int64_t fetched = 0;
        for (std::size_t at = 0; at < stream.size(); at += kChunk) {
            // Chunk edges fall anywhere in a response, so most chunks end with one cut in two. The
            // last chunk is shorter, as substr stops at the end of the stream.
            framer.append(std::string_view(stream).substr(at, kChunk));
            while (true) {
                auto frame = framer.nextFrame();
                // Without a frame to parse, the loop goes back for the next chunk. If framing
                // failed for good, the count would come out short and the check after the stream
                // would report it.
                if (!frame || !*frame) break;
                auto response = IMAPResponseParser::parse(**frame);
                if (const auto* untagged = response ? response->as<UntaggedResponse>() : nullptr) {
                    const auto* fetch = untagged->as<FetchResponse>();
                    // A response counts only when all six requested items were parsed, so a parser
                    // that skips one can't look fast.
                    if (fetch && fetch->uid && fetch->flags && fetch->internalDate && fetch->size &&
                        fetch->envelope && fetch->bodyStructure) {
                        ++fetched;
                    }
                }
                // Keeps the parsed value from being optimised away. It is also destroyed inside
                // the timed loop, so freeing it is part of the cost.
                benchmark::DoNotOptimize(response);
            }
        }
        if (fetched != kMessages) state.SkipWithError("not every FETCH response was read whole");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.size()));
    // The counter holds the total, and kIsRate divides it by the elapsed time: ten rounds over a
    // 40 MB stream in 2 s of CPU time would show 200.
    state.counters["MB"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(stream.size()) / 1e6,
        benchmark::Counter::kIsRate);
    state.counters["messages"] = kMessages;
}

void BM_FrameLargeLiteral(benchmark::State& state) {
    constexpr std::size_t literalSize = 100'000'000;
    // The literal's length is announced in braces at the end of the line, so its end can be found
    // by counting bytes instead of searching them.
    const std::string head = "* 1 FETCH (UID 7 BODY[] {" + std::to_string(literalSize) + "}\r\n";
    const std::string chunk(kChunk, 'x');
    for (auto _ : state) {
        IMAPFramer framer;
        framer.append(head);
        for (std::size_t sent = 0; sent < literalSize; sent += kChunk) {
            // The last piece is cut to what is left: 6,103 full chunks make 99,991,552 bytes, and
            // the 6,104th has the remaining 8,448. Sending more would put literal bytes where the
            // closing parenthesis belongs.
            framer.append(std::string_view(chunk).substr(0, std::min(kChunk, literalSize - sent)));
            // Asking after each chunk is what makes rescanning visible: a framer that started over
            // each time would take quadratic time.
            benchmark::DoNotOptimize(framer.nextFrame());
        }
        // The response ends only with this parenthesis and line break, so the frame is complete
        // just now.
        framer.append(")\r\n");
        auto frame = framer.nextFrame();
        if (!frame || !*frame) state.SkipWithError("no frame");
    }
    // Counts the literal alone; the few bytes of the response around it are left out.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(literalSize));
}

BENCHMARK(BM_FetchHeaderSync)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLargeLiteral)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
