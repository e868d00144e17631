#include "SecretBox.h"

#include <utility>

namespace corvane {

std::optional<std::string> SecretBox::stored() const {
    std::lock_guard guard(lock_);
    return stored_;
}

void SecretBox::setStored(std::optional<std::string> value) {
    std::lock_guard guard(lock_);
    stored_ = std::move(value);
}

}  // namespace corvane
