/*
 * Builds template values from a draft and an account, then asks which double-brace blanks those
 * values leave open, so the first call's result feeds the second. A separate table turns subject
 * and body pairs into a one-line preview.
 */
#include <gtest/gtest.h>

#include "Accounts/MailAccount.h"
#include "MailStore/core/ComposeDraft.h"
#include "Writing/core/TemplateValues.h"

namespace corvane {
namespace {

TEST(TemplateValues, RecipientAndSenderFillTheirBlanksAndTheRestStaysOpen) {
    ComposeDraft draft;
    draft.to = "Ann Lee <ann@example.test>, bo@example.test";
    MailAccount account;
    account.email = "me@example.test";
    account.name = "Cy Example";
    const auto values = TemplateValues::automatic(draft, account, Date{});
    EXPECT_EQ(values.at("first_name"), "Ann");
    // With two addresses in the To line, the first supplies the recipient values.
    EXPECT_EQ(values.at("email"), "ann@example.test");
    EXPECT_EQ(values.at("my_first_name"), "Cy");
    EXPECT_EQ(values.at("my_email"), "me@example.test");
    const MailTemplate t{Uuid::random(), "Intro", "Hi {{first_name}}", "{{name}}, meet {{other_person}} on {{day}}."};
    // The blank for name is missing from this list because the automatic values fill it; the open
    // ones come in template order.
    EXPECT_EQ(TemplateValues::unfilledBlanks(t, values), (std::vector<std::string>{"other_person", "day"}));
    EXPECT_EQ(TemplateValues::automatic(ComposeDraft{}, std::nullopt, Date{}).count("first_name"), 0u);

    // Sending as another identity: its own name and address.
    account.identities = std::vector{
        MailIdentity(Uuid::random(), "Help Desk", "help@example.test", std::nullopt, "", "", false)};
    draft.identityEmail = "help@example.test";
    // identityEmail selects the identity by address, so "Cy Example" gives way to "Help Desk".
    const auto asAlias = TemplateValues::automatic(draft, account, Date{});
    EXPECT_EQ(asAlias.at("my_name"), "Help Desk");
    EXPECT_EQ(asAlias.at("my_email"), "help@example.test");

    // An empty text fills nothing; spaces count as filled.
    const MailTemplate topic{Uuid::random(), "Topic", "", "Hi {{first_name}}, about {{topic}}"};
    EXPECT_EQ(TemplateValues::unfilledBlanks(topic, {{"first_name", ""}, {"topic", "x"}}),
              (std::vector<std::string>{"first_name"}));
    EXPECT_TRUE(TemplateValues::unfilledBlanks(topic, {{"first_name", "Ann"}, {"topic", "  "}}).empty());
}

TEST(TemplateValues, PreviewLineSkipsTheGreeting) {
    // A greeting with a blank is skipped when plain text follows, but stays when it is the whole
    // body or the next line greets too. A blank body falls back to the subject, and a greeting
    // with a literal name is kept.
    const struct {
        const char* subject;
        const char* body;
        const char* preview;
    } cases[] = {
        {"Thanks", "Hi {{first_name}},\n\n\tThanks for the call. ", "Thanks for the call."},
        {"Thanks", "Hello {{name}}!", "Hello {{name}}!"},
        {"Thanks", "Hi {{a}}\nHello {{b}}", "Hi {{a}}"},
        {"Thanks", "", "Thanks"},
        {"Thanks", " \n\t\n", "Thanks"},
        {"", "", ""},
        {"Thanks", "Hi Ann,\nmore", "Hi Ann,"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemplateValues::previewLine({Uuid::random(), "T", c.subject, c.body}), c.preview) << c.body;
}

}  // namespace
}  // namespace corvane
