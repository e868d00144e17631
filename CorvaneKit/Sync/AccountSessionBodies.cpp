#include <algorithm>
#include <map>
#include <vector>

#include "MIME/Charset.h"
#include "MIME/HTMLText.h"
#include "MIME/TransferEncoding.h"
#include "Protocols/FetchResponse.h"
#include "Sync/AccountSession.h"

namespace corvane {

namespace {

constexpr std::size_t snippetChunk = 100;
constexpr std::size_t snippetLength = 180;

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

AccountSession::Task<std::map<std::uint32_t, std::string>> AccountSession::fetchSnippets(
    IMAPClient& client, const std::map<std::uint32_t, BodyStructure>& structures) {
    // Messages whose chosen parts share a section number go in one FETCH per 100.
    std::map<std::string, std::vector<std::uint32_t>> groups;
    std::map<std::uint32_t, BodyStructure::Section> chosen;
    for (const auto& [uid, structure] : structures) {
        auto part = structure.preferredTextPart();
        if (!part) continue;
        groups[part->first].push_back(uid);
        chosen.insert_or_assign(uid, std::move(*part));
    }

    // Every group's chunks go out together, as pipelined FETCHes.
    std::vector<IMAPClient::FetchRequest> requests;
    for (const auto& [section, uids] : groups) {
        const std::string items = "(UID BODY.PEEK[" + section + "]<0.600>)";
        for (std::size_t start = 0; start < uids.size(); start += snippetChunk) {
            requests.push_back(IMAPClient::FetchRequest{
                std::vector<std::uint32_t>(uids.begin() + static_cast<std::ptrdiff_t>(start),
                                           uids.begin() + static_cast<std::ptrdiff_t>(std::min(uids.size(), start + snippetChunk))),
                items});
        }
    }
    std::map<std::uint32_t, std::string> snippets;
    // Each snippet is cut as its response is parsed, while the server still sends the rest.
    const auto take = [&snippets, &chosen](FetchResponse& response) {
        const auto part = chosen.find(*response.uid);
        if (part == chosen.end()) return;
        const std::string& wanted = part->second.first;
        for (const auto& [name, bytes] : response.sections) {
            if (!name.starts_with(wanted)) continue;
            snippets.insert_or_assign(*response.uid, snippet(bytes, part->second.second));
            break;
        }
    };
    auto fetching = client.uidFetchPipelined(std::move(requests), take);
    auto fetched = co_await std::move(fetching);
    if (!fetched) co_return std::unexpected(std::move(fetched.error()));
    co_return snippets;
}

std::string AccountSession::snippet(std::string_view bytes, const BodyStructure::SinglePart& part) {
    if (part.encoding == "quoted-printable" && !bytes.empty()) {
        // The 600-byte cut can split a three-byte escape; drop the broken one.
        const std::size_t from = bytes.size() >= 2 ? bytes.size() - 2 : 0;
        const std::size_t equals = bytes.substr(from).rfind('=');
        if (equals != std::string_view::npos) bytes = bytes.substr(0, from + equals);
    }
    const std::string decoded = TransferEncoding::decode(bytes, part.encoding);
    std::string text = decoded.empty() ? std::string() : Charset::decode(decoded, part.charset());
    // Undecodable bytes show up as U+FFFD; they carry nothing worth previewing.
    for (std::size_t found = text.find("\xEF\xBF\xBD"); found != std::string::npos; found = text.find("\xEF\xBF\xBD", found)) {
        text.erase(found, 3);
    }
    if (part.subtype == "html") text = HTMLText::toPlainText(text);
    return HTMLText::snippet(text, snippetLength);
}

}  // namespace corvane
