#include <gtest/gtest.h>

#include <functional>

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "Compose/MailTemplate.h"
#include "Compose/RichCompose.h"
#include "Compose/RichParagraph.h"
#include "Compose/RichRun.h"
#include "Kit/qt/AccessibleQuiet.h"
#include "Kit/tests/QtTestApp.h"
#include "MIME/MailAddress.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/RecipientFieldModel.h"

namespace corvane {
namespace {

// A view of this folder in a window, over a stand-in of the kit's theme.
class WritingViewFixture : public ::testing::Test {
protected:
    // The types have to be registered before a view that imports Corvane.Kit is loaded, or the
    // import fails. Registration holds for the whole process, so once per suite is enough.
    static void SetUpTestSuite() {
        test::qtApp();
        ComposeEditorController::registerType();
        RecipientFieldModel::registerType();
        // The theme is a plain script object with the properties listed here. The parentheses make
        // the script an expression; without them the opening brace would start a block.
        qmlRegisterSingletonType("Corvane.Kit", 1, 0, "Theme", [](QQmlEngine*, QJSEngine* js) {
            return js->evaluate(
                QStringLiteral("({ colors: { ink: 'black', inkSoft: 'gray', inkFaint: 'silver', accent: "
                               "'blue', alert: 'red',"
                               "             card: 'white', rule: 'gray', accentWash: 'lightblue' },"
                               "   flat: { surface: 'white', hairlineBorder: 'gray' }, fontFamily: 'Sans',"
                               "   alpha: function(c, a) { return c } })"));
        });
        // The kit's avatar and key caps as plain items: their looks are the kit's own tests' business.
        static QTemporaryDir kit;
        // The directory above is static because a type registered by URL is read from its file
        // when a view first uses it, so the files have to outlive this function.
        const std::pair<const char*, const char*> standIns[] = {
            {"Avatar",
             "Item { property string name; property string email; property real size: 24; "
             "width: size; height: size }"},
            {"KeycapHint", "Item { property var keys: []; property string text; width: 16; height: 16 }"}};
        for (const auto& [name, body] : standIns) {
            const QString path = kit.filePath(QString::fromLatin1(name) + QStringLiteral(".qml"));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) file.write(QByteArray("import QtQuick\n") + body + "\n");
            file.close();
            qmlRegisterType(QUrl::fromLocalFile(path), "Corvane.Kit", 1, 0, name);
        }
        // The kit's announcer itself: it takes part in the fields' Tab chains.
        AccessibleQuiet::registerType();
        qmlRegisterType(QUrl::fromLocalFile(QStringLiteral(CORVANE_FIXTURES_DIR "/../../Corvane/Kit/qml/Announcer.qml")),
                        "Corvane.Kit", 1, 0, "Announcer");
    }

    // Gives the view's root item, or null when the window can't be made. It uses EXPECT because
    // ASSERT needs a function without a return value; callers therefore assert on the result. The
    // view fills a window of 480 by 320, a size that the popup and drag checks depend on.
    QQuickItem* load(const char* view) {
        const QString file = QStringLiteral(CORVANE_FIXTURES_DIR "/../../Corvane/Writing/qml/") + QString::fromLatin1(view);
        QQmlComponent component(&engine_);
        component.setData(QStringLiteral(R"(
import QtQuick
Window {
    width: 480; height: 320; visible: true
    Loader { id: loader; anchors.fill: parent; source: "%1" }
    property Item view: loader.item
})")
                              .arg(QUrl::fromLocalFile(file).toString())
                              .toUtf8(),
                          QUrl());
        window_.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window_) << component.errorString().toStdString();
        if (!window_) return nullptr;
        // Key strokes go to the item with active focus, which an item can have only in an active
        // window; focus() waits for the outcome of this request.
        window_->requestActivate();
        return window_->property("view").value<QQuickItem*>();
    }
    // The assertion ends this helper and not the test that calls it, so a test goes on after a
    // failure here, with the failure recorded.
    void focus(QQuickItem* item) {
        item->forceActiveFocus();
        ASSERT_TRUE(test::runUntil([&] { return window_->isExposed() && item->hasActiveFocus(); }));
    }
    // Events are processed after each character, so the view reacts to "a" before "n" arrives, as
    // it would with a person typing. Characters are sent as single bytes, so the text has to be
    // ASCII.
    void type(const std::string& text) {
        for (const char c : text) {
            QTest::keyClick(window_.get(), c);
            QCoreApplication::processEvents();
        }
    }

    // The items on screen with that name, popups included, in the order they are drawn.
    QList<QQuickItem*> shown(const QString& name) const {
        QList<QQuickItem*> found;
        // A std::function so that the lambda can call itself by name. It walks childItems(), the
        // visual tree, since an item's QObject parent can be another one than the item it is drawn
        // in.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == name && item->isVisible()) found << item;
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        walk(window_->contentItem());
        return found;
    }

    // Comes before window_ so that the window is destroyed first, while its engine still exists.
    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;
};

// The body editor as the compose window and the docked reply place it: typing reaches the
// controller through the view's key handling, and the template popup opens under a typed
// trigger and takes Return.
TEST_F(WritingViewFixture, BodyEditorTypingAndTheTemplatePopupGoThroughTheView) {
    QQuickItem* body = load("ComposeBodyEditor.qml");
    ASSERT_TRUE(body);
    auto* controller = body->property("controller").value<ComposeEditorController*>();
    ASSERT_TRUE(controller);
    controller->templateSource = [] { return MailTemplate::builtIns(); };
    std::vector<std::string> picked;
    // The pick is recorded and nothing is inserted, so the text in the editor stays ";qu" unless
    // the key itself changes it.
    controller->onTemplatePick = [&](const MailTemplate& t, int, int) { picked.push_back(t.name); };
    focus(body->property("textArea").value<QQuickItem*>());
    type(";qu");
    ASSERT_TRUE(test::runUntil([&] { return controller->popupVisible(); }));
    QList<QQuickItem*> rows;
    // The controller can report the popup as visible before the view has made its rows, hence a
    // second wait. One row is expected, as "qu" narrows the built-in templates to "Quick thanks".
    ASSERT_TRUE(
        test::runUntil([&] { return (rows = shown(QStringLiteral("templatePopupRow"))).size() == 1; }));
    EXPECT_EQ(rows[0]->height(), 36);
    // The row's lower edge is mapped into the window's coordinates; the row is 36 high, so (0, 36)
    // is its bottom left corner.
    EXPECT_LE(rows[0]->mapToScene(QPointF(0, 36)).y(), window_->height()) << "the popup stays in the window";
    EXPECT_EQ(controller->popupAnnouncement(), QStringLiteral("1 templates. Quick thanks. Tab to insert."));
    EXPECT_FALSE(controller->popupPreviews().value(0).isEmpty());
    QTest::keyClick(window_.get(), Qt::Key_Return);
    EXPECT_EQ(picked, std::vector<std::string>{"Quick thanks"});
    EXPECT_EQ(controller->snapshot().plain, ";qu") << "Return picked the template instead of breaking the line";
}

// A rich body's inline image shows its frame and handle only while it alone is selected, and the
// handle's drag keeps it 32 points wide at least and within the column, in its proportion.
TEST_F(WritingViewFixture, AnInlineImageShowsItsFrameOnlyWhenSelectedAloneAndResizesWithinTheColumn) {
    QQuickItem* body = load("ComposeBodyEditor.qml");
    ASSERT_TRUE(body);
    auto* controller = body->property("controller").value<ComposeEditorController*>();
    ASSERT_TRUE(controller);
    // Twice as wide as high, so each height expected below is half the width.
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    RichParagraph paragraph;
    // An inline image counts as one character: "ab" is at 0 and 1, the image at 2 and "cd" at 3
    // and 4. Selecting from 2 to 3 therefore takes in the image and nothing else. No size is set
    // on it, so it starts at the picture's own 100 by 50.
    paragraph.runs = {RichRun::textRun("ab"), RichRun::imageRun({"pic@host", {}, {}, "pic"}), RichRun::textRun("cd")};
    controller->load(ComposeFormat::rich, "", RichDocument{{paragraph}},
                     {OutgoingAttachment(Uuid::random(), "pic.png", "image/png", png.toStdString(), "pic@host")});
    auto* area = body->property("textArea").value<QQuickItem*>();
    focus(area);
    ASSERT_EQ(controller->imageAt(2), 2);
    ASSERT_EQ(controller->imageSize(2), QSizeF(100, 50));
    const auto select = [&](int start, int end) {
        QMetaObject::invokeMethod(area, "select", Q_ARG(int, start), Q_ARG(int, end));
        QCoreApplication::processEvents();
        return shown(QStringLiteral("inlineImageFrame"));
    };
    struct Selection {
        int start, end;
        bool framed;
    };
    // The two empty selections put the caret just after and just before the image; 2-4 also takes
    // in "c" and 1-3 also "b". None of these may show the frame, and neither may a frame from the
    // case before stay on.
    for (const auto& c : std::vector<Selection>{{3, 3, false}, {2, 2, false}, {2, 3, true}, {2, 4, false}, {1, 3, false}})
        EXPECT_EQ(select(c.start, c.end).size(), c.framed ? 1 : 0) << c.start << "-" << c.end;

    // Dragging the handle from its centre, as a person does.
    const auto drag = [&](double dx) {
        // The image is selected again for each drag, since its handle is there only while it is. A
        // missing frame or handle gives QSizeF(), which is invalid and equals none of the expected
        // sizes, so the comparison fails without a press at a wrong place.
        const auto frames = select(2, 3);
        if (frames.size() != 1) return QSizeF();
        const auto handles = shown(QStringLiteral("inlineImageHandle"));
        if (handles.size() != 1) return QSizeF();
        const QPoint from = handles[0]->mapToScene(QPointF(4.5, 4.5)).toPoint();
        QTest::mousePress(window_.get(), Qt::LeftButton, {}, from);
        // The pointer moves in ten steps, so the handle sees a drag and not one jump. The item
        // that took the press keeps getting the moves even where they leave the window, as the
        // long drags do.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window_.get(), from + QPoint(static_cast<int>(dx * step / 10), 0));
        QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, from + QPoint(static_cast<int>(dx), 0));
        QCoreApplication::processEvents();
        return controller->imageSize(2);
    };
    // Each drag starts from the size the last one left. Here 100 + 51 is 151, and half of that is
    // 75.5.
    EXPECT_EQ(drag(51), QSizeF(151, 76)) << "75.5 rounds up";
    // 151 - 400 would be negative, so the lower limit applies: 32 wide and, in proportion, 16
    // high.
    EXPECT_EQ(drag(-400), QSizeF(32, 16)) << "never under 32 points";
    const double column = area->width();
    // 32 + 2000 is far beyond the window. The width stops 8 short of the text area's, and the
    // height is rounded from half of that.
    EXPECT_EQ(drag(2000), QSizeF(column - 8, std::round((column - 8) / 2))) << "never wider than the column";
    // The rule itself, for a column too narrow to hold more than 64 points.
    EXPECT_EQ(controller->resizedImage(2, 500, 40), QSizeF(64, 32));
}

// Recipients typed and pasted into the token field's input become tokens, a bad one marked.
TEST_F(WritingViewFixture, RecipientFieldTurnsTypedAndPastedListsIntoTokens) {
    QQuickItem* field = load("RecipientTokenField.qml");
    ASSERT_TRUE(field);
    auto* model = field->property("model").value<RecipientFieldModel*>();
    auto* input = field->findChild<QQuickItem*>(QStringLiteral("recipientInput"));
    ASSERT_TRUE(model && input);
    focus(input);
    // The comma finishes the first address; the space and "bo" after it stay in the input.
    type("ann@example.org, bo");
    EXPECT_EQ(model->line(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(input->property("text").toString(), QStringLiteral(" bo"));
    QTest::keyClick(window_.get(), Qt::Key_Return);
    // Return finishes what is left, and the space in front of "bo" isn't carried into the token.
    EXPECT_EQ(model->line(), QStringLiteral("ann@example.org, bo"));
    EXPECT_TRUE(model->data(model->index(1), RecipientFieldModel::BadRole).toBool());
    // The semicolon and the final line break end the two entries, so both leave the input without
    // a further key.
    QGuiApplication::clipboard()->setText(QStringLiteral("Cy <cy@example.org>; dee@example.org\n"));
    QTest::keyClick(window_.get(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->line(), QStringLiteral("ann@example.org, bo, Cy <cy@example.org>, dee@example.org"));
    EXPECT_EQ(input->property("text").toString(), QString()) << "the pasted list left the input as tokens";

    // Suggestions open under the field, one row per person; a click on a row picks it.
    model->suggest = [](std::string_view, const std::set<std::string>&, std::size_t) {
        return std::vector<RecipientSuggestion>{
            {MailAddress("Eve Stone", "eve@example.org"), RecipientSuggestion::Source::sent, std::nullopt},
            {MailAddress(std::nullopt, "evan@example.org"), RecipientSuggestion::Source::seen, std::nullopt}};
    };
    // The source was set just now, so the typing above opened no list. It ignores its query, which
    // means the list can close only through the model and not because nothing matched.
    type("ev");
    QList<QQuickItem*> rows;
    // Waiting for the height of 40 as well as for two rows makes sure that they are laid out; the
    // click further down is aimed by their position.
    ASSERT_TRUE(test::runUntil([&] {
        rows = shown(QStringLiteral("recipientSuggestion"));
        return rows.size() == 2 && rows[1]->isVisible() && rows[1]->height() == 40;
    }));
    QTest::keyClick(window_.get(), Qt::Key_Backspace);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->typed(), QStringLiteral("e"));
    // With the last character gone the list has to close, even though the source would still offer
    // two people.
    QTest::keyClick(window_.get(), Qt::Key_Backspace);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->typed(), QString()) << "typed text taken back out leaves nothing to commit";
    EXPECT_TRUE(shown(QStringLiteral("recipientSuggestion")).isEmpty());
    type("ev");
    // The rows are looked up anew, as the pointers from the first opening may belong to items that
    // went away with the closed list.
    ASSERT_TRUE(test::runUntil([&] {
        rows = shown(QStringLiteral("recipientSuggestion"));
        return rows.size() == 2 && rows[1]->isVisible() && rows[1]->height() == 40;
    }));
    const QPointF second = rows[1]->mapToScene(QPointF(rows[1]->width() / 2, rows[1]->height() / 2));
    ASSERT_LE(rows[1]->mapToScene(QPointF(0, rows[1]->height())).y(), window_->height())
        << "the list stays in the window";
    // The move comes before the click and is checked separately: hovering changes the highlighted
    // row but must not pick it.
    QTest::mouseMove(window_.get(), second.toPoint());
    QCoreApplication::processEvents();
    EXPECT_EQ(model->suggestionIndex(), 1) << "the row under the pointer is highlighted";
    QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, second.toPoint());
    QCoreApplication::processEvents();
    // The picked address takes the place of the typed "ev" and goes to the end, and each token
    // from the earlier steps is there once.
    EXPECT_EQ(model->line().toStdString(),
              "ann@example.org, bo, Cy <cy@example.org>, dee@example.org, evan@example.org")
        << "typing after the paste adds no second copy of it";
}

}  // namespace
}  // namespace corvane
