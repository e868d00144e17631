/*
 * Drives the model behind a recipient field without a view: text goes in through setTyped(), keys
 * through handleKey(), and the outcome is read back as the line of finished tokens, the text still
 * being typed and the suggestion rows. Suggestions come from a callback that the fixture fills
 * with three fixed addresses and that one test replaces. Tokens, typed text and suggestions depend
 * on each other, so most checks look at more than one of them after a step.
 */
#include <gtest/gtest.h>

#include "Kit/tests/QtTestApp.h"
#include "MIME/MailAddress.h"
#include "Writing/qt/RecipientFieldModel.h"

namespace corvane {
namespace {

struct RecipientFieldModelTest : ::testing::Test {
    static void SetUpTestSuite() { test::qtApp(); }
    void SetUp() override {
        // Stands in for the address source and keeps its contract: match by prefix, leave out the
        // excluded addresses, stop at the limit. "an" matches all three, so what is missing from a
        // result was excluded by the model.
        model.suggest = [this](std::string_view query, const std::set<std::string>& excluding, std::size_t limit) {
            std::vector<RecipientSuggestion> out;
            for (const char* email : {"ann@example.org", "anna@example.org", "andy@example.org"}) {
                if (!std::string_view(email).starts_with(query) || excluding.contains(email)) continue;
                if (out.size() < limit) out.push_back({MailAddress(std::nullopt, email), RecipientSuggestion::Source::sent, std::nullopt});
            }
            return out;
        };
    }
    // One mark per token in the order of the line, so a mark at the wrong position fails the
    // comparison as well as a missing one.
    std::vector<bool> bad() const {
        std::vector<bool> marks;
        for (int i = 0; i < model.rowCount(); ++i)
            marks.push_back(model.data(model.index(i), RecipientFieldModel::BadRole).toBool());
        return marks;
    }
    RecipientFieldModel model;
};

// The new chips are said, the bad one with why; a line set from a draft says nothing.
TEST_F(RecipientFieldModelTest, PastedListBecomesTokensWithTheBadOneMarked) {
    QStringList said;
    QObject::connect(&model, &RecipientFieldModel::added, [&](const QString& spoken) { said << spoken; });
    model.setLine(QStringLiteral("zed@example.org"));
    // Semicolon, comma and line break each end an entry, and the one without an @ is kept as a
    // token instead of being dropped. The final line break ends the last entry, which is why
    // nothing is left as typed text.
    model.setTyped(QStringLiteral("Ann <ann@example.org>; no-at-sign, bo@example.org\n"));
    EXPECT_EQ(model.line(), QStringLiteral("zed@example.org, Ann <ann@example.org>, no-at-sign, bo@example.org"));
    EXPECT_EQ(bad(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(model.typed(), QString());
    // Without a separator the address stays typed text until commitTyped() turns it into a token,
    // which is announced on its own.
    model.setTyped(QStringLiteral("cy@example.org"));
    model.commitTyped();
    EXPECT_EQ(said, (QStringList{QString::fromUtf8("Added Ann, \u201Cno-at-sign\u201D, which isn't an email address, bo@example.org"),
                                 QStringLiteral("Added cy@example.org")}));
}

TEST_F(RecipientFieldModelTest, SuggestionKeysPickAndTheFieldNeverSuggestsItsOwnTokens) {
    model.setLine(QStringLiteral("anna@example.org"));
    model.setTyped(QStringLiteral("an"));
    // The token already in the line is passed as excluded, so "an" gives two of the three
    // addresses: index 0 is ann, index 1 is andy.
    EXPECT_EQ(model.suggestionTexts(), (QStringList{"ann@example.org", "andy@example.org"}));
    EXPECT_TRUE(model.handleKey(Qt::Key_Up));
    EXPECT_EQ(model.suggestionIndex(), 0) << "Up at the first stays";
    model.handleKey(Qt::Key_Down);
    // The second Down has nowhere to go with two rows, so the index stays at 1 and doesn't wrap
    // round to 0; Return then picks andy.
    model.handleKey(Qt::Key_Down);
    EXPECT_EQ(model.suggestionIndex(), 1) << "Down at the last stays";
    EXPECT_TRUE(model.handleKey(Qt::Key_Return));
    EXPECT_EQ(model.line(), QStringLiteral("anna@example.org, andy@example.org"));
    EXPECT_TRUE(model.suggestionTexts().isEmpty());
    // The return value tells whether the model used the key. False leaves it to the field, so
    // Escape keeps its other meaning when no list is open.
    EXPECT_FALSE(model.handleKey(Qt::Key_Escape)) << "Escape without suggestions is the field's";
    // Here Escape has a list to close: it is used up by that, and the typed text has to survive
    // it.
    model.setTyped(QStringLiteral("an"));
    EXPECT_TRUE(model.handleKey(Qt::Key_Escape));
    EXPECT_TRUE(model.suggestionTexts().isEmpty());
    EXPECT_EQ(model.typed(), QStringLiteral("an"));
}

// A row shows the name over the address (an address alone without one) and the colour of the
// account it came from where there is one; the pointer highlights a row and the keys go on from it.
TEST_F(RecipientFieldModelTest, SuggestionRowsNameThePersonAndTheirAccountsColour) {
    const Uuid work = Uuid::random();
    // This source ignores the query and gives one row of each kind: a name with a known account,
    // no name with an unknown account, and an empty name with no account.
    model.suggest = [&](std::string_view, const std::set<std::string>&, std::size_t) {
        return std::vector<RecipientSuggestion>{
            {MailAddress("Ann Lee", "ann@example.org"), RecipientSuggestion::Source::sent, work},
            {MailAddress(std::nullopt, "andy@example.org"), RecipientSuggestion::Source::seen,
             Uuid::random()},
            {MailAddress("", "anu@example.org"), RecipientSuggestion::Source::seen, std::nullopt}};
    };
    // Colour 3 goes to the work account alone. The second row's random id gets no colour, which
    // the row has to report as -1, since 0 upwards are usable indexes.
    model.accountColor = [&](const std::optional<Uuid>& id) {
        return id == work ? std::optional(3) : std::nullopt;
    };
    model.setTyped(QStringLiteral("an"));
    const QVariantList rows = model.suggestionRows();
    ASSERT_EQ(rows.size(), 3);
    const auto row = [&](int i) { return rows[i].toMap(); };
    EXPECT_EQ(row(0)["title"], QStringLiteral("Ann Lee"));
    EXPECT_EQ(row(0)["detail"], QStringLiteral("ann@example.org"));
    EXPECT_EQ(row(0)["colorIndex"], 3);
    EXPECT_EQ(row(1)["title"], QStringLiteral("andy@example.org"));
    EXPECT_EQ(row(1)["detail"], QString()) << "no second line without a name";
    EXPECT_EQ(row(1)["colorIndex"], -1) << "an account without a colour (or since removed) shows no dot";
    EXPECT_EQ(row(2)["title"], QStringLiteral("anu@example.org")) << "an empty name counts as none";
    model.highlight(2);
    EXPECT_EQ(model.suggestionIndex(), 2);
    model.highlight(7);
    EXPECT_EQ(model.suggestionIndex(), 2) << "outside the rows changes nothing";
    // Up goes from the highlighted row 2 to row 1, so Return picks andy; had the pointer's row not
    // counted, the pick would be another address.
    model.handleKey(Qt::Key_Up);
    model.handleKey(Qt::Key_Return);
    EXPECT_EQ(model.line(), QStringLiteral("andy@example.org"));
}

TEST_F(RecipientFieldModelTest, BackspaceAfterATokenReopensItAsText) {
    model.setLine(QStringLiteral("Ann <ann@example.org>, bo@example.org"));
    // With nothing typed, Backspace takes the last token off the line and puts its text back for
    // editing, so the address is in one place at a time.
    EXPECT_TRUE(model.handleKey(Qt::Key_Backspace));
    EXPECT_EQ(model.typed(), QStringLiteral("bo@example.org"));
    EXPECT_EQ(model.line(), QStringLiteral("Ann <ann@example.org>"));
    EXPECT_FALSE(model.handleKey(Qt::Key_Backspace)) << "with text typed, Backspace deletes a character";
    // Committing the reopened text restores the line as it was, so opening a token and leaving it
    // alone loses nothing.
    model.commitTyped();
    EXPECT_EQ(model.line(), QStringLiteral("Ann <ann@example.org>, bo@example.org"));
}

}  // namespace
}  // namespace corvane
