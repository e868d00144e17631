/*
 * Derives each local server preset's names, port and address from its one enum value, testing for
 * ollama alone so that any other value reads as lmStudio.
 */
#include "AI/LocalServerPreset.h"

namespace corvane {

std::string_view LocalServerPreset::rawValue() const { return value_ == ollama ? "ollama" : "lmStudio"; }

std::optional<LocalServerPreset> LocalServerPreset::fromRawValue(std::string_view text) {
    // The match is exact: "Ollama" gives nothing.
    for (const Value preset : allCases)
        if (LocalServerPreset(preset).rawValue() == text) return preset;
    return std::nullopt;
}

int LocalServerPreset::port() const { return value_ == ollama ? 11434 : 1234; }

std::string_view LocalServerPreset::title() const { return value_ == ollama ? "Ollama" : "LM Studio"; }

std::string LocalServerPreset::baseURL() const {
    return "http://localhost:" + std::to_string(port()) + "/v1";
}

}  // namespace corvane
