#pragma once
// The MCP host as the app runs it: the listener's own thread, the /proc peer checks against the
// bridge installed beside the app, the approval panels on the app's QML engine, and the host on
// the main executor. Made once at launch; the host starts listening when access is on.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <asio/any_io_executor.hpp>

class QQmlEngine;

namespace corvane {

class MCPHost;
class MCPPrompter;

class MCPHostRuntime {
public:
    struct Setup {
        asio::any_io_executor main;
        std::filesystem::path appExecutable;
        std::string version;
        std::function<bool()> isLocked;
        std::function<void(const std::string&)> showError;
    };

    MCPHostRuntime(QQmlEngine& engine, Setup setup);
    ~MCPHostRuntime();
    MCPHostRuntime(const MCPHostRuntime&) = delete;
    MCPHostRuntime& operator=(const MCPHostRuntime&) = delete;

    MCPHost& host() const;
    MCPPrompter& prompter() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace corvane
