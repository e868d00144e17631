// Fuzz target for the message readers: the whole-message parser and what is built on it, the
// header block parser and the address list parser. Every reader must accept any bytes without
// crashing, hanging or blowing up. Built with AFL++ by ./run-afl; the seed corpus in corpus/
// replays as an ordinary test.
#include "MIME/EncodedWord.h"
#include "MIME/HeaderParameters.h"
#include "MIME/MailAddress.h"
#include "MIME/MailDate.h"
#include "MIME/MessageHTML.h"
#include "MIME/MessageHeaders.h"
#include "MIME/ParsedMessage.h"
#include "MIME/ReplyBuilder.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const ParsedMessage message(input);
    std::set<std::string> ids;
    for (const auto& attachment : message.attachments) {
        // Attachment ids are tree positions and must be unique within a message.
        if (!ids.insert(attachment.id).second) __builtin_trap();
    }
    (void)message.plainText();
    (void)message.visibleAttachments();
    (void)message.safeHTML();
    (void)message.bcc();
    (void)MessageHTML::body(message, true, std::nullopt, true);
    (void)ReplyBuilder::reply(message, true, {"me@example.com"});
    (void)ReplyBuilder::forward(message);

    // The header parser on the raw bytes, and the structured readers on every value it finds.
    const MessageHeaders headers = MessageHeaders::parse(input);
    for (const auto& field : headers.fields) {
        (void)MailAddress::parseList(field.value);
        (void)HeaderParameters::parse(field.value);
        (void)MailDate::parse(field.value);
        (void)EncodedWord::decode(field.value);
        (void)ParsedMessage::messageIDs(field.value);
    }

    // The address parser on the raw input as one typed recipient list.
    for (const auto& address : MailAddress::parseList(input)) (void)address.rfc5322();
    return 0;
}
