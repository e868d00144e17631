#include <algorithm>
#include <map>
#include <span>
#include <vector>

#include "MIME/Charset.h"
#include "MIME/HTMLText.h"
#include "MIME/TransferEncoding.h"
#include "Protocols/FetchResponse.h"
#include "Protocols/UIDSet.h"
#include "Support/Text.h"
#include "Sync/AccountSession.h"

namespace corvane {

namespace {

constexpr std::size_t snippetChunk = 100;
constexpr std::size_t snippetLength = 180;

// The length of `bytes` without a UTF-8 sequence cut short at its end (all of it when none is).
std::size_t withoutCutSequence(std::string_view bytes) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

}  // namespace

AccountSession::Task<std::string> AccountSession::fetchBody(std::uint32_t uid, std::string mailbox) {
    return runLocked([uid, mailbox = std::move(mailbox)](IMAPClient& client) -> Task<std::string> {
        auto selecting = selectIfNeeded(client, mailbox);
        if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
        auto fetching = client.uidFetch({uid}, "(UID BODY.PEEK[])");
        auto responses = co_await std::move(fetching);
        if (!responses) co_return std::unexpected(std::move(responses.error()));
        for (FetchResponse& response : *responses) {
            if (response.uid != uid) continue;
            const auto body = response.sections.find("");
            if (body == response.sections.end()) break;
            co_return std::move(body->second);
        }
        co_return std::unexpected(failure(MailError::notFound(std::string(messageGoneText))));
    });
}

std::vector<std::vector<IMAPArg>> AccountSession::snippetFetches(const std::vector<std::uint32_t>& uids,
                                                                  const std::map<std::uint32_t, std::string>& sections) {
    // Messages whose chosen parts share a section number go in one FETCH per 100.
    std::map<std::string, std::vector<std::uint32_t>> groups;
    for (const std::uint32_t uid : uids) {
        if (const auto section = sections.find(uid); section != sections.end()) groups[section->second].push_back(uid);
    }
    std::vector<std::vector<IMAPArg>> commands;
    for (const auto& [section, members] : groups) {
        for (std::size_t start = 0; start < members.size(); start += snippetChunk) {
            const std::size_t end = std::min(members.size(), start + snippetChunk);
            const std::span<const std::uint32_t> chunk(members.data() + start, end - start);
            std::vector<IMAPArg> command;
            command.push_back(IMAPArg::raw("UID FETCH " + UIDSet(chunk).text() + " (UID BODY.PEEK[" + section + "]<0.600>)"));
            commands.push_back(std::move(command));
        }
    }
    return commands;
}

std::string AccountSession::snippet(std::string_view bytes, const BodyStructure::SinglePart& part) {
    if (part.encoding == "quoted-printable" && !bytes.empty()) {
        // The 600-byte cut can split a three-byte escape; drop the broken one.
        const std::size_t from = bytes.size() >= 2 ? bytes.size() - 2 : 0;
        const std::size_t equals = bytes.substr(from).rfind('=');
        if (equals != std::string_view::npos) bytes = bytes.substr(0, from + equals);
    }
    std::string decoded = TransferEncoding::decode(bytes, part.encoding);
    // The cut can split a UTF-8 sequence too; left in, it would fail the whole text as UTF-8 and
    // have it read as Windows-1252.
    if (const std::size_t whole = withoutCutSequence(decoded);
        whole < decoded.size() && !text::isValidUtf8(decoded) && text::isValidUtf8(std::string_view(decoded).substr(0, whole)))
        decoded.resize(whole);
    std::string text = decoded.empty() ? std::string() : Charset::decode(decoded, part.charset());
    // Undecodable bytes show up as U+FFFD; they carry nothing worth previewing.
    for (std::size_t found = text.find("\xEF\xBF\xBD"); found != std::string::npos; found = text.find("\xEF\xBF\xBD", found)) {
        text.erase(found, 3);
    }
    if (part.subtype == "html") text = HTMLText::toPlainText(text);
    return HTMLText::snippet(text, snippetLength);
}

}  // namespace corvane
