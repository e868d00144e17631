#pragma once
// Where the summary of one open conversation stands: being made, made (its lines, and whether a
// language model wrote them or the extractive digest did), or not to be had. While being made and
// once made it names the AI provider the conversation went to and whose lines these are (none when
// the text stayed on this computer), so the reader never calls a remote provider's text local.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane {

struct ThreadSummaryState {
    struct Done {
        std::vector<std::string> lines;
        bool model = false;
        std::optional<std::string> provider;
        friend bool operator==(const Done&, const Done&) = default;
    };
    struct Generating {
        std::optional<std::string> provider;
        friend bool operator==(const Generating&, const Generating&) = default;
    };
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };

    std::variant<Done, Generating, Unavailable> value;

    static ThreadSummaryState done(std::vector<std::string> lines, bool model, std::optional<std::string> provider = {}) {
        return {Done{std::move(lines), model, std::move(provider)}};
    }
    static ThreadSummaryState generating(std::optional<std::string> provider = {}) { return {Generating{std::move(provider)}}; }
    static ThreadSummaryState unavailable() { return {Unavailable{}}; }
    const Done* lines() const { return std::get_if<Done>(&value); }
    bool isGenerating() const { return std::holds_alternative<Generating>(value); }
    const Generating* pending() const { return std::get_if<Generating>(&value); }

    friend bool operator==(const ThreadSummaryState&, const ThreadSummaryState&) = default;
};

}  // namespace corvane
