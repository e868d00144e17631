// Fuzz target for the rich HTML reader, which reads drafts that other clients may have edited on
// the server: any bytes must read without crashing or hanging, and what it reads must write
// back as HTML, plain text, Markdown and JSON. Built with AFL++ by ./run-afl; the seed corpus in
// corpus/ replays as an ordinary test.
#include "Compose/RichDocument.h"
#include "Compose/RichHTMLReader.h"
#include "Compose/RichHTMLWriter.h"
#include "Compose/RichMarkdownWriter.h"
#include "Compose/RichPlainText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const RichDocument document = RichHTMLReader::document(input);
    // At most one quoted block, and only as the last block.
    for (std::size_t i = 0; i + 1 < document.blocks.size(); ++i)
        if (document.blocks[i].quoted()) __builtin_trap();

    const std::string html = RichHTMLWriter::html(document);
    (void)RichPlainText::wrappedText(document);
    (void)RichMarkdownWriter::markdown(document);
    const auto json = encodeJson(document);
    if (!json) __builtin_trap();
    const auto decoded = decodeJson<RichDocument>(*json);
    if (!decoded || !(*decoded == document)) __builtin_trap();

    // What the writer wrote reads again.
    (void)RichHTMLReader::document(html);
    (void)RichHTMLReader::quotedOriginal(input);
    return 0;
}
