#include "Platform/StartEnvironment.h"

#include <unistd.h>

#include <string_view>

namespace corvane {

namespace {

struct KeptEnvironment {
    std::vector<std::string> variables;
    std::vector<char*> block;
};

KeptEnvironment& kept() {
    static KeptEnvironment environment = [] {
        KeptEnvironment made;
        for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
            const std::string_view variable(*entry);
            if (variable.starts_with("DESKTOP_STARTUP_ID=") || variable.starts_with("XDG_ACTIVATION_TOKEN=")) continue;
            made.variables.emplace_back(variable);
        }
        for (std::string& variable : made.variables) made.block.push_back(variable.data());
        made.block.push_back(nullptr);
        return made;
    }();
    return environment;
}

}  // namespace

void StartEnvironment::capture() { (void)kept(); }

const std::vector<std::string>& StartEnvironment::variables() { return kept().variables; }

char* const* StartEnvironment::block() { return kept().block.data(); }

// Swapping the array pointer, rather than setting and removing variables, leaves every array a
// reader on another thread may be walking intact.
StartEnvironment::Presented::Presented() : own_(environ) { environ = const_cast<char**>(block()); }

StartEnvironment::Presented::~Presented() { environ = own_; }

}  // namespace corvane
