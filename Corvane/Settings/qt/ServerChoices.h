#pragma once
// The connection-security picker of the set-up views: the choices a host allows, as QML lists
// them, and the picked value read back.
#include <string>

#include <QVariantList>

#include "Accounts/ConnectionSecurity.h"

namespace corvane::ServerChoices {

// Each choice: value (the ConnectionSecurity number), text (its label).
QVariantList securityChoices(const std::string& host);
ConnectionSecurity securityFrom(int value);

}  // namespace corvane::ServerChoices
