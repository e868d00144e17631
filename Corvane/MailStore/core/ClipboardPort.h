#pragma once
// The desktop's clipboard as the code actions need it. The desktop keeps no change count, so a
// clearing asks whether the app still owns the clipboard and it still holds the code: anything
// copied since, by the user or another program, is never cleared.
#include <string>

namespace corvane {

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    // The text as the clipboard's only item, marked secret for clipboard and password managers.
    virtual void writeSecret(const std::string& text) = 0;
    // Clears the clipboard only while the app owns it and it holds exactly `text`; true when cleared.
    virtual bool clearIfHolding(const std::string& text) = 0;
};

}  // namespace corvane
