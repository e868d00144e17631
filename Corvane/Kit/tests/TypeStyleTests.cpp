// A type token set on a text item in a real engine: its font, and its line spacing between the
// lines of a wrapped Text, Label or TextEdit, which Theme.tokenFont alone cannot give.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQuickItem>

#include "Kit/core/TypeToken.h"
#include "Kit/qt/KitTheme.h"
#include "KitLook.h"

namespace corvane {
namespace {

struct TypeStyleFixture : test::KitLook {
    std::unique_ptr<QObject> root;

    TypeStyleFixture() {
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import QtQuick.Controls
import Corvane.Kit
Item {
    property string words: "The lake was calm this morning and the boats came in early, one after the other."
    property double zoom: 1
    Text { objectName: "text"; width: 160; wrapMode: Text.Wrap; text: words; TypeStyle.token: "reading"; TypeStyle.scale: zoom }
    Label { objectName: "label"; width: 160; wrapMode: Text.Wrap; text: words; TypeStyle.token: "body" }
    TextEdit { objectName: "edit"; width: 160; wrapMode: TextEdit.Wrap; readOnly: true; textFormat: TextEdit.PlainText
               text: words; TypeStyle.token: "reading"; TypeStyle.scale: zoom }
    Text { objectName: "note"; width: 160; wrapMode: Text.Wrap; text: words; TypeStyle.token: "note" }
})",
                          QUrl(QStringLiteral("qrc:/type-style-test.qml")));
        root.reset(component.create());
        if (!root) ADD_FAILURE() << component.errorString().toStdString();
    }

    QQuickItem* item(const char* name) const { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }
};

// The height of a wrapped item's lines over the pitch the token gives them.
double linesOf(QQuickItem* item) { return item->property("lineCount").toDouble(); }
double naturalLine(const TypeToken& token, double scale) { return QFontMetricsF(KitTheme::fontOf(token, scale)).lineSpacing(); }

TEST(TypeStyle, WrappedTextTakesTheTokensFontAndLineSpacing) {
    TypeStyleFixture f;
    ASSERT_TRUE(f.root);
    struct Case {
        const char* item;
        const TypeToken& token;
        double scale;
    };
    for (const double zoom : {1.0, 1.5}) {
        f.root->setProperty("zoom", zoom);
        const Case cases[] = {{"text", TypeToken::reading, zoom},
                              {"label", TypeToken::body, 1},
                              {"edit", TypeToken::reading, zoom},
                              {"note", TypeToken::note, 1}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.item) + " at " + std::to_string(zoom));
            QQuickItem* item = f.item(c.item);
            ASSERT_TRUE(item);
            const QFont font = item->property("font").value<QFont>();
            EXPECT_EQ(font.pixelSize(), int(std::lround(c.token.size * c.scale)));
            EXPECT_EQ(font.weight(), KitTheme::fontOf(c.token, c.scale).weight());
            ASSERT_GE(linesOf(item), 3) << "the words wrap";
            // Reading: 21 - 1.2 x 14 = 4.2 between lines, 6.3 at 1.5; body 2.4; the note none.
            const double pitch = naturalLine(c.token, c.scale) + c.token.lineSpacing(c.scale);
            EXPECT_NEAR(item->height() / linesOf(item), pitch, 0.75);
        }
    }
    EXPECT_NEAR(TypeToken::reading.lineSpacing(1.5), 6.3, 1e-9);
    EXPECT_EQ(TypeToken::note.lineSpacing(1), 0);

    // A new text keeps the spacing in an edit: it comes as new paragraphs.
    f.root->setProperty("zoom", 1.0);
    QQuickItem* edit = f.item("edit");
    edit->setProperty("text", QStringLiteral("First paragraph.\nSecond paragraph.\nThird paragraph."));
    ASSERT_EQ(linesOf(edit), 3);
    EXPECT_NEAR(edit->height() / 3, naturalLine(TypeToken::reading, 1) + TypeToken::reading.lineSpacing(1), 0.75);
}

}  // namespace
}  // namespace corvane
