// The app's MCP host without its windows, for the end-to-end tests: the real listener, peer
// checks against the bridge named on the command line, host and prompter, with mail tools that
// only report what they were asked and a clock the test moves. It serves the socket the bridge
// finds through the environment, with AI access on, and takes commands on standard input:
//   answer <scope,...>|decline   the answer to the next approval panel
//   lock | unlock                the app lock
//   kill                         the kill switch
//   advance <seconds>            moves the clock forward
//   panels                       answers "open <0|1> queued <n>"
//   live                         answers the number of open connections
// and writes "ready" once listening, "prompt <title>" for each panel shown, "dismissed <title>"
// for each taken away unanswered, and "ok" (or the answer) after each command. A panel with no
// answer given in advance stays open until one is.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "AIAccess/core/MCPHost.h"
#include "AIAccess/core/MCPPeerInspector.h"
#include "AIAccess/core/MCPPromptPresenter.h"
#include "AIAccess/core/MCPPrompter.h"
#include "AIAccess/core/MCPToolRunner.h"
#include "MCP/MCPSocketLocation.h"
#include "MCP/MCPTools.h"
#include "MCP/ProcProcessTable.h"
#include "Support/Clock.h"

namespace {

using namespace corvane;

// The system's clocks, moved forward on request.
class MovableClock final : public Clock {
public:
    Date now() const override { return system_.now() + offset(); }
    TimePoint monotonicNow() const override { return system_.monotonicNow() + offset(); }
    asio::awaitable<std::error_code> sleepUntil(TimePoint deadline) override {
        return system_.sleepUntil(deadline - offset());
    }
    void advance(std::chrono::seconds seconds) { offset_ += seconds.count(); }

private:
    std::chrono::seconds offset() const { return std::chrono::seconds(offset_.load()); }
    SystemClock system_;
    std::atomic<long> offset_ = 0;
};

void say(const std::string& line) {
    std::cout << line << std::endl;
}

// The person: answers given in advance, else the panel stays open until the next one comes.
class WaitingPresenter final : public MCPPromptPresenter {
public:
    void present(const MCPPromptRequest& request, std::function<void(MCPPromptAnswer)> answer) override {
        title_ = request.title;
        say("prompt " + request.title);
        open_ = std::move(answer);
        if (!answers_.empty()) give(answers_.front()), answers_.pop_front();
    }
    void dismiss() override {
        if (!open_) return;
        open_ = nullptr;
        say("dismissed " + title_);
    }
    void add(MCPPromptAnswer answer) {
        if (open_)
            give(std::move(answer));
        else
            answers_.push_back(std::move(answer));
    }

private:
    void give(MCPPromptAnswer answer) {
        if (auto done = std::exchange(open_, nullptr)) done(std::move(answer));
    }
    std::deque<MCPPromptAnswer> answers_;
    std::function<void(MCPPromptAnswer)> open_;
    std::string title_;
};

// Answers every call; a change is logged as done with nothing to undo.
class ReportingTools final : public MCPToolRunner {
public:
    asio::awaitable<Run> call(std::string name, MCPJSON::Object, MCPClientInfo, std::set<MCPScope>) override {
        const auto* definition = MCPTools::definition(name);
        const bool reads = definition && definition->access == MCPToolAccess::read;
        co_return Run{MCPToolResult::json(MCPJSON::object({{"tool", name}})),
                      {{"Did " + name, reads ? MCPActivityEntry::Outcome::read : MCPActivityEntry::Outcome::done, std::nullopt}}};
    }
    asio::awaitable<std::optional<std::string>> undo(MCPUndoAction) override { co_return std::nullopt; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: aiaccess_test_host <bridge> <support folder>\n");
        return 2;
    }
    asio::io_context main;
    auto mainWork = asio::make_work_guard(main);
    asio::io_context listener;
    auto listenerWork = asio::make_work_guard(listener);
    std::thread listenerThread([&] { listener.run(); });

    auto clock = std::make_shared<MovableClock>();
    WaitingPresenter presenter;
    bool locked = false;
    auto prompter = MCPPrompter::make(main.get_executor(), clock, presenter, [&] { return locked; });
    auto inspector = std::make_shared<MCPPeerInspector>(std::vector<std::filesystem::path>{argv[1]},
                                                        std::make_shared<ProcProcessTable>());
    const auto socket = MCPSocketLocation::preparedURL();
    if (!socket) return 2;
    auto host = MCPHost::make({.main = main.get_executor(),
                               .listener = listener.get_executor(),
                               .files = listener.get_executor(),
                               .clock = clock,
                               .supportFolder = argv[2],
                               .socketPath = *socket,
                               .serverVersion = "1.0",
                               .isLocked = [&] { return locked; },
                               .prompter = prompter,
                               .isTrustedRelay = [inspector](int pid) { return inspector->isTrustedRelay(pid); },
                               .identify = [inspector](int pid) { return inspector->identity(pid); },
                               .tools = std::make_shared<ReportingTools>(),
                               .showError = {}});
    host->startIfNeeded();
    auto policy = host->policy();
    policy.isEnabled = true;
    host->updatePolicy(policy);
    if (!host->isListening()) {
        std::fprintf(stderr, "not listening: %s\n", host->listenerProblem().value_or("?").c_str());
        return 1;
    }
    say("ready");

    std::thread commands([&] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::promise<void> done;
            std::string reply = "ok";
            asio::post(main, [&] {
                std::istringstream words(line);
                std::string command, argument;
                words >> command >> argument;
                if (command == "answer") {
                    MCPPromptAnswer answer{true, {}};
                    std::istringstream scopes(argument);
                    for (std::string scope; std::getline(scopes, scope, ',');) answer.chosen.insert(scope);
                    presenter.add(answer);
                } else if (command == "decline") {
                    presenter.add(MCPPromptAnswer::refusal());
                } else if (command == "panels") {
                    reply = "open " + std::to_string(prompter->isShowing() ? 1 : 0) + " queued " +
                            std::to_string(prompter->queued());
                } else if (command == "live") {
                    reply = std::to_string(host->liveIdentities().size());
                } else if (command == "lock" || command == "unlock") {
                    locked = command == "lock";
                    if (locked) host->withdrawPrompts();
                } else if (command == "kill") {
                    host->engageKillSwitch();
                } else if (command == "advance") {
                    clock->advance(std::chrono::seconds(std::stol(argument)));
                }
                done.set_value();
            });
            done.get_future().wait();
            say(reply);
        }
        asio::post(main, [&] { mainWork.reset(); main.stop(); });
    });
    main.run();
    commands.join();
    host.reset();
    listenerWork.reset();
    listener.stop();
    listenerThread.join();
    return 0;
}
