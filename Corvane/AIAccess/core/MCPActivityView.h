#pragma once
// The rules of the AI audit log view: which entries each filter shows, and what each row says
// (outcome symbol, summary, detail line, whether it can be undone). Reads the host's log as it
// is now; keeps no copy.
#include <functional>
#include <string>
#include <vector>

#include "MCP/MCPActivityLog.h"

namespace corvane {

class MCPActivityView {
public:
    enum class Filter { changes, refusals, all };
    static constexpr std::string_view title = "AI Audit Log";

    struct Row {
        Uuid id;
        std::string symbol;
        bool alarming = false;  // drawn in red
        std::string outcomeLabel;
        std::string summary;
        bool struck = false;  // undone
        std::string detail;
        std::string clientKey;
        bool canUndo = false;
        bool undone = false;
        friend bool operator==(const Row&, const Row&) = default;
    };

    // "Changes", "Refusals", "Everything".
    static std::string_view filterTitle(Filter filter);
    // `formatDate` writes a date for the person (short date and time in their locale).
    static std::vector<Row> rows(const MCPActivityLog& log, Filter filter,
                                 const std::function<std::string(Date)>& formatDate);
};

}  // namespace corvane
