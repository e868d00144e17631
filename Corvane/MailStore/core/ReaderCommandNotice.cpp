/*
 * Keeps one process-wide list of observers and calls them in the order they registered. A command
 * travels as its text in a user info map, which command() turns back into a ReaderCommand.
 */
#include "MailStore/core/ReaderCommandNotice.h"

#include "MailStore/core/ChangeSignal.h"

namespace corvane {

namespace {

struct Observers {
    std::vector<std::pair<std::size_t, ReaderCommandNotice::Observer>> list;
    // Raised before use, so the first token is 1 and 0 never names an observer.
    std::size_t lastToken = 0;
};

Observers& observers() {
    static Observers shared;
    return shared;
}

}  // namespace

std::size_t ReaderCommandNotice::observe(Observer observer) {
    auto& all = observers();
    all.list.emplace_back(++all.lastToken, std::move(observer));
    return all.lastToken;
}

void ReaderCommandNotice::stopObserving(std::size_t token) {
    std::erase_if(observers().list, [token](const auto& entry) { return entry.first == token; });
}

void ReaderCommandNotice::post(ReaderCommand command) {
    const UserInfo info{{"command", std::string(command.rawValue())}};
    // A copy, so an observer may register or remove observers while it runs. One removed during
    // the round still gets this notice.
    const auto list = observers().list;
    for (const auto& [token, observer] : list) observer(info);
}

std::optional<ReaderCommand> ReaderCommandNotice::command(const UserInfo& userInfo) {
    const auto entry = userInfo.find("command");
    if (entry == userInfo.end()) return std::nullopt;
    // Null when the entry holds a number or a bool.
    const auto* text = std::get_if<std::string>(&entry->second);
    if (!text) return std::nullopt;
    for (const ReaderCommand candidate : ReaderCommand::allCases())
        if (candidate.rawValue() == *text) return candidate;
    return std::nullopt;
}

}  // namespace corvane
