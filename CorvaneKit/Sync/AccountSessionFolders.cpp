// Creating, renaming and deleting mailboxes on the server. Paths go as astrings exactly as given;
// refusals are the server's to make.
#include "Sync/AccountSession.h"

namespace corvane {

namespace {

// Leaves `path` when it is the selected mailbox, so that the server does not have to rename or
// delete the mailbox the connection is in.
AccountSession::Task<void> leaveIfSelected(IMAPClient& client, const std::string& path) {
    if (client.selectedMailbox() != path) co_return std::expected<void, AccountSession::Error>{};
    auto selecting = client.select("INBOX");
    auto selected = co_await std::move(selecting);
    if (!selected) co_return std::unexpected(std::move(selected.error()));
    co_return std::expected<void, AccountSession::Error>{};
}

AccountSession::Task<void> sendCommand(IMAPClient& client, std::vector<IMAPArg> arguments) {
    auto sending = client.command(std::move(arguments));
    auto sent = co_await std::move(sending);
    if (!sent) co_return std::unexpected(std::move(sent.error()));
    co_return std::expected<void, AccountSession::Error>{};
}

}  // namespace

AccountSession::Task<void> AccountSession::createMailbox(std::string path) {
    auto body = [path = std::move(path)](IMAPClient& client) -> Task<void> {
        auto creating = sendCommand(client, {IMAPArg::raw("CREATE"), IMAPArg::astring(path)});
        co_return co_await std::move(creating);
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

AccountSession::Task<void> AccountSession::renameMailbox(std::string path, std::string newPath) {
    auto body = [path = std::move(path), newPath = std::move(newPath)](IMAPClient& client) -> Task<void> {
        auto leaving = leaveIfSelected(client, path);
        if (auto left = co_await std::move(leaving); !left) co_return left;
        auto renaming =
            sendCommand(client, {IMAPArg::raw("RENAME"), IMAPArg::astring(path), IMAPArg::astring(newPath)});
        co_return co_await std::move(renaming);
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

AccountSession::Task<void> AccountSession::deleteMailbox(std::string path) {
    auto body = [path = std::move(path)](IMAPClient& client) -> Task<void> {
        auto leaving = leaveIfSelected(client, path);
        if (auto left = co_await std::move(leaving); !left) co_return left;
        auto deleting = sendCommand(client, {IMAPArg::raw("DELETE"), IMAPArg::astring(path)});
        co_return co_await std::move(deleting);
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

}  // namespace corvane
