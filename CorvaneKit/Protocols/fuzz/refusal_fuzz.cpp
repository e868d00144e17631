// Fuzz target for the readers of a server's sign-in refusals and of Gmail's labels: the refusal
// classifier for IMAP texts, SMTP codes and whole SMTP reply lines with the response code reader,
// and the label list read from an IMAP value, with the names' leaves, parents, display list and
// the store command built from them. Any bytes in: no crash, no hang, and no command line that
// carries a line break. Built with AFL++ by ./run-afl-refusal; the seed corpus in
// refusal-corpus/ replays as an ordinary test, each seed also repeated to a few hundred
// kilobytes against the clock.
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
#include "Support/Text.h"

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
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneRefusalFuzzOne(data, size);
}
#endif
