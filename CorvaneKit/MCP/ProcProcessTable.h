#pragma once
// The process table as /proc shows it. Only processes of the same user can be read in full: the
// kernel hides another user's executable, which leaves such a process unidentified.
#include <filesystem>

#include "MCP/MCPProcessTable.h"

namespace corvane {

class ProcProcessTable final : public MCPProcessTable {
public:
    explicit ProcProcessTable(std::filesystem::path root = "/proc");

    std::optional<MCPProcessSnapshot> snapshot(std::int32_t pid) const override;
    std::optional<std::string> executableSHA256(std::int32_t pid) const override;
    std::optional<MCPProcessSnapshot::ScriptFile> scriptFile(std::int32_t pid, std::string_view argument) const override;

private:
    std::filesystem::path root_;
};

}  // namespace corvane
