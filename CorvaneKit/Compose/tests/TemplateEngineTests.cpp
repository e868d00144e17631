/*
 * Checks the filling of {{name}} blanks in mail templates, the values supplied for them
 * automatically, and the lookup of a template from a shortcut typed after a semicolon. The engine
 * tests go from text to tokens and rendered output, then from names, addresses and a fixed instant
 * to a map of values. The trigger tests follow the two steps of a lookup: query finds the typed
 * word at the end of the text, and suggestions ranks the built-in templates against it.
 */
#include <gtest/gtest.h>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "Compose/MailTemplate.h"
#include "Compose/TemplateEngine.h"
#include "Compose/TemplateTrigger.h"

namespace corvane {
namespace {

using Text = TemplateEngine::Text;
using Variable = TemplateEngine::Variable;

TEST(TemplateEngine, FillsBlanks) {
    // One name has an empty value and others used below have none, as the two cases differ: an
    // empty value removes the blank, a missing one leaves it standing.
    const std::map<std::string, std::string> values{{"first_name", "Ann"}, {"empty", ""}};
    // Names match without regard to case or surrounding spaces, so {{ First_Name }} finds
    // first_name. A blank that can't be filled is put back exactly as typed, braces included, and
    // so are an unclosed {{ and a stray }}.
    const struct {
        const char* text;
        const char* filled;
    } cases[] = {
        {"Hi {{ First_Name }}!", "Hi Ann!"},
        {"Hi {{first_name}}, {{topic}}", "Hi Ann, {{topic}}"},
        {"[{{empty}}]", "[]"},
        {"{{not a name}} {{}} {{a.b}}", "{{not a name}} {{}} {{a.b}}"},
        {"{{aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa}}",
         "{{aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa}}"},  // 41
        {"Price {{", "Price {{"},
        {"}} {{x}}", "}} {{x}}"},
        {"{{\u00E9t\u00E9-2}}", "{{\u00E9t\u00E9-2}}"},
    };
    for (const auto& c : cases) EXPECT_EQ(TemplateEngine::render(c.text, values), c.filled) << c.text;

    EXPECT_EQ(TemplateEngine::tokenize("no blanks"), (std::vector<TemplateEngine::Token>{Text{"no blanks"}}));
    // The token list starts with a text token even when the blank comes first, but no empty text
    // follows the last blank.
    EXPECT_EQ(TemplateEngine::tokenize("{{x}}"),
              (std::vector<TemplateEngine::Token>{Text{""}, Variable{"x"}}));
    // The index ties this check to the order of the built-in templates, so inserting one before it
    // breaks the test.
    EXPECT_EQ(
        MailTemplate::builtIns()[1].variables(),
        (std::vector<std::string>{"topic", "first_name", "date", "next_step", "deadline", "my_first_name"}));
    EXPECT_EQ(TemplateEngine::label("next_step"), "Next step");
    EXPECT_FALSE(
        decodeJson<MailTemplate>(R"({"id":"5E1F0000-0000-4000-8000-000000000001","name":"x","body":""})"));
}

TEST(TemplateEngine, AutomaticValues) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar adopts the time zone pointer and deletes it, so nothing here has to free it.
    const icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone("Europe/Berlin"), status);
    const Date date = *iso8601::parse("2026-03-05T14:07:00Z");  // a Thursday, 15:07 in Berlin

    // With no recipient name, the address supplies one: jane.doe gives Jane and Doe, and "name"
    // becomes the first name alone.
    const auto us = TemplateEngine::automaticValues(std::nullopt, "jane.doe@example.com", "Cher",
                                                    "cher@example.com", date, calendar, icu::Locale("en_US"));
    // Comparing the whole map also catches extra keys. The narrow no-break space before PM comes
    // from ICU's locale data, so data that formats the time with an ordinary space would fail
    // here.
    EXPECT_EQ(us, (std::map<std::string, std::string>{{"first_name", "Jane"},
                                                      {"last_name", "Doe"},
                                                      {"name", "Jane"},
                                                      {"email", "jane.doe@example.com"},
                                                      {"my_name", "Cher"},
                                                      {"my_first_name", "Cher"},
                                                      {"my_email", "cher@example.com"},
                                                      {"date", "March 5, 2026"},
                                                      {"time", "3:07\u202FPM"},
                                                      {"weekday", "Thursday"}}));
    const auto de = TemplateEngine::automaticValues("Doe, Jane", std::nullopt, std::nullopt, std::nullopt,
                                                    date, calendar, icu::Locale("de_DE"));
    // Without an address no first_name is filled in, although nameParts can split this same name.
    EXPECT_FALSE(de.contains("first_name"));
    EXPECT_EQ(de.at("date"), "5. M\u00E4rz 2026");
    EXPECT_EQ(de.at("time"), "15:07");
    // A comma means the last name comes first, so the parts are swapped.
    EXPECT_EQ(TemplateEngine::nameParts("Doe, Jane", ""),
              (std::pair<std::string, std::string>{"Jane", "Doe"}));
    // A blank name falls back to the part before the @, split at _ and -. The first and last
    // pieces are used, and "lee" is dropped.
    EXPECT_EQ(TemplateEngine::nameParts("  ", "ann_lee-smith@x.org"),
              (std::pair<std::string, std::string>{"Ann", "Smith"}));
}

TEST(TemplateTrigger, FindsTheShortcutAtTheCaret) {
    using Query = TemplateTrigger::Query;
    // The semicolon counts at the start of the text or after a space, an opening parenthesis or
    // U+FFFC. Directly after a letter or full stop it is ordinary punctuation. It needs 1 to 32
    // characters after it, and an emoji among them cancels the match.
    const struct {
        std::string text;
        std::optional<Query> query;
    } cases[] = {
        {"Thanks;qu", std::nullopt},
        {"Thanks ;qu", Query{"qu", 7, 3}},
        {";", std::nullopt},
        {";q", Query{"q", 0, 2}},
        {"(;abc", Query{"abc", 1, 4}},
        {"\uFFFC;abc", Query{"abc", 1, 4}},
        {"a.;abc", std::nullopt},
        {";" + std::string(32, 'a'), Query{std::string(32, 'a'), 0, 33}},
        {";" + std::string(33, 'a'), std::nullopt},
        {" ;a\U0001F600", std::nullopt},
        {"x ;\u00E9t\u00E9", Query{"\u00E9t\u00E9", 2, 4}},
    };
    for (const auto& c : cases) EXPECT_EQ(TemplateTrigger::query(c.text), c.query) << c.text;
}

TEST(TemplateTrigger, RanksTemplates) {
    const auto& all = MailTemplate::builtIns();
    // Reduces suggestions to their names, which makes both the choice and the order comparable.
    const auto names = [&](std::string_view typed, std::size_t limit = 6) {
        std::vector<std::string> out;
        for (const MailTemplate& t : TemplateTrigger::suggestions(typed, all, limit)) out.push_back(t.name);
        return out;
    };
    EXPECT_EQ(names("q"), (std::vector<std::string>{"Quick thanks"}));
    // "mf" finds the template whose words begin with m and f.
    EXPECT_EQ(names("mf"), (std::vector<std::string>{"Meeting follow-up"}));
    EXPECT_EQ(names("dec"), (std::vector<std::string>{"Polite decline"}));
    // All three names contain a t. The one with a word starting with it comes first.
    EXPECT_EQ(names("t"), (std::vector<std::string>{"Quick thanks", "Meeting follow-up", "Polite decline"}));
    // Case and accents are ignored in matching.
    EXPECT_EQ(names("M\u00C9ET"), (std::vector<std::string>{"Meeting follow-up"}));
    EXPECT_EQ(names("q", 0), (std::vector<std::string>{}));
    // With nothing typed, templates are offered up to the limit.
    EXPECT_EQ(names("", 2), (std::vector<std::string>{"Quick thanks", "Meeting follow-up"}));
    EXPECT_EQ(TemplateTrigger::score("mf", "Meeting follow-up"), 3);
    // No match is nullopt, which can't be confused with a numeric score.
    EXPECT_EQ(TemplateTrigger::score("zz", "Meeting follow-up"), std::nullopt);
}

}  // namespace
}  // namespace corvane
