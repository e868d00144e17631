// Fuzz target for the readers of what a mail server sends: the IMAP framer, tokenizer and
// response parser (with the FETCH, envelope and body-structure readers behind it) and the SMTP
// reply reader. Any bytes in, in any chunking: no crash, no hang, and the framer's and reader's
// bounds hold. Built with AFL++ by ./run-afl-imap; the seed corpus in imap-corpus/ replays as an
// ordinary test (IMAPFuzzCorpusReplayTests), which calls corvaneImapFuzzOne directly because the
// test binary holds another target's LLVMFuzzerTestOneInput.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Protocols/FolderCountPlan.h"
#include "Protocols/IMAPFramer.h"
#include "Protocols/IMAPResponseParser.h"
#include "Protocols/IMAPTokenizer.h"
#include "Protocols/SMTPReplyReader.h"

namespace {

using namespace corvane;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// The queries the account session makes of a parsed FETCH response.
void exercise(const FetchResponse& fetch) {
    if (fetch.bodyStructure) {
        (void)fetch.bodyStructure->hasAttachment();
        check(fetch.bodyStructure->attachmentNames().size() <= 20);
        (void)fetch.bodyStructure->preferredTextPart();
        (void)std::hash<BodyStructure>{}(*fetch.bodyStructure);
    }
    if (fetch.envelope) (void)std::hash<Envelope>{}(*fetch.envelope);
}

// Frames the input in chunks of the given size and parses every frame.
void frameAndParse(std::string_view input, std::size_t chunk, IMAPFramer framer) {
    std::vector<UntaggedResponse> untagged;
    std::size_t framed = 0;
    for (std::size_t at = 0; at < input.size(); at += chunk) {
        framer.append(input.substr(at, chunk));
        while (true) {
            auto frame = framer.nextFrame();
            if (!frame) return;  // a limit was passed: the connection would be given up
            if (!*frame) break;
            const std::string& bytes = **frame;
            check(!bytes.empty() && bytes.back() == '\n');
            check(static_cast<std::int64_t>(bytes.size()) <=
                  framer.maxFrameBytes() + framer.maxLineBytes() + 1);
            check(input.substr(framed, bytes.size()) == bytes);
            framed += bytes.size();
            check(framer.scanPos() == 0 && framer.literalRemaining() == 0);

            auto response = IMAPResponseParser::parse(bytes);
            if (!response) continue;
            if (const auto* item = response->as<UntaggedResponse>()) {
                if (const auto* fetch = item->as<FetchResponse>()) exercise(*fetch);
                untagged.push_back(*item);
            }
        }
        check(framer.buffer() == input.substr(framed, at + chunk - framed));
    }
    (void)FolderCountPlan::readListStatus(untagged);
}

// Reads values from the front until the input is used up or a value fails.
void tokenize(std::string_view input) {
    IMAPTokenizer tokenizer(input);
    while (true) {
        const std::size_t before = tokenizer.pos;
        auto value = tokenizer.readValue();
        check(tokenizer.listDepth == 0 && tokenizer.pos <= input.size());
        if (!value) break;
        check(tokenizer.pos > before);
        (void)value->description();
    }
    IMAPTokenizer codes(input);
    (void)codes.readResponseCode();
    (void)codes.isAtLineEnd();
    (void)codes.restOfLine();
}

void readReplies(std::string_view input, std::size_t chunk) {
    SMTPReplyReader reader;
    for (std::size_t at = 0; at < input.size(); at += chunk) {
        reader.append(input.substr(at, chunk));
        while (true) {
            auto reply = reader.nextReply();
            if (!reply) return;
            if (!*reply) break;
            check((*reply)->lines.size() <= SMTPReplyReader::maxReplyLines);
            (void)(*reply)->text();
        }
        check(reader.buffer().size() <= SMTPReplyReader::maxLineBytes);
        check(reader.pendingLines().size() <= SMTPReplyReader::maxReplyLines);
    }
}

}  // namespace

// The first byte picks a chunk size; the rest is the server's byte stream.
extern "C" int corvaneImapFuzzOne(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t chunk = data[0] % 64 + 1;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

    frameAndParse(input, input.size() + 1, IMAPFramer());
    frameAndParse(input, chunk, IMAPFramer());
    // Small limits, so that the limit paths are reached with small inputs.
    frameAndParse(input, chunk, IMAPFramer(256, 1024, 64));
    tokenize(input);
    (void)IMAPResponseParser::parse(input);
    readReplies(input, chunk);
    readReplies(input, input.size() + 1);
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneImapFuzzOne(data, size);
}
#endif
