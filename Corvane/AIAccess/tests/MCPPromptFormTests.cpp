#include <gtest/gtest.h>

#include "AIAccess/core/MCPPromptForm.h"

namespace corvane {
namespace {

MCPPromptRequest withChoices(std::vector<MCPPromptChoice> choices) {
    MCPPromptRequest request;
    request.choices = std::move(choices);
    return request;
}

TEST(MCPPromptForm, ConfirmWorksOnlyOnceArmedAndWithAChoiceTicked) {
    MCPPromptForm form(withChoices({{"readMetadata", "", "", true}, {"send", "", "", false}}));
    // A stray click the moment the panel appears approves nothing.
    EXPECT_FALSE(form.confirmEnabled());
    EXPECT_EQ(form.confirm(), std::nullopt);
    form.arm();
    EXPECT_EQ(form.confirm(), (MCPPromptAnswer{true, {"readMetadata"}}));
    form.setChosen("readMetadata", false);
    EXPECT_EQ(form.confirm(), std::nullopt);
    form.setChosen("send", true);
    EXPECT_EQ(form.confirm(), (MCPPromptAnswer{true, {"send"}}));
    EXPECT_EQ(MCPPromptForm::cancel(), MCPPromptAnswer::refusal());

    MCPPromptForm noChoices(withChoices({}));
    EXPECT_EQ(noChoices.confirm(), std::nullopt);
    noChoices.arm();
    EXPECT_EQ(noChoices.confirm(), (MCPPromptAnswer{true, {}}));
}

TEST(MCPPromptForm, RecipientsAreCountedAndNamedForAssistiveTechnologies) {
    struct Case {
        std::vector<MCPPromptRequest::RecipientGroup> groups;
        std::string summary;
        std::string label;
    };
    const std::vector<Case> cases = {
        {{{"To", {"a@x"}}}, "1 recipient", "Recipients: To a@x"},
        {{{"To", {}}, {"Cc", {}}}, "0 recipients", "Recipients: To ; Cc "},
        {{{"To", {"a@x", "b@x", "c@x"}}, {"Cc", {"d@x"}}}, "4 recipients", "Recipients: To a@x, b@x, c@x; Cc d@x"},
    };
    for (const auto& test : cases) {
        MCPPromptRequest request;
        request.recipients = test.groups;
        const MCPPromptForm form(request);
        EXPECT_EQ(form.recipientsSummary(), test.summary);
        EXPECT_EQ(form.recipientsAccessibleLabel(), test.label);
    }
}

}  // namespace
}  // namespace corvane
