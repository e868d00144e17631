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
    EXPECT_EQ(values.at("email"), "ann@example.test");
    EXPECT_EQ(values.at("my_first_name"), "Cy");
    EXPECT_EQ(values.at("my_email"), "me@example.test");
    const MailTemplate t{Uuid::random(), "Intro", "Hi {{first_name}}", "{{name}}, meet {{other_person}} on {{day}}."};
    EXPECT_EQ(TemplateValues::unfilledBlanks(t, values), (std::vector<std::string>{"other_person", "day"}));
    EXPECT_EQ(TemplateValues::automatic(ComposeDraft{}, std::nullopt, Date{}).count("first_name"), 0u);
}

}  // namespace
}  // namespace corvane
