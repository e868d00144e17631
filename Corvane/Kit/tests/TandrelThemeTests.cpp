/*
 * Checks the themes from their table to the stored choice. An id leads to a theme, the theme to a
 * light or dark palette, and the palette to colours, with the system's colours or a fallback where
 * the system theme is used. The theme and the chosen mode together decide the forced appearance
 * and the tint. The store reads both choices from the defaults, writes changes back and tells an
 * applier and its observers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Kit/core/SystemColors.h"
#include "Kit/core/TandrelTheme.h"
#include "Kit/core/TandrelThemeColor.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/core/TandrelThemed.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

using Token = TandrelThemeColor::Token;

// Each instance has a folder with a random name, so tests do not see each other's settings.
// Declare it before the DefaultsDomain that uses its file, so the folder is removed last.
struct TempDefaults {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("theme-store-" + Uuid::random().string());
    std::filesystem::path file = folder / "Defaults.json";
    TempDefaults() { std::filesystem::create_directories(folder); }
    ~TempDefaults() { std::filesystem::remove_all(folder); }
};

TEST(TandrelTheme, BuiltInTableOrderNamesAndSingleAppearance) {
    auto all = TandrelTheme::all();
    ASSERT_EQ(all.size(), 8u);
    const char* ids[] = {"system", "graphite", "rose-pine", "paper", "solarized-light", "midnight", "nord", "solarized-dark"};
    // From "paper" on, each theme has one palette only; the first three have both.
    const bool single[] = {false, false, false, true, true, true, true, true};
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].id, ids[i]);
        EXPECT_EQ(all[i].isSingleAppearance(), single[i]) << ids[i];
        // A palette may be missing, so each is looked at only if present; one in the wrong slot
        // would show by its isDark.
        if (all[i].light) {
            EXPECT_FALSE(all[i].light->isDark) << ids[i];
        }
        if (all[i].dark) {
            EXPECT_TRUE(all[i].dark->isDark) << ids[i];
        }
    }
    EXPECT_EQ(TandrelTheme::theme("rose-pine").name, "Ros\u00e9 Pine");
    EXPECT_EQ(TandrelTheme::system().name, "Default");
    // The system palettes differ only by isDark, and that is enough to make them unequal.
    EXPECT_NE(*TandrelTheme::system().light, *TandrelTheme::system().dark);
}

TEST(TandrelTheme, LookupIsExactAndFallsBackToSystem) {
    // Neither case nor spaces are forgiven: "System" and " nord" fall back just as the unknown
    // "ocean" does.
    for (const char* id : {"System", "", "ocean", " nord"}) {
        EXPECT_EQ(TandrelTheme::theme(id).id, "system") << id;
    }
    const auto& nord = TandrelTheme::theme("nord");
    EXPECT_EQ(nord.name, "Nord");
    EXPECT_FALSE(nord.light);
    // A missing palette is replaced by the one the theme has.
    EXPECT_TRUE(nord.palette(false).isDark);
    EXPECT_FALSE(TandrelTheme::paper().palette(true).isDark);
    EXPECT_EQ(TandrelTheme::paper().palette(true).background, 0xFBF8F1u);
}

TEST(TandrelThemeColor, TokensResolveToPaletteOrSystemColours) {
    // A dark set of system colours with the accent 0x3584E4, which the unknown theme id further
    // down must give back.
    auto system = SystemColors::standard(true, KitColor::hex(0x3584E4));
    // The system theme shows every system colour, the separator included.
    for (auto token : TandrelThemeColor::allTokens()) {
        EXPECT_EQ(TandrelThemeColor::resolve(token, TandrelThemeColor::palette("system", true), system),
                  system.color(token))
            << TandrelThemeColor::rawValue(token);
    }
    const auto& graphiteDark = TandrelThemeColor::palette("graphite", true);
    // A theme with its own palette supplies its own separator and text colours, even though the
    // system set is passed in.
    EXPECT_EQ(TandrelThemeColor::resolve(Token::separator, graphiteDark, system), KitColor::hex(0xECECEE, 0.1));
    EXPECT_EQ(TandrelThemeColor::resolve(Token::textSecondary, graphiteDark, system), KitColor::hex(0xA2A2AA));
    // A light-only theme keeps its light palette in a dark window; an unknown id is the system theme.
    EXPECT_EQ(TandrelThemeColor::resolve(Token::background, TandrelThemeColor::palette("paper", true), system),
              KitColor::hex(0xFBF8F1));
    EXPECT_EQ(TandrelThemeColor::resolve(Token::accent, TandrelThemeColor::palette("gone", true), system),
              KitColor::hex(0x3584E4));
    // With a fallback: the system theme yields the fallback, Nord its own surface.
    auto fallback = KitColor::hex(0x123456);
    // Here a single colour takes the place of the system set, and it is used only when the theme
    // has no colour of its own.
    EXPECT_EQ(TandrelThemeColor::resolve(Token::surface, TandrelThemeColor::palette("system", false), fallback), fallback);
    EXPECT_EQ(TandrelThemeColor::resolve(Token::surface, TandrelThemeColor::palette("nord", false), fallback),
              KitColor::hex(0x343B49));
    EXPECT_EQ(TandrelThemeColor::tokenFromRaw("separator"), Token::separator);
    // Token names are matched exactly, and an unknown one gives no token instead of a default.
    EXPECT_EQ(TandrelThemeColor::tokenFromRaw("Separator"), std::nullopt);
    EXPECT_EQ(TandrelThemeColor::tokenFromRaw("textTertiary"), Token::textTertiary);
}

TEST(TandrelThemed, PreferredSchemeAndTintFollowThemeThenMode) {
    using M = TandrelAppearanceMode;
    using F = ForcedAppearance;
    // A theme with one palette decides the scheme: midnight is dark in light mode and paper light
    // in dark mode. A theme with both follows the mode, and system mode forces nothing. The tint
    // follows the dark flag, so rose-pine gives 0xC4A7E7 in a dark window and 0x907AA9 in a light
    // one; the system theme and unknown ids have none.
    struct Case {
        const char* theme;
        M mode;
        std::optional<F> scheme;
        bool dark;  // the window's appearance for the tint
        std::optional<std::uint32_t> tint;
    } cases[] = {
        {"midnight", M::light, F::dark, true, 0x7AA2FF},
        {"graphite", M::dark, F::dark, true, 0xA8A8B3},
        {"graphite", M::light, F::light, false, 0x5B5B66},
        {"system", M::system, std::nullopt, false, std::nullopt},
        {"unknown", M::system, std::nullopt, true, std::nullopt},
        {"rose-pine", M::system, std::nullopt, true, 0xC4A7E7},
        {"rose-pine", M::system, std::nullopt, false, 0x907AA9},
        {"paper", M::dark, F::light, false, 0xB4572E},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        EXPECT_EQ(TandrelThemed::preferredScheme(c.theme, c.mode), c.scheme);
        auto tint = TandrelThemed::tint(c.theme, c.dark);
        // Only the rgb value is compared, and a missing tint stays missing instead of turning into
        // 0.
        EXPECT_EQ(tint ? std::optional(tint->rgb) : std::nullopt, c.tint);
    }
    // An unknown id is published as "system", although the store itself keeps the id it read.
    EXPECT_EQ(TandrelThemed::publishedThemeID("unknown"), "system");
    EXPECT_EQ(TandrelThemed::publishedThemeID("nord"), "nord");
}

TEST(TandrelThemeStore, LoadsStoredChoicesExactly) {
    struct Case {
        std::optional<std::string> theme, appearance;
        std::string themeID;
        TandrelAppearanceMode mode;
    } cases[] = {
        {std::nullopt, std::nullopt, "system", TandrelAppearanceMode::system},
        {"nord", "dark", "nord", TandrelAppearanceMode::dark},
        {"ocean", "Dark", "ocean", TandrelAppearanceMode::system},  // unknown id kept, wrong case ignored
        {"graphite", "light", "graphite", TandrelAppearanceMode::light},
    };
    for (const auto& c : cases) {
        // A new file for each case, filled before the store is built, because the store takes its
        // choices from the defaults at construction. A case without a value leaves its key absent.
        TempDefaults temp;
        DefaultsDomain defaults(temp.file);
        if (c.theme) {
            ASSERT_TRUE(defaults.set("tandrel.theme", *c.theme));
        }
        if (c.appearance) {
            ASSERT_TRUE(defaults.set("tandrel.appearance", *c.appearance));
        }
        TandrelThemeStore store(defaults);
        EXPECT_EQ(store.themeID(), c.themeID);
        EXPECT_EQ(store.mode(), c.mode);
        // Compared with the store's theme and not with themeID, because an unknown id such as
        // "ocean" is kept while no theme in the table bears it.
        EXPECT_EQ(TandrelThemeStore::currentThemeSnapshot().id, store.theme().id);
    }
}

TEST(TandrelThemeStore, ChangesWriteApplyAndNotifyOnlyWhenDifferent) {
    TempDefaults temp;
    DefaultsDomain defaults(temp.file);
    TandrelThemeStore store(defaults);
    EXPECT_EQ(store.appearanceName(), std::nullopt);
    std::vector<std::optional<ForcedAppearance>> applied;
    int notified = 0;
    // No applier is set yet, so applied gets no entry from this call.
    store.applyAppearance();  // before the application exists: only the snapshot
    store.setApplier([&](std::optional<ForcedAppearance> a) { applied.push_back(a); });
    store.observe([&] { ++notified; });

    store.setMode(TandrelAppearanceMode::light);
    store.setThemeID("nord");  // dark-only wins over the light mode
    EXPECT_EQ(defaults.text("tandrel.appearance"), "light");
    EXPECT_EQ(defaults.text("tandrel.theme"), "nord");
    EXPECT_EQ(TandrelThemeStore::currentThemeSnapshot().id, "nord");
    store.setThemeID("graphite");
    store.setThemeID("paper");
    store.setMode(TandrelAppearanceMode::dark);  // stored, yet paper stays light
    EXPECT_EQ(defaults.text("tandrel.appearance"), "dark");
    using F = ForcedAppearance;
    // One entry for each change: light mode gives light, nord dark, graphite light again because
    // the mode is still light, paper light, and dark mode with paper light once more. A change of
    // choice is applied and notified even when the resulting appearance stays the same.
    std::vector<std::optional<F>> expected = {F::light, F::dark, F::light, F::light, F::light};
    EXPECT_EQ(applied, expected);
    EXPECT_EQ(notified, 5);

    // The same value again: nothing stored, written, applied or notified.
    ASSERT_TRUE(defaults.remove("tandrel.theme"));
    store.setThemeID("paper");
    store.setMode(TandrelAppearanceMode::dark);
    EXPECT_EQ(defaults.text("tandrel.theme"), std::nullopt);
    EXPECT_EQ(applied.size(), 5u);
    EXPECT_EQ(notified, 5);
}

}  // namespace
}  // namespace corvane
