/*
 * Maps each AI feature to its stored identifier and its title, and an identifier back to its
 * feature.
 */
#include "AI/AIFeature.h"

namespace corvane {

std::string_view AIFeature::rawValue() const {
    switch (value_) {
        case summaries:
            return "summaries";
        case replyIdeas:
            return "replyIdeas";
        case rewrite:
            return "rewrite";
    }
    // Reached only if the value is none of the named cases.
    return "summaries";
}

std::optional<AIFeature> AIFeature::fromRawValue(std::string_view text) {
    // Searching through rawValue() keeps both directions in step. The match is exact, so "Rewrite"
    // gives nullopt while "rewrite" is found.
    for (const Value feature : allCases)
        if (AIFeature(feature).rawValue() == text) return feature;
    return std::nullopt;
}

std::string_view AIFeature::title() const {
    switch (value_) {
        case summaries:
            return "TL;DR summaries";
        case replyIdeas:
            return "Reply ideas";
        case rewrite:
            return "Rewrite";
    }
    return "";
}

}  // namespace corvane
