#pragma once
// Where the summary of one open conversation stands: being made, made (its lines, and whether a
// language model wrote them or the extractive digest did), or not to be had.
#include <string>
#include <variant>
#include <vector>

namespace corvane {

struct ThreadSummaryState {
    struct Done {
        std::vector<std::string> lines;
        bool model = false;
        friend bool operator==(const Done&, const Done&) = default;
    };
    struct Generating {
        friend bool operator==(const Generating&, const Generating&) = default;
    };
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };

    std::variant<Done, Generating, Unavailable> value;

    static ThreadSummaryState done(std::vector<std::string> lines, bool model) { return {Done{std::move(lines), model}}; }
    static ThreadSummaryState generating() { return {Generating{}}; }
    static ThreadSummaryState unavailable() { return {Unavailable{}}; }
    const Done* lines() const { return std::get_if<Done>(&value); }
    bool isGenerating() const { return std::holds_alternative<Generating>(value); }

    friend bool operator==(const ThreadSummaryState&, const ThreadSummaryState&) = default;
};

}  // namespace corvane
