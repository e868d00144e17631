#pragma once
// The texts a person reads in the items of one name.
#include <string>
#include <vector>

#include "viewtest/ViewTestSession.h"

namespace corvane::testing {

inline std::vector<std::string> texts(viewtest::ViewTestSession& session, const std::string& objectName) {
    std::vector<std::string> out;
    for (const auto& item : session.itemsNamed(objectName)) out.push_back(item.text.value_or(""));
    return out;
}

inline bool shows(viewtest::ViewTestSession& session, const std::string& objectName, const std::string& text) {
    for (const auto& t : texts(session, objectName)) {
        if (t == text) return true;
    }
    return false;
}

}  // namespace corvane::testing
