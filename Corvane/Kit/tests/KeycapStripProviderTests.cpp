// A shortcut's caps drawn as one image: the size follows the caps' rule (at least 18 square, a word
// padded, chord caps 2 apart and sequence caps 4), and any key survives the trip through the
// image's address, as the image cache hands it to the provider.
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QUrl>

#include <cmath>

#include "Kit/qt/KeycapStripProvider.h"
#include "QtTestApp.h"

namespace corvane {
namespace {

TEST(KeycapStripProvider, SizesFollowTheCapsRuleAndEveryKeySurvivesItsAddress) {
    test::qtApp();
    QFont font;
    font.setPixelSize(11);
    const QFontMetricsF metrics(font);
    const double word = std::max(18.0, std::ceil(metrics.horizontalAdvance(QStringLiteral("Shift"))) + 8);
    EXPECT_DOUBLE_EQ(KeycapStripProvider::stripSize({QStringLiteral("K")}, false, font).width(), 18);
    EXPECT_DOUBLE_EQ(KeycapStripProvider::stripSize({QStringLiteral("Shift"), QStringLiteral("K")}, false, font).width(), word + 2 + 18);
    EXPECT_DOUBLE_EQ(KeycapStripProvider::stripSize({QStringLiteral("g"), QStringLiteral("i")}, true, font).width(), 18 + 4 + 18);
    EXPECT_TRUE(KeycapStripProvider::stripSize({}, false, font).isEmpty());

    // Keys that mean something in an address come back as they went in: the image of the caps
    // drawn from the address is the image drawn from the keys.
    KeycapStripProvider provider;
    const QStringList keys{QStringLiteral("&"), QStringLiteral("="), QStringLiteral("%2F"), QStringLiteral("↑"),
                           QStringLiteral("#"), QStringLiteral("+")};
    const QColor fill(QStringLiteral("#ffeeeeee")), rule(QStringLiteral("#ff999999")), ink(QStringLiteral("#ff333333"));
    const QUrl url(KeycapStripProvider::source(keys, true, font, fill, rule, ink));
    ASSERT_EQ(url.scheme(), "image");
    ASSERT_EQ(url.host(), "keycaps");
    // What the image cache hands a provider: the address after "image://keycaps/".
    const QString id = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
    QSize size;
    const QImage fromAddress = provider.requestImage(id, &size, {});
    const auto logical = KeycapStripProvider::stripSize(keys, true, font);
    EXPECT_EQ(size, QSize(int(std::ceil(logical.width())), int(std::ceil(logical.height()))));
    EXPECT_EQ(fromAddress, KeycapStripProvider::draw(keys, true, font, fill, rule, ink, size));
    // Drawn at twice the pixels for a screen at twice the scale, as the image asks for it.
    EXPECT_EQ(provider.requestImage(id, nullptr, size * 2).size(), size * 2);
}

}  // namespace
}  // namespace corvane
