#include <gtest/gtest.h>

#include <chrono>

#include "Codes/CodeLifetime.h"

namespace corvane {
namespace {

using std::chrono::seconds;

TEST(CodeLifetimeStated, ReadsLifetimesNextToExpiryWords) {
    struct Case {
        const char* text;
        std::optional<double> stated;
    };
    const Case cases[] = {
        {"This code is valid for 10 minutes.", 600},
        {"It expires in 2 hours", 7200},
        {"valid for 1000 seconds", std::nullopt},  // four digits
        {"valid for 0 minutes", std::nullopt},
        {"valid 15min", 900},
        {"valid 15-min", 900},
        {"valid 15\u00A0min", 900},
        {"valid 15 - min", std::nullopt},  // three separator characters
        {"valid 5 minimum", std::nullopt},
        {"valid 5 minutes", 300},
        {"Wait 30 seconds and try again.", std::nullopt},
        {"A10 minutes valid", 600},  // a letter before still starts a number
        {"", std::nullopt},
        {"Der Code ist 15 Minuten gültig.", 900},
        {"Код действителен 5 минут", 300},
        {"有効期限は10分です", 600},
        {"Bu kod 3 dakika geçerlidir", 180},
    };
    for (const Case& c : cases) EXPECT_EQ(CodeLifetime::statedLifetime(c.text), c.stated) << c.text;
    EXPECT_EQ(CodeLifetime::lifetime("It expires in 2 hours"), 900);
    EXPECT_EQ(CodeLifetime::lifetime("nothing here"), std::nullopt);
}

TEST(CodeLifetimeStated, ExpiryWordMustBeNear) {
    const std::string far = "valid" + std::string(56, ' ') + "10 minutes";  // 61 characters before the digit
    EXPECT_EQ(CodeLifetime::statedLifetime(far), std::nullopt);
    EXPECT_EQ(CodeLifetime::statedLifetime("valid" + std::string(55, ' ') + "10 minutes"), 600);
}

TEST(CodeLifetimeIssued, DistrustsImplausibleDates) {
    const Date now{seconds(1'800'000'000)};
    EXPECT_EQ(CodeLifetime::issuedAt(now + seconds(301), std::nullopt, now), now);
    EXPECT_EQ(CodeLifetime::issuedAt(now + seconds(300), std::nullopt, now), now + seconds(300));
    EXPECT_EQ(CodeLifetime::issuedAt(now - seconds(1000), now - seconds(100), now), now - seconds(100));
    EXPECT_EQ(CodeLifetime::issuedAt(now - seconds(400), now - seconds(100), now), now - seconds(400));
    EXPECT_EQ(CodeLifetime::issuedAt(now + seconds(600), now + seconds(500), now), now + seconds(500));
}

}  // namespace
}  // namespace corvane
