#include <gtest/gtest.h>

#include <QVariantMap>

#include "Kit/core/AboutVersion.h"
#include "Kit/core/MakerSite.h"
#include "Kit/core/TandrelHelpMenu.h"
#include "Kit/qt/TandrelAboutView.h"

namespace corvane {
namespace {

TEST(TandrelHelpMenu, SixLinksOnTheMakersSiteOnlyTheWebsiteStartingASection) {
    const auto links = TandrelHelpMenu::links("corvane", "Corvane");
    ASSERT_EQ(links.size(), 6u);
    const std::string site = MakerSite::url("");
    // The vectors are compared element by element, so the order of the links counts as much as
    // their texts.
    const std::vector<TandrelHelpLink> expected = {
        {"Corvane Documentation", "Docs", site + "/docs/corvane", false},
        {"Corvane Guides", "Guides", site + "/guides#corvane", false},
        {"Contact Support", "Support", site + "/support", false},
        {"Tandrel Website", "Website", site + "/", true},
        {"Terms of Use", "Terms", site + "/terms", false},
        {"Privacy Policy", "Privacy", site + "/privacy", false},
    };
    EXPECT_EQ(links, expected);
    EXPECT_EQ(links[0].id(), site + "/docs/corvane");
}

TEST(TandrelHelpMenu, SlugsAreLowerCasedAndStrippedToLettersNumbersAndHyphens) {
    // Letters outside ASCII stay, as the é in "café-2" shows, while the underscore and the dot of
    // "my_app.v2" go. A slug with nothing left, such as "!!! ...", becomes "tandrel".
    const std::pair<const char*, const char*> cases[] = {
        {"corvane", "corvane"}, {"Hello World!", "helloworld"}, {"!!! ...", "tandrel"}, {"", "tandrel"},
        {"Café-2", "café-2"},   {"my_app.v2", "myappv2"},
    };
    for (const auto& [slug, normalised] : cases) EXPECT_EQ(TandrelHelpMenu::normalisedSlug(slug), normalised) << slug;
}

TEST(TandrelAboutView, TheVersionLineLeavesOutARepeatedOrMissingBuild) {
    struct Case {
        BundleInfo::Dictionary info;
        const char* line;
    };
    // A build equal to the version is dropped, and a missing version reads as 1.0. Values that are
    // not strings count as missing: the number 3 and true give "Version 1.0".
    const Case cases[] = {
        {{{"CFBundleShortVersionString", std::string("1.2")}, {"CFBundleVersion", std::string("345")}},
         "Version 1.2 (345)"},
        {{{"CFBundleShortVersionString", std::string("1.2")}, {"CFBundleVersion", std::string("1.2")}}, "Version 1.2"},
        {{{"CFBundleVersion", std::string("345")}}, "Version 1.0 (345)"},
        {{}, "Version 1.0"},
        {{{"CFBundleShortVersionString", std::int64_t{3}}, {"CFBundleVersion", true}}, "Version 1.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(AboutVersion::line(c.info), c.line);
}

TEST(TandrelAboutView, ShowsTheShortHelpTitlesWithoutTheSiteAndTheCopyrightOnlyWhenThereIsOne) {
    TandrelAboutView about("Corvane", "Email Client", "corvane", {{"NSHumanReadableCopyright", std::string("© 2026 Tandrel")}});
    QStringList titles;
    for (const auto& link : about.links()) titles << link.toMap().value("title").toString();
    EXPECT_EQ(titles, (QStringList{"Docs", "Guides", "Support", "Terms", "Privacy"}));
    // The website link is left out of the titles above; the view offers the host name for it
    // instead.
    EXPECT_EQ(about.siteTitle().toStdString(), std::string(MakerSite::host()));
    EXPECT_TRUE(about.hasCopyright());
    EXPECT_EQ(about.copyright(), QStringLiteral("© 2026 Tandrel"));
    EXPECT_EQ(about.suiteLine(), QStringLiteral("Part of Tandrel — 14 apps"));

    TandrelAboutView bare("Corvane", "Email Client", "corvane", {{"NSHumanReadableCopyright", std::int64_t{1}}});
    EXPECT_FALSE(bare.hasCopyright());
    EXPECT_EQ(bare.versionLine(), QStringLiteral("Version 1.0"));
}

}  // namespace
}  // namespace corvane
