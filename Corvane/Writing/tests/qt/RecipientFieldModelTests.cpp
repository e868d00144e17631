#include <gtest/gtest.h>

#include "Kit/tests/QtTestApp.h"
#include "MIME/MailAddress.h"
#include "Writing/qt/RecipientFieldModel.h"

namespace corvane {
namespace {

struct RecipientFieldModelTest : ::testing::Test {
    static void SetUpTestSuite() { test::qtApp(); }
    void SetUp() override {
        model.suggest = [this](std::string_view query, const std::set<std::string>& excluding, std::size_t limit) {
            std::vector<RecipientSuggestion> out;
            for (const char* email : {"ann@example.org", "anna@example.org", "andy@example.org"}) {
                if (!std::string_view(email).starts_with(query) || excluding.contains(email)) continue;
                if (out.size() < limit) out.push_back({MailAddress(std::nullopt, email), RecipientSuggestion::Source::sent, std::nullopt});
            }
            return out;
        };
    }
    std::vector<bool> bad() const {
        std::vector<bool> marks;
        for (int i = 0; i < model.rowCount(); ++i)
            marks.push_back(model.data(model.index(i), RecipientFieldModel::BadRole).toBool());
        return marks;
    }
    RecipientFieldModel model;
};

TEST_F(RecipientFieldModelTest, PastedListBecomesTokensWithTheBadOneMarked) {
    model.setTyped(QStringLiteral("Ann <ann@example.org>; no-at-sign, bo@example.org\n"));
    EXPECT_EQ(model.line(), QStringLiteral("Ann <ann@example.org>, no-at-sign, bo@example.org"));
    EXPECT_EQ(bad(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(model.typed(), QString());
}

TEST_F(RecipientFieldModelTest, SuggestionKeysPickAndTheFieldNeverSuggestsItsOwnTokens) {
    model.setLine(QStringLiteral("anna@example.org"));
    model.setTyped(QStringLiteral("an"));
    EXPECT_EQ(model.suggestionTexts(), (QStringList{"ann@example.org", "andy@example.org"}));
    EXPECT_TRUE(model.handleKey(Qt::Key_Up));
    EXPECT_EQ(model.suggestionIndex(), 0) << "Up at the first stays";
    model.handleKey(Qt::Key_Down);
    model.handleKey(Qt::Key_Down);
    EXPECT_EQ(model.suggestionIndex(), 1) << "Down at the last stays";
    EXPECT_TRUE(model.handleKey(Qt::Key_Return));
    EXPECT_EQ(model.line(), QStringLiteral("anna@example.org, andy@example.org"));
    EXPECT_TRUE(model.suggestionTexts().isEmpty());
    EXPECT_FALSE(model.handleKey(Qt::Key_Escape)) << "Escape without suggestions is the field's";
    model.setTyped(QStringLiteral("an"));
    EXPECT_TRUE(model.handleKey(Qt::Key_Escape));
    EXPECT_TRUE(model.suggestionTexts().isEmpty());
    EXPECT_EQ(model.typed(), QStringLiteral("an"));
}

TEST_F(RecipientFieldModelTest, BackspaceAfterATokenReopensItAsText) {
    model.setLine(QStringLiteral("Ann <ann@example.org>, bo@example.org"));
    EXPECT_TRUE(model.handleKey(Qt::Key_Backspace));
    EXPECT_EQ(model.typed(), QStringLiteral("bo@example.org"));
    EXPECT_EQ(model.line(), QStringLiteral("Ann <ann@example.org>"));
    EXPECT_FALSE(model.handleKey(Qt::Key_Backspace)) << "with text typed, Backspace deletes a character";
    model.commitTyped();
    EXPECT_EQ(model.line(), QStringLiteral("Ann <ann@example.org>, bo@example.org"));
}

}  // namespace
}  // namespace corvane
