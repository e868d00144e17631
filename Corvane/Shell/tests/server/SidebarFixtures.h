#pragma once
// What the sidebar's and the profiles' server tests share: a saved profile to put in the book
// before the app starts, and light and dark grabs of one of the app's windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Organize/MailProfile.h"
#include "Support/Uuid.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {

inline MailProfile savedProfile(std::string name, std::vector<Uuid> accounts, std::int64_t colorIndex,
                                std::optional<std::string> symbol = std::nullopt) {
    MailProfile profile;
    profile.id = Uuid::random();
    profile.name = std::move(name);
    profile.accountIDs = std::move(accounts);
    profile.colorIndex = colorIndex;
    profile.symbol = std::move(symbol);
    return profile;
}

// `<name>-light.png` and `<name>-dark.png` of the window, into the folder.
inline void grabLightAndDark(viewtest::ViewTestSession& session, int window, const std::string& name,
                             const std::filesystem::path& folder) {
    const auto reply = session.request({{"cmd", "snapshot"},
                                        {"window", window},
                                        {"name", name},
                                        {"folder", folder.string()},
                                        {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
}

}  // namespace corvane::testing
