#pragma once
// Finds the AI app behind an MCP connection. The socket's peer is always the relay; the app is
// found among the relay's ancestors, each read twice so that an ancestor that exits or is
// replaced while it is checked (or a recycled pid) makes the app unidentified rather than
// another program.
#include <cstdint>

#include "MCP/MCPClientIdentity.h"

namespace corvane {

class MCPProcessTable;

namespace MCPClientIdentification {

// `relayPID` is the peer pid of the connection (SO_PEERCRED). Never fails: every dead end is an
// unidentified identity with its reason.
MCPClientIdentity identify(const MCPProcessTable& processes, std::int32_t relayPID);

}  // namespace MCPClientIdentification

}  // namespace corvane
