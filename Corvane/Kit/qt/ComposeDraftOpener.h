#pragma once
// Opens a compose window over a whole draft (its format, its rich body, the server copy it
// replaces), for views that cannot reach the compose window themselves. The shell sets the way
// once the windows exist; before that, or in tests without a shell, opening does nothing.
#include <functional>

#include "MailStore/core/ComposeDraft.h"

namespace corvane::ComposeDraftOpener {

void set(std::function<void(const ComposeDraft&)> open);
// False when no way to open is set.
bool open(const ComposeDraft& draft);

}  // namespace corvane::ComposeDraftOpener
