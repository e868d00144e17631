#pragma once
// The store's clipboard port on Qt's clipboard. A copied code carries the password-manager hint
// that tells clipboard managers not to keep or show it.
#include "MailStore/core/ClipboardPort.h"

namespace corvane {

class QtClipboard final : public ClipboardPort {
public:
    void writeSecret(const std::string& text) override;
    bool clearIfHolding(const std::string& text) override;
};

}  // namespace corvane
