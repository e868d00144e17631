/*
 * Takes the text after the last slash; a path without one is returned whole.
 */
#include "MCP/MCPProcessSnapshot.h"

namespace corvane {

std::string MCPProcessSnapshot::executableName() const {
    const std::size_t slash = executablePath.rfind('/');
    return slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
}

}  // namespace corvane
