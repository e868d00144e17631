// The templates sheet's list and editor against a store in virtual time.
#include <gtest/gtest.h>

#include "MailStore/tests/StoreHarness.h"
#include "MailStore/core/StoreBooks.h"
#include "Settings/qt/TemplatesSettingsModel.h"

namespace corvane::testing {
namespace {

// The model is a member of the derived class, so it is destroyed before the store held by the
// harness it points to.
class TemplatesSettingsModelTest : public StoreHarness {
protected:
    void startWithTemplates(std::vector<MailTemplate> templates) {
        start();
        // Walks a copy, because deleteTemplate changes the list being read. Clearing first leaves
        // only the given templates, so the indexes in the tests hold.
        for (const auto& t : std::vector<MailTemplate>(store->books().templates)) store->deleteTemplate(t.id);
        for (const auto& t : templates) store->saveTemplate(t);
        settle();
        // Connected last, so the model first sees the finished list and not the steps that built
        // it.
        model.setMailStore(store.get());
    }
    const std::vector<MailTemplate>& stored() { return store->books().templates; }
    TemplatesSettingsModel model;
};

TEST_F(TemplatesSettingsModelTest, OpensOnTheFirstTemplateAndEveryKeystrokeIsStoredInPlace) {
    const MailTemplate a{Uuid::random(), "Thanks", "", "Thanks!"};
    const MailTemplate b{Uuid::random(), "Decline", "", "No, thanks."};
    const MailTemplate c{Uuid::random(), "Later", "", "Later."};
    startWithTemplates({a, b, c});
    // Having a store selects nothing; the first template is chosen only by appeared.
    EXPECT_FALSE(model.hasSelection());
    model.appeared();
    EXPECT_EQ(model.selectedIndex(), 0);
    EXPECT_EQ(model.name(), "Thanks");

    model.select(1);
    // "Untitled" is only what the row shows for an empty name, and the store keeps the empty
    // string.
    model.setName("");
    EXPECT_EQ(model.names(), (QStringList{"Thanks", "Untitled", "Later"})) << "the row follows at once";
    EXPECT_EQ(stored()[1].name, "") << "stored as typed";
    model.setBody("No, sorry.");
    model.select(2);
    EXPECT_EQ(stored()[1].body, "No, sorry.") << "what was typed stays after choosing another";
    EXPECT_EQ(stored()[1].id, b.id);
    EXPECT_EQ(model.body(), "Later.");
}

TEST_F(TemplatesSettingsModelTest, AddAndDeleteWithoutTemplates) {
    startWithTemplates({});
    model.appeared();
    EXPECT_FALSE(model.hasSelection());
    EXPECT_EQ(model.blanksText(), "");
    model.add();
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].name, "New Template");
    EXPECT_EQ(stored()[0].subject, "");
    EXPECT_EQ(stored()[0].body, "Hi {{first_name}},\n\n");
    EXPECT_EQ(model.selectedIndex(), 0);
    EXPECT_EQ(model.name(), "New Template");

    // With the only template gone the editor is empty, so the setName below has no template to
    // write to and must not create one.
    model.removeSelected();
    EXPECT_TRUE(stored().empty());
    EXPECT_FALSE(model.hasSelection()) << "nothing else gets selected";
    EXPECT_EQ(model.name(), "");
    model.setName("ignored");
    EXPECT_TRUE(stored().empty()) << "no editor, nothing saved";
}

TEST(TemplatesSettingsBlanks, FooterListsEachBlankOnceSubjectFirst) {
    struct Case {
        std::string subject, body, footer;
    };
    // A repeated blank is listed once, where it first occurs, and the subject's come before the
    // body's. "{{not one}}" contains a space and doesn't count, so that footer falls back to the
    // hint.
    const Case cases[] = {
        {"", "Hi {{first_name}}, on {{date}} {{first_name}}", "Blanks: {{first_name}}, {{date}}"},
        {"About {{topic}}", "Hi {{first_name}}", "Blanks: {{topic}}, {{first_name}}"},
        {"", "No blanks here, {{not one}}", "Add blanks like {{first_name}} or {{topic}}."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplatesSettingsModel::blanksText(c.subject, c.body).toStdString(), c.footer) << c.body;
}

}  // namespace
}  // namespace corvane::testing
