#pragma once
// The texts a person reads in the items of one name.
#include <string>
#include <vector>

#include "../window/WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {

inline bool shows(viewtest::ViewTestSession& session, const std::string& objectName, const std::string& text) {
    for (const auto& t : texts(session, objectName)) {
        if (t == text) return true;
    }
    return false;
}

}  // namespace corvane::testing
