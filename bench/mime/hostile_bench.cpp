// Hostile and degenerate shapes for the message readers, each at one and two times its size: a
// linear reader takes about twice as long for the second, a quadratic one four times. The tests
// check what these inputs give; the time they take is measured here.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "MIME/Base64Lenient.h"
#include "MIME/HTMLSanitizer.h"
#include "MIME/HTMLText.h"
#include "MIME/HeaderParameters.h"
#include "MIME/InlineImages.h"
#include "MIME/MIMEParser.h"
#include "MIME/MailAddress.h"
#include "MIME/MailAttachment.h"
#include "MIME/MessageHeaders.h"
#include "MIME/QuoteFolder.h"
#include "MIME/QuotedPrintable.h"
#include "MIME/tests/HostileHTML.h"

// The fuzz target of the message readers, compiled into this benchmark.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using namespace corvane;

using testing::repeated;

std::size_t scale(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// Runs `work` on each input and reports the bytes read.
template <typename Work>
void measure(benchmark::State& state, const std::vector<std::string>& inputs, Work work) {
    std::size_t bytes = 0;
    for (const auto& input : inputs) bytes += input.size();
    for (auto _ : state) {
        for (const auto& input : inputs) work(input);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

constexpr std::size_t kBig = 4 * 1024 * 1024;

void BM_HTMLSanitizerHostile(benchmark::State& state) {
    const std::size_t big = kBig * scale(state);
    const std::vector<std::string> inputs = corvane::testing::hostileHTML(big);
    measure(state, inputs, [](const std::string& s) { benchmark::DoNotOptimize(HTMLSanitizer::sanitize(s)); });
}

void BM_HTMLTextHostile(benchmark::State& state) {
    const std::size_t big = kBig * scale(state);
    const std::string styles = repeated("<style></style>", big / 15);
    const std::string openStyles = repeated("<style>", big / 7);
    const std::string nestedStyles = repeated("<<style></style>style></style>", big / 30);
    const std::string closings = repeated("</style", big / 7) + "<style";
    const std::string blocks = repeated("<div><p><li>", big / 12);
    const std::string openTag = "<" + repeated("a", big);
    const std::string ampersands = repeated("&", big);
    const std::string references = repeated("&#x4", big / 4);
    const std::string words = repeated("word ", big / 5);
    const std::string quoted = repeated("> quoted\n", big / 9);
    const std::string sources = repeated("src=", big / 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(HTMLText::toPlainText(styles));
        benchmark::DoNotOptimize(HTMLText::toPlainText(openStyles));
        benchmark::DoNotOptimize(HTMLText::removeElements(nestedStyles, "style"));
        benchmark::DoNotOptimize(HTMLText::removeElements(closings, "style"));
        benchmark::DoNotOptimize(HTMLText::toPlainText(blocks));
        benchmark::DoNotOptimize(HTMLText::stripTags(openTag));
        benchmark::DoNotOptimize(HTMLText::decodeEntities(ampersands));
        benchmark::DoNotOptimize(HTMLText::decodeEntities(references));
        benchmark::DoNotOptimize(HTMLText::snippet(words, 180));
        benchmark::DoNotOptimize(HTMLText::snippet(quoted, 180));
        benchmark::DoNotOptimize(HTMLText::hasRemoteContent(sources));
    }
}

void BM_InlineImagesManyReferences(benchmark::State& state) {
    std::string html;
    for (std::size_t i = 0; i < 400'000 * scale(state); ++i) html += "<img src=\"cid:logo\">cid:";
    html += std::string(kBig * scale(state), 'a');
    MailAttachment image;
    image.id = "1.2";
    image.filename = "logo.png";
    image.mimeType = "image/png";
    image.data = "\x89PNG";
    image.contentID = "logo";
    const std::vector<MailAttachment> attachments{image};
    measure(state, {html}, [&](const std::string& s) {
        benchmark::DoNotOptimize(InlineImages::resolve(s, attachments));
        benchmark::DoNotOptimize(InlineImages::referencedContentIDs(s));
    });
}

void BM_MailAddressHostileLists(benchmark::State& state) {
    std::vector<std::string> inputs;
    for (const std::string unit : {"\"", "(", "<", ">,", ")", "a@b;", "\\\"", "\u00E9(\u0301"}) {
        std::string value;
        while (value.size() < 2'000'000 * scale(state)) value += unit;
        inputs.push_back(std::move(value));
    }
    measure(state, inputs, [](const std::string& s) { benchmark::DoNotOptimize(MailAddress::parseList(s)); });
}

void BM_HeadersLargeBlocks(benchmark::State& state) {
    const std::size_t n = scale(state);
    std::string block;
    for (std::size_t i = 0; i < 2000 * n; ++i) block += "X-Field-" + std::to_string(i) + ": value\r\n\tcontinued\r\n";
    std::string manyFolds = "Subject: a";
    for (std::size_t i = 0; i < 200'000 * n; ++i) manyFolds += "\r\n b";
    const std::vector<std::string> inputs = {block, "Subject: " + std::string(10 * 1024 * 1024 * n, 'x'),
                                             manyFolds};
    measure(state, inputs, [](const std::string& s) { benchmark::DoNotOptimize(MessageHeaders::parse(s)); });
}

void BM_HeaderParametersMany(benchmark::State& state) {
    std::string value = "x";
    for (std::size_t i = 0; i < 100'000 * scale(state); ++i) value += "; p" + std::to_string(i) + "*0*=%41";
    measure(state, {value}, [](const std::string& s) { benchmark::DoNotOptimize(HeaderParameters::parse(s)); });
}

void BM_MIMEParserHostile(benchmark::State& state) {
    const std::size_t n = scale(state);
    const std::string line(10 * 1024 * 1024 * n, 'a');
    std::string many = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
    for (std::size_t i = 0; i < 100'000 * n; ++i) many += "--b\r\nContent-Type: text/plain\r\n\r\nx\r\n";
    std::string deep;
    for (std::size_t i = 0; i < 1000 * n; ++i) {
        const std::string boundary = "b" + std::to_string(i);
        deep += "Content-Type: multipart/mixed; boundary=" + boundary + "\r\n\r\n--" + boundary + "\r\n";
    }
    // Delimiter lines are looked for at dashes: a body of nothing else, on one line and on many.
    const std::string multipart = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
    const std::string dashes = multipart + std::string(10 * 1024 * 1024 * n, '-');
    const std::string dashLines = multipart + repeated("--\r\n", 2 * 1024 * 1024 * n);
    const std::vector<std::string> inputs = {"Subject: x\r\n\r\n" + line, "Subject: " + line, many, deep, dashes, dashLines};
    measure(state, inputs, [](const std::string& s) { benchmark::DoNotOptimize(MIMEParser::parse(s)); });
}

void BM_TransferEncodingHugeLines(benchmark::State& state) {
    const std::size_t size = 10 * 1024 * 1024 * scale(state);
    const std::string raw(size, 'x');
    const std::string equals(size, '=');
    const std::string encoded = Base64Lenient::encode(raw);
    const std::string junk(size, '!');
    // Bodies of many lines: short lines of data after a wide one, and junk lines passed over.
    const std::string shortLines = "QUJDREVG\r\n" + repeated("QUJD\r\n", size / 6);
    const std::string junkLines = repeated("!\r\n", size / 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(QuotedPrintable::decode(raw));
        benchmark::DoNotOptimize(QuotedPrintable::decode(equals));
        benchmark::DoNotOptimize(Base64Lenient::decode(encoded));
        benchmark::DoNotOptimize(Base64Lenient::decode(junk));
        benchmark::DoNotOptimize(Base64Lenient::decodeBody(shortLines));
        benchmark::DoNotOptimize(Base64Lenient::decodeBody(junkLines));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(6 * size));
}

void BM_QuoteFolderLongTail(benchmark::State& state) {
    std::string text = "Top line\n";
    for (std::size_t i = 0; i < 200'000 * scale(state); ++i) text += "> quoted line of history\n";
    measure(state, {text}, [](const std::string& s) { benchmark::DoNotOptimize(QuoteFolder::foldPlain(s)); });
}

// The whole fuzz target (message, replies, headers, addresses) on shapes too big for its corpus.
void BM_FuzzTargetDegenerateInputs(benchmark::State& state) {
    const std::size_t n = scale(state);
    std::string manyFields;
    for (std::size_t i = 0; i < 2000 * n; ++i) manyFields += "X-Field-" + std::to_string(i) + ": value, a@b.example\n";
    manyFields += "\nbody";
    std::string longLine = "Subject: long\n\n";
    while (longLine.size() < 10 * 1024 * 1024 * n) longLine += "> see http://a.example/?q=1&r=<2> ";
    std::string emptyParts = "Content-Type: multipart/alternative; boundary=b\n\n";
    for (std::size_t i = 0; i < 50'000 * n; ++i) emptyParts += "--b\n";
    std::string longAddress = "To: ";
    for (std::size_t i = 0; i < 100'000 * n; ++i) longAddress += "(\"<";
    measure(state, {manyFields, longLine, emptyParts, longAddress}, [](const std::string& s) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    });
}

BENCHMARK(BM_HTMLSanitizerHostile)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLTextHostile)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InlineImagesManyReferences)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailAddressHostileLists)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadersLargeBlocks)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderParametersMany)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MIMEParserHostile)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferEncodingHugeLines)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuoteFolderLongTail)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FuzzTargetDegenerateInputs)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
