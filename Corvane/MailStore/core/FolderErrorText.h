#pragma once
// The banner text of a failed folder operation (create, rename, delete).
#include <string>

#include "MailStore/core/StoreSession.h"

namespace corvane {

// A command the server refused: "The server said: " and the server's own words; anything else:
// the error's user-facing description.
std::string folderErrorText(const StoreSession::Error& error);

}  // namespace corvane
