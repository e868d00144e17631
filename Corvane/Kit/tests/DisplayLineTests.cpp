// A text from a message shown on a line or a few is cut to a length a person reads, on whole
// characters; the list's and the reader's subject go through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kit/core/DisplayLine.h"
#include "Kit/qt/MessageListModel.h"
#include "Support/Text.h"

namespace corvane::testing {
namespace {

using DisplayLine::shownCharacters;

std::string displayTimes(const std::string& piece, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += piece;
    return out;
}

TEST(DisplayLine, CutsALongTextOnWholeCharactersAndLeavesAShortOneAlone) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const std::string accented = "e\xCC\x81";  // e and a combining acute: one character
    const std::vector<Case> cases{
        {"short", "Lunch on Friday?", "Lunch on Friday?"},
        {"empty", "", ""},
        {"as long as shown", std::string(shownCharacters, 'a'), std::string(shownCharacters, 'a')},
        {"one character more", std::string(shownCharacters + 1, 'a'), std::string(shownCharacters, 'a') + "…"},
        {"megabytes", std::string(std::size_t(5) << 20, 'a'), std::string(shownCharacters, 'a') + "…"},
        {"combining marks", displayTimes(accented, shownCharacters + 3), displayTimes(accented, shownCharacters) + "…"},
        {"three-byte scalars", displayTimes("€", 40'000), displayTimes("€", shownCharacters) + "…"},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayLine::of(c.text), c.shown) << c.name;
}

TEST(DisplayLine, TheListsSubjectOfAMegabytesLongSubjectIsCut) {
    const std::string subject = "Quarterly figures " + std::string(std::size_t(5) << 20, 'x');
    const QString shown = MessageListModel::subjectText(subject);
    EXPECT_EQ(text::characterCount(shown.toStdString()), shownCharacters + 1);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Quarterly figures xxx")));
    EXPECT_EQ(MessageListModel::subjectText(""), QStringLiteral("(no subject)"));
}

}  // namespace
}  // namespace corvane::testing
