/*
 * Looks up properties and children of a component by exact name and hashes a whole component tree.
 * The lookups return pointers into the component's own vectors, so these hold only while the
 * component lives and its vectors are not changed.
 */
#include "Calendar/ICalComponent.h"

#include "Support/HashCombine.h"

namespace corvane {

const ICalProperty* ICalComponent::property(std::string_view wanted) const {
    for (const auto& candidate : properties) {
        if (candidate.name == wanted) return &candidate;
    }
    return nullptr;
}

std::vector<const ICalProperty*> ICalComponent::propertiesNamed(std::string_view wanted) const {
    std::vector<const ICalProperty*> found;
    for (const auto& candidate : properties) {
        if (candidate.name == wanted) found.push_back(&candidate);
    }
    return found;
}

// An empty result means no direct child matched; the vector never holds null pointers.
std::vector<const ICalComponent*> ICalComponent::componentsNamed(std::string_view wanted) const {
    std::vector<const ICalComponent*> found;
    for (const auto& child : components) {
        if (child.name == wanted) found.push_back(&child);
    }
    return found;
}

}  // namespace corvane

// Recurses through the children, so equal trees hash alike; the order of properties and children
// counts, as it does in operator==.
std::size_t std::hash<corvane::ICalComponent>::operator()(const corvane::ICalComponent& component) const noexcept {
    std::size_t seed = std::hash<std::string>{}(component.name);
    for (const auto& property : component.properties)
        corvane::hashCombine(seed, std::hash<corvane::ICalProperty>{}(property));
    for (const auto& child : component.components) corvane::hashCombine(seed, (*this)(child));
    return seed;
}
