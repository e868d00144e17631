#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPalette>
#include <QRawFont>
#include <QSignalSpy>
#include <QTextLayout>

#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Platform/DefaultsDomain.h"
#include "QtTestApp.h"
#include "TempDefaults.h"

namespace corvane {
namespace {

using test::TempDefaults;

struct ThemeFixture {
    TempDefaults temp;
    DefaultsDomain defaults{temp.file};
    TandrelThemeStore store{defaults};
    DesktopAppearance desktop{QDBusConnection(QStringLiteral("no-bus"))};
    KitTheme theme{(test::qtApp(), store), desktop};
};

QColor windowColor() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Window); }

TEST(KitTheme, ForcesTheChosenAppearanceThroughTheApplicationPalette) {
    ThemeFixture f;
    EXPECT_FALSE(f.theme.dark());  // no portal: no preference, light
    QSignalSpy changed(&f.theme, &KitTheme::changed);
    f.theme.setMode(QStringLiteral("dark"));
    EXPECT_TRUE(f.theme.dark());
    EXPECT_EQ(windowColor(), QColor(0x1E, 0x1E, 0x1E));
    EXPECT_EQ(f.theme.colors().value("page").value<QColor>(), QColor(0x1E, 0x1E, 0x1E));
    // A light-only theme wins over the dark mode; the picker turns off and the footer says why.
    f.theme.setThemeID(QStringLiteral("paper"));
    EXPECT_FALSE(f.theme.dark());
    EXPECT_EQ(windowColor(), QColor(0xFB, 0xF8, 0xF1));
    EXPECT_FALSE(f.theme.modeEnabled());
    EXPECT_EQ(f.theme.footer(), QStringLiteral("Paper is a light-only theme."));
    EXPECT_EQ(f.theme.mode(), QStringLiteral("dark"));
    f.theme.setThemeID(QStringLiteral("nord"));
    EXPECT_TRUE(f.theme.dark());
    EXPECT_EQ(f.theme.footer(), QStringLiteral("Nord is a dark-only theme."));
    EXPECT_EQ(f.theme.tokens().value("accent").value<QColor>(), QColor(0x88, 0xC0, 0xD0));
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight), QColor(0x88, 0xC0, 0xD0));
    f.theme.setThemeID(QStringLiteral("graphite"));
    EXPECT_TRUE(f.theme.modeEnabled());
    EXPECT_TRUE(f.theme.footer().isEmpty());
    EXPECT_EQ(changed.count(), 4);
    f.theme.setThemeID(QStringLiteral("graphite"));
    EXPECT_EQ(changed.count(), 4);

    // The swatches: one per theme, the chosen one selected, each in the window's appearance.
    auto swatches = f.theme.themes();
    ASSERT_EQ(swatches.size(), 8);
    EXPECT_TRUE(swatches[1].toMap().value("selected").toBool());
    EXPECT_EQ(swatches[1].toMap().value("background").value<QColor>(), QColor(0x1A, 0x1A, 0x1C));
    EXPECT_EQ(swatches[3].toMap().value("background").value<QColor>(), QColor(0xFB, 0xF8, 0xF1));
}

TEST(KitTheme, ThemedRootPublishesTheThemeAndItsAccent) {
    ThemeFixture f;
    struct Case {
        const char* theme;
        const char* mode;
        const char* published;
        QColor tint;  // invalid: the desktop's accent stays
    } cases[] = {
        {"midnight", "light", "midnight", QColor(0x7A, 0xA2, 0xFF)},
        {"graphite", "dark", "graphite", QColor(0xA8, 0xA8, 0xB3)},
        {"graphite", "light", "graphite", QColor(0x5B, 0x5B, 0x66)},
        {"system", "system", "system", QColor()},
        {"ocean", "dark", "system", QColor()},
    };
    for (const auto& c : cases) {
        f.theme.setThemeID(QString::fromLatin1(c.theme));
        f.theme.setMode(QString::fromLatin1(c.mode));
        EXPECT_EQ(f.theme.publishedThemeID(), QLatin1String(c.published)) << c.theme;
        EXPECT_EQ(f.theme.tint(), c.tint) << c.theme << " " << c.mode;
    }
    // A staggered list: 0.04 s a place, no longer growing from the thirteenth item on.
    EXPECT_EQ(f.theme.appearDelay(0), 0);
    EXPECT_DOUBLE_EQ(f.theme.appearDelay(5), 0.2);
    EXPECT_DOUBLE_EQ(f.theme.appearDelay(12), 0.48);
    EXPECT_DOUBLE_EQ(f.theme.appearDelay(19), 0.48);
}

// The screenshot tool's captures show another theme, or each appearance, without storing either:
// the themed one also puts its theme into the snapshot the reader's page is drawn from, before
// the views hear of it, and the stored one back after.
TEST(KitTheme, CapturesShowAnotherThemeOrAppearanceWithoutStoringIt) {
    ThemeFixture f;
    std::vector<std::string> snapshots;
    QObject::connect(&f.theme, &KitTheme::changed, &f.theme,
                     [&] { snapshots.push_back(TandrelThemeStore::currentThemeSnapshot().id); });
    f.theme.showThemeForCapture(QStringLiteral("nord"));
    EXPECT_TRUE(f.theme.dark());
    EXPECT_EQ(f.theme.publishedThemeID(), QStringLiteral("nord"));
    EXPECT_EQ(TandrelThemeStore::currentThemeSnapshot().id, "nord");
    f.theme.showThemeForCapture(QString());
    EXPECT_FALSE(f.theme.dark());
    EXPECT_EQ(TandrelThemeStore::currentThemeSnapshot().id, "system");
    EXPECT_EQ(snapshots, (std::vector<std::string>{"nord", "system"}));

    f.theme.showAppearanceForCapture(QStringLiteral("dark"));
    EXPECT_TRUE(f.theme.dark());
    EXPECT_EQ(windowColor(), QColor(0x1E, 0x1E, 0x1E));
    EXPECT_EQ(f.theme.mode(), QStringLiteral("system"));
    f.theme.showAppearanceForCapture(QStringLiteral("light"));
    EXPECT_FALSE(f.theme.dark());
    f.theme.showAppearanceForCapture(QString());
    EXPECT_FALSE(f.theme.dark());  // no portal: the desktop's light
    EXPECT_EQ(f.defaults.text("tandrel.appearance"), std::nullopt);
    EXPECT_EQ(f.defaults.text("tandrel.theme"), std::nullopt);

    // A light-only theme keeps its light in the pair's dark picture, as the dark mode leaves it.
    f.theme.setThemeID(QStringLiteral("paper"));
    f.theme.showAppearanceForCapture(QStringLiteral("dark"));
    EXPECT_FALSE(f.theme.dark());
    f.theme.showAppearanceForCapture(QString());
}

TEST(KitTheme, TypeScaleFontsAndFixedWidthDigits) {
    ThemeFixture f;
    auto body = f.theme.font(QStringLiteral("body"));
    EXPECT_EQ(body.pixelSize(), 13);
    EXPECT_EQ(body.weight(), QFont::Normal);
    EXPECT_EQ(QFontInfo(body).family(), QStringLiteral("Inter"));
    auto title = f.theme.font(QStringLiteral("title"), false, 2);
    EXPECT_EQ(title.pixelSize(), 40);
    EXPECT_EQ(title.weight(), QFont::DemiBold);
    EXPECT_DOUBLE_EQ(title.letterSpacing(), -0.5);
    EXPECT_EQ(f.theme.lineHeight(QStringLiteral("reading"), 1.25), 26.5);
    // Requested sizes snap onto the scale in the requested weight; 14 never survives.
    EXPECT_EQ(f.theme.stationery(14, 400).pixelSize(), 13);
    EXPECT_EQ(f.theme.stationery(14, 900).weight(), QFont::Bold);
    EXPECT_EQ(f.theme.stationery(10.75, 700).pixelSize(), 11);
    EXPECT_EQ(f.theme.stationery(40).pixelSize(), 32);
    // Every digit of the tabular faces takes one width, so columns of numbers line up.
    for (const auto& font : {f.theme.font(QStringLiteral("numeral")), f.theme.font(QStringLiteral("body"), true),
                             f.theme.tokenFont(QStringLiteral("count"))}) {
        QFontMetricsF metrics(font);
        auto zero = metrics.horizontalAdvance(QLatin1Char('0'));
        for (char digit = '1'; digit <= '9'; ++digit) {
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), zero) << font.family().toStdString() << digit;
        }
    }
    EXPECT_EQ(QFontInfo(f.theme.font(QStringLiteral("mono"))).family(), f.theme.monoFamily());
}

// Subjects in the scripts mail arrives in: none may fall to the empty box (glyph 0 of the face
// that ends up drawing it).
TEST(KitTheme, EveryScriptFindsAFace) {
    ThemeFixture f;
    const QString subjects[] = {
        QStringLiteral("会议纪要：下周一的产品评审"), QStringLiteral("来週の打ち合わせについて"),
        QStringLiteral("다음 주 회의 일정 안내"),   QStringLiteral("تأكيد الحجز الخاص بك"),
        QStringLiteral("אישור ההזמנה שלך"),         QStringLiteral("आपका ऑर्डर भेज दिया गया है"),
        QStringLiteral("Party tonight 🎉🍕 — see you 👋"), QStringLiteral("Ünïcödé Ελληνικά Кириллица"),
    };
    for (const auto& style : {QStringLiteral("body"), QStringLiteral("headline")}) {
        for (const auto& subject : subjects) {
            QTextLayout layout(subject, f.theme.font(style));
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            int glyphs = 0;
            for (const auto& run : layout.glyphRuns()) {
                for (auto index : run.glyphIndexes()) {
                    ++glyphs;
                    EXPECT_NE(index, 0u) << subject.toStdString() << " in " << run.rawFont().familyName().toStdString();
                }
            }
            EXPECT_GT(glyphs, 0) << subject.toStdString();
        }
    }
}

}  // namespace
}  // namespace corvane
