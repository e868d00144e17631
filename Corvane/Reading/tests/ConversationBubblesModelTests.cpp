#include "Reading/qt/ConversationBubblesModel.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ConversationBubblesModel, TheDayLineNamesWeekdayDayAndMonthWithoutTheYear) {
    // Noon UTC: the same calendar day in every time zone the tests run in.
    const Date thursday = std::chrono::sys_days{std::chrono::year{2026} / 12 / 17} + std::chrono::hours{12};
    struct Case {
        const char* locale;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"en_US", "Thursday, December 17"},
        {"en_GB", "Thursday, 17 December"},
        {"de_DE", "Donnerstag, 17. Dezember"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(ConversationBubblesModel::dayText(thursday, QLocale(QString::fromLatin1(c.locale))).toStdString(), c.text);
    }
}

}  // namespace
}  // namespace corvane
