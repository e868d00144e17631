// Fuzz target for the readers of a server's sign-in refusals and of Gmail's labels: the refusal
// classifier for IMAP texts, SMTP codes and whole SMTP reply lines with the response code reader,
// and the label list read from an IMAP value, with the names' leaves, parents, display list and
// the store command built from them; and the certificate inspector's line reader, the bytes as a
// server's answers to its STARTTLS exchange in IMAP and SMTP, arriving in pieces of the sizes the
// bytes themselves give. Any bytes in: no crash, no hang, and no command line that carries a
// line break. Built with AFL++ by ./run-afl-refusal; the seed corpus in
// refusal-corpus/ replays as an ordinary test, each seed also repeated to a few hundred
// kilobytes against the clock.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Protocols/GmailLabels.h"
#include "Protocols/IMAPTokenizer.h"
#include "Protocols/LoginRefusal.h"
#include "Protocols/MailTransport.h"
#include "Protocols/TLSCertificateInspector.h"
#include "Support/Text.h"

namespace {

// A server that answers with the fuzzed bytes, in pieces of 1 to 64 bytes (each piece's length
// from its own first byte), then ends the connection.
class ScriptedServer final : public corvane::MailTransport {
public:
    explicit ScriptedServer(std::string_view bytes) : bytes_(bytes) {}
    asio::awaitable<std::expected<void, corvane::TransportError>> send(std::string) override { co_return std::expected<void, corvane::TransportError>{}; }
    asio::awaitable<std::expected<std::string, corvane::TransportError>> receive() override {
        if (at_ >= bytes_.size()) co_return std::string();
        const std::size_t size = std::min<std::size_t>(1 + static_cast<unsigned char>(bytes_[at_]) % 64, bytes_.size() - at_);
        std::string piece(bytes_.substr(at_, size));
        at_ += size;
        co_return piece;
    }
    asio::awaitable<std::expected<void, corvane::TransportError>> upgradeToTLS(std::string) override { co_return std::expected<void, corvane::TransportError>{}; }
    asio::awaitable<std::expected<void, corvane::TransportError>> close() override { co_return std::expected<void, corvane::TransportError>{}; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

void askForTLS(std::string_view bytes, corvane::TLSCertificateInspector::MailProtocol protocol) {
    asio::io_context context;
    ScriptedServer server(bytes);
    bool ended = false;
    asio::co_spawn(context, [&]() -> asio::awaitable<void> {
        (void)co_await corvane::TLSCertificateInspector::askForTLS(server, protocol);
        ended = true;
    }, asio::detached);
    context.run();
    // Every answer ends the exchange one way or another: the bytes run out at the latest.
    if (!ended) __builtin_trap();
}

}  // namespace

extern "C" int corvaneRefusalFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    (void)LoginRefusal::classify(input);
    (void)LoginRefusal::classify(535, input);
    (void)LoginRefusal::classifySmtpReply(input);
    (void)LoginRefusal::responseCode(text::lowercased(input));

    std::vector<std::string> labels;
    IMAPTokenizer tokenizer(input);
    if (auto value = tokenizer.readValue()) labels = GmailLabels::labels(*value);
    for (std::size_t start = 0; start <= input.size() && labels.size() < 256;) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        labels.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    for (const auto& label : labels) {
        (void)GmailLabels::leafName(label);
        (void)GmailLabels::parentName(label);
    }
    (void)GmailLabels::displayLabels(labels, labels.empty() ? std::nullopt : std::optional<std::string>(labels.front()));
    if (const auto command = GmailLabels::storeCommand({1, 2}, labels, true); command && *command)
        for (const auto& argument : **command)
            if (const auto* raw = argument.as<IMAPArg::Raw>(); raw && raw->text.find_first_of("\r\n") != std::string::npos)
                __builtin_trap();

    askForTLS(input, TLSCertificateInspector::MailProtocol::imap);
    askForTLS(input, TLSCertificateInspector::MailProtocol::smtp);
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneRefusalFuzzOne(data, size);
}
#endif
