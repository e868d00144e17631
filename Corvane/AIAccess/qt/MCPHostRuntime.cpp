#include "AIAccess/qt/MCPHostRuntime.h"

#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include "AIAccess/core/AIIntegrations.h"
#include "AIAccess/core/MCPHost.h"
#include "AIAccess/core/MCPMailToolRunner.h"
#include "AIAccess/core/MCPPeerInspector.h"
#include "AIAccess/core/MCPPrompter.h"
#include "AIAccess/qt/QtMCPPromptPresenter.h"
#include "Accounts/AccountStore.h"
#include "MCP/MCPSocketLocation.h"
#include "MailStore/core/MailStore.h"
#include "MCP/ProcProcessTable.h"
#include "Support/Clock.h"

namespace corvane {

struct MCPHostRuntime::State {
    explicit State(QQmlEngine& engine) : presenter(engine) {}
    asio::io_context listenerContext;
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(listenerContext);
    std::thread listenerThread;
    asio::io_context filesContext;
    asio::executor_work_guard<asio::io_context::executor_type> filesWork = asio::make_work_guard(filesContext);
    std::thread filesThread;
    QtMCPPromptPresenter presenter;
    std::shared_ptr<MCPPrompter> prompter;
    std::shared_ptr<MCPPeerInspector> inspector;
    std::shared_ptr<MCPHost> host;
};

MCPHostRuntime::MCPHostRuntime(QQmlEngine& engine, Setup setup) : state_(std::make_unique<State>(engine)) {
    auto& state = *state_;
    state.listenerThread = std::thread([&state] { state.listenerContext.run(); });
    state.filesThread = std::thread([&state] { state.filesContext.run(); });
    auto clock = std::make_shared<SystemClock>();
    state.prompter = MCPPrompter::make(setup.main, clock, state.presenter, setup.isLocked);
    state.inspector = std::make_shared<MCPPeerInspector>(
        std::vector<std::filesystem::path>{AIIntegrations::bridgeExecutable(setup.appExecutable)},
        std::make_shared<ProcProcessTable>());
    // Without a usable place for the socket the listener reports the error when access is on.
    auto socketPath = MCPSocketLocation::preparedURL();
    state.host = MCPHost::make({
        .main = setup.main,
        .listener = state.listenerContext.get_executor(),
        .files = state.filesContext.get_executor(),
        .clock = clock,
        .supportFolder = AccountStore::defaultDirectory(),
        .socketPath = socketPath ? *socketPath : std::filesystem::path(),
        .serverVersion = setup.version,
        .isLocked = setup.isLocked,
        .prompter = state.prompter,
        .isTrustedRelay = [inspector = state.inspector](int pid) { return inspector->isTrustedRelay(pid); },
        .identify = [inspector = state.inspector](int pid) { return inspector->identity(pid); },
        .tools = nullptr,
        .showError = setup.showError,
    });
    // The mail tools read the policy the host holds at each call, and ask through its panels.
    std::weak_ptr<MCPHost> host = state.host;
    state.host->setTools(std::make_shared<MCPMailToolRunner>(
        AccountStore::defaultDirectory(), setup.main, clock,
        [host] {
            const auto current = host.lock();
            return current ? current->policy() : MCPAccessPolicy{};
        },
        state.prompter, [] { return MailStore::shared(); }));
}

MCPHostRuntime::~MCPHostRuntime() {
    // A panel still open, or waiting its turn, is refused: each request's wait holds the prompter,
    // and would keep it, and itself, past the app's end.
    state_->prompter->withdrawAll();
    state_->host.reset();
    state_->work.reset();
    state_->listenerContext.stop();
    if (state_->listenerThread.joinable()) state_->listenerThread.join();
    // The last saves are written before the app ends.
    state_->filesWork.reset();
    if (state_->filesThread.joinable()) state_->filesThread.join();
}

MCPHost& MCPHostRuntime::host() const { return *state_->host; }
MCPPrompter& MCPHostRuntime::prompter() const { return *state_->prompter; }

}  // namespace corvane
