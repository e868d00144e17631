/*
 * Exercises the compose body's controller, with its link popover and its rewriter, on a live Qt
 * Quick text area. The fixture shows a window, waits for focus and then attaches the controller;
 * from there a test loads a body, sends keys or calls the controller directly, and reads the
 * result from a snapshot or the text document. Key presses pass through the controller first and
 * reach the text area when it declines them. Reports to the owner collect in a list shared by the
 * fixture, and file reads finish later, so tests wait for the pending count to reach zero.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include "Kit/tests/QtTestApp.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/ComposeLinkPopoverModel.h"
#include "Writing/qt/ComposeRewriter.h"
#include "Compose/RichCompose.h"

namespace corvane {
namespace {

// A window with a text area wired to a controller the way the body editor wires it: keys go to
// the controller first.
class EditorFixture : public ::testing::Test {
protected:
    // The QML engine is a fixture member, built before SetUp runs, so the application object has
    // to exist by the time the suite starts.
    static void SetUpTestSuite() { test::qtApp(); }
    void SetUp() override {
        test::qtApp();
        // The key handler in the QML below finds the controller under this name. What handleKey
        // returns becomes event.accepted: true keeps the key from the text area, false lets the
        // area process it.
        engine_.rootContext()->setContextProperty(QStringLiteral("editor"), &controller_);
        QQmlComponent component(&engine_);
        component.setData(R"(
import QtQuick
Window {
    width: 480; height: 320; visible: true
    property alias area: area
    TextEdit {
        id: area
        anchors.fill: parent
        focus: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        Keys.onPressed: (event) => { event.accepted = editor.handleKey(event.key, event.modifiers, event.text) }
    }
})",
                          QUrl());
        // The caller owns what create() returns. A load error or a root that is no window gives
        // null, and the failed assertion then keeps the test body from running.
        window_.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window_) << component.errorString().toStdString();
        area_ = window_->property("area").value<QQuickItem*>();
        window_->requestActivate();
        ASSERT_TRUE(test::runUntil([&] { return window_->isExposed() && area_->hasActiveFocus(); }));
        // Attaching comes after the focus wait, so the controller meets an area that can already
        // take keys.
        controller_.attach(area_);
        controller_.onChange = [&](const ComposeEditorController::Snapshot& s) { changes_.push_back(s); };
    }

    void load(const std::string& text) { controller_.load(ComposeFormat::rich, text, std::nullopt, {}); }
    // Characters go through toLatin1, so text outside Latin-1 can't be typed this way; the input
    // method test sends its own events instead. The loop turns after each key, which lets work
    // queued by one key finish before the next arrives.
    void type(const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(window_.get(), c.toLatin1());
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    // Two turns of the event loop give work queued during the first a chance to run before the
    // test looks at the result.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(window_.get(), k, m);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The area is held as a plain QQuickItem, so its select method is called by name. The end is
    // exclusive: 0 and 3 select three characters.
    void select(int start, int end) { QMetaObject::invokeMethod(area_, "select", Q_ARG(int, start), Q_ARG(int, end)); }
    // Neighbouring runs are merged first, so expectations don't depend on how the text document
    // happens to split its fragments. A paragraph index past the end throws.
    std::vector<RichRun> runs(std::size_t paragraph = 0) {
        const auto snap = controller_.snapshot();
        return RichParagraph::merged(snap.rich->paragraphs().at(paragraph).runs);
    }

    QQmlEngine engine_;
    // Members are destroyed in reverse order: the window goes before the controller and the
    // engine, so the key handler can't outlive what it calls. The area pointer belongs to the
    // window's tree and is not deleted here.
    ComposeEditorController controller_;
    std::unique_ptr<QQuickWindow> window_;
    QQuickItem* area_ = nullptr;
    std::vector<ComposeEditorController::Snapshot> changes_;
};

TEST_F(EditorFixture, BoldAtTheCaretAppliesToTypedTextAndUndoesInOneStep) {
    load("Hello");
    area_->setProperty("cursorPosition", 5);
    // Nothing is selected, so the toggle sets the format for the next typed text and leaves
    // "Hello" as it is.
    controller_.toggleBold();
    EXPECT_TRUE(controller_.typing().bold);
    type(" big");
    const auto typed = runs();
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0], RichRun::textRun("Hello"));
    EXPECT_EQ(typed[1], RichRun::textRun(" big", true));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(controller_.snapshot().plain, "Hello");
    EXPECT_FALSE(controller_.document()->isUndoAvailable()) << "the typed text and its bold are one step";
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(runs()[1], RichRun::textRun(" big", true)) << "redo brings both back";
}

TEST_F(EditorFixture, ParagraphsKeepTheReadingLineSpacingInEveryFormatWithoutAnEdit) {
    const auto spacings = [&] {
        std::vector<double> out;
        for (auto block = controller_.document()->begin(); block.isValid(); block = block.next()) {
            EXPECT_EQ(block.blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
            // Rounding to two decimals lets the heights be compared exactly with 4.2, without
            // floating-point tails.
            out.push_back(std::round(block.blockFormat().lineHeight() * 100) / 100);
        }
        return out;
    };
    for (const auto format : {ComposeFormat::rich, ComposeFormat::plain, ComposeFormat::markdown}) {
        SCOPED_TRACE(int(format));
        controller_.load(format, "one\ntwo", std::nullopt, {});
        EXPECT_EQ(spacings(), (std::vector<double>{4.2, 4.2}));
        EXPECT_FALSE(controller_.document()->isUndoAvailable());
        EXPECT_FALSE(controller_.changePending()) << "spacing the lines is no edit";
        // Position 3 is the end of "one", so Return makes a new paragraph between the two existing
        // ones.
        area_->setProperty("cursorPosition", 3);
        key(Qt::Key_Return);
        EXPECT_EQ(spacings(), (std::vector<double>{4.2, 4.2, 4.2})) << "a new paragraph keeps it";
        // Return left a change pending. Delivering it here keeps it out of the next format's
        // round, which expects none right after loading.
        controller_.flushPendingChange();
    }
}

TEST_F(EditorFixture, FormattingASelectionIsOneUndoStep) {
    load("one two");
    select(0, 7);
    controller_.toggleBold();
    controller_.toggleItalic();
    EXPECT_EQ(runs()[0], RichRun::textRun("one two", true, true));
    // Each toggle is its own step, so the first undo removes the italic and leaves the bold, and
    // the second removes the bold.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(runs()[0], RichRun::textRun("one two", true));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(runs()[0], RichRun::textRun("one two"));
    EXPECT_FALSE(controller_.document()->isUndoAvailable()) << "loading can't be undone";
}

TEST_F(EditorFixture, ListsToggleOverSelectedParagraphsAndNestedListsReadBack) {
    // The levels count from 0: a at the outer level, b at 1 and c at 2, with the kind changing to
    // numbered for c. The last paragraph, x, has no list and must not be drawn into the one before
    // it.
    RichParagraph a = RichParagraph::fromText("a"), b = RichParagraph::fromText("b"), c = RichParagraph::fromText("c");
    a.list = RichListKind::bullet;
    b.list = RichListKind::bullet;
    b.listLevel = 1;
    c.list = RichListKind::numbered;
    c.listLevel = 2;
    controller_.load(ComposeFormat::rich, "", RichDocument{{a, b, c, RichParagraph::fromText("x")}}, {});
    auto paragraphs = controller_.snapshot().rich->paragraphs();
    EXPECT_EQ(paragraphs[1].listLevel, 1);
    EXPECT_EQ(paragraphs[2].list, RichListKind::numbered);
    EXPECT_EQ(paragraphs[2].listLevel, 2);
    EXPECT_FALSE(paragraphs[3].list);

    load("one\ntwo\nthree");
    // The body has 13 characters, 3 + 1 + 3 + 1 + 5 with the two line breaks, so this selects it
    // whole.
    select(0, 13);
    controller_.toggleNumberedList();
    for (const auto& p : controller_.snapshot().rich->paragraphs()) EXPECT_EQ(p.list, RichListKind::numbered);
    // Every selected paragraph is already numbered, so the same toggle now takes the list off.
    controller_.toggleNumberedList();
    for (const auto& p : controller_.snapshot().rich->paragraphs()) EXPECT_FALSE(p.list);
}

// Return on an empty item ends the list (a nested one moves out a level) as one undo step.
TEST_F(EditorFixture, ReturnOnAnEmptyListItemEndsTheList) {
    load("");
    // The typed "- " starts the list. The first Return adds an empty second item, and the second
    // Return takes that paragraph out of the list instead of adding a third.
    type("- one");
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    // An empty item reads back as an empty paragraph: the document shows whether it is in the list.
    const QTextDocument* document = controller_.document();
    ASSERT_EQ(document->blockCount(), 2) << "no item added";
    EXPECT_FALSE(document->lastBlock().textList());
    EXPECT_EQ(controller_.list(), -1) << "the typing state knows the list ended";
    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(document->blockCount(), 2);
    EXPECT_TRUE(document->lastBlock().textList()) << "one undo brings back the empty item";
    // Redo ends the list again, so the text typed next belongs to an ordinary paragraph.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    type("after");
    auto paragraphs = controller_.snapshot().rich->paragraphs();
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].list, RichListKind::bullet);
    EXPECT_EQ(paragraphs[1].plainText(), "after");
    EXPECT_FALSE(paragraphs[1].list);

    RichParagraph a = RichParagraph::fromText("a"), b = RichParagraph::fromText("b");
    a.list = b.list = RichListKind::bullet;
    b.listLevel = 1;
    controller_.load(ComposeFormat::rich, "", RichDocument{{a, b}}, {});
    // The text is "a", a break and "b", so 3 is the end of the nested item. The first Return adds
    // an empty item at level 1, and the second moves it to level 0.
    area_->setProperty("cursorPosition", 3);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    type("c");
    paragraphs = controller_.snapshot().rich->paragraphs();
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[2].plainText(), "c");
    EXPECT_EQ(paragraphs[2].list, RichListKind::bullet);
    EXPECT_EQ(paragraphs[2].listLevel, 0) << "out of the nested list, into the one around it";

    // In plain text Return is the text area's own.
    controller_.load(ComposeFormat::plain, "x", std::nullopt, {});
    area_->setProperty("cursorPosition", 1);
    key(Qt::Key_Return);
    EXPECT_EQ(controller_.snapshot().plain, "x\n");
}

TEST_F(EditorFixture, MarkdownTypedAtTheKeyboardBecomesFormatting) {
    // Each entry is typed into an empty body and checked on its first paragraph. The markers
    // vanish from the text once they become formatting, and what follows a closing marker is
    // unformatted again. Underscores inside a word, as in snake_case_name, stay literal.
    const struct {
        const char* typed;
        std::function<void(const RichParagraph&)> check;
    } cases[] = {
        {"- item", [](const RichParagraph& p) {
             EXPECT_EQ(p.list, RichListKind::bullet);
             EXPECT_EQ(p.plainText(), "item");
         }},
        {"1. first", [](const RichParagraph& p) { EXPECT_EQ(p.list, RichListKind::numbered); }},
        {"## Title", [](const RichParagraph& p) {
             EXPECT_EQ(p.style, RichParagraphStyle::heading(2));
             EXPECT_EQ(p.plainText(), "Title");
         }},
        {"> said", [](const RichParagraph& p) { EXPECT_EQ(p.quoteLevel, 1); }},
        {"a **b** c", [](const RichParagraph& p) {
             EXPECT_EQ(RichParagraph::merged(p.runs),
                       (std::vector{RichRun::textRun("a "), RichRun::textRun("b", true), RichRun::textRun(" c")}));
         }},
        {"`x` y", [](const RichParagraph& p) {
             const auto r = RichParagraph::merged(p.runs);
             ASSERT_EQ(r.size(), 2u);
             EXPECT_TRUE(r[0].code);
             EXPECT_FALSE(r[1].code);
         }},
        {"snake_case_name", [](const RichParagraph& p) { EXPECT_EQ(p.plainText(), "snake_case_name"); }},
    };
    for (const auto& c : cases) {
        load("");
        type(QString::fromUtf8(c.typed));
        c.check(controller_.snapshot().rich->paragraphs().at(0));
    }
}

TEST_F(EditorFixture, ShortcutsApplyWhenKeysComeFasterThanTheLoopTurns) {
    load("");
    for (const char c : std::string("- a **b**")) {  // delivered at once: no loop turn between keys
        const QString text(QLatin1Char{c});
        // The event carries text but key code 0, so the controller has to go by the text.
        // sendEvent delivers it before returning, which means work left to the event loop can't
        // run until the whole string is in.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window_.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window_.get(), &release);
    }
    QCoreApplication::processEvents();
    const auto p = controller_.snapshot().rich->paragraphs().at(0);
    EXPECT_EQ(p.list, RichListKind::bullet);
    EXPECT_EQ(RichParagraph::merged(p.runs), (std::vector{RichRun::textRun("a "), RichRun::textRun("b", true)}));
}

TEST_F(EditorFixture, PastedRichTextGoesInAsPlainText) {
    load("ab");
    // The caret stands between "a" and "b", so the paste must land inside the existing text.
    area_->setProperty("cursorPosition", 1);
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<b>Bold</b> <a href='https://x.org'>link</a>"));
    data->setText(QStringLiteral("Bold link"));
    // The clipboard takes ownership of the data, so the test doesn't delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    key(Qt::Key_V, Qt::ControlModifier);
    // One merged run proves that neither the bold nor the link came along: either would have split
    // the text into several runs.
    EXPECT_EQ(runs(), (std::vector{RichRun::textRun("aBold linkb")}));
}

TEST_F(EditorFixture, InputMethodCompositionStaysOutOfTheBodyUntilCommitted) {
    load("");
    controller_.toggleBold();
    // A preedit event carries text still being composed. It is sent straight to the area, past the
    // key handler, as an input method would do.
    QInputMethodEvent preedit(QStringLiteral("ni"), {});
    QCoreApplication::sendEvent(area_, &preedit);
    QCoreApplication::processEvents();
    EXPECT_EQ(controller_.snapshot().plain, "");
    EXPECT_TRUE(controller_.typing().bold) << "the caret format survives the composition";
    QInputMethodEvent commit;
    // The commit ends the composition: its string replaces the preedit text and takes on the bold
    // set before composing began.
    commit.setCommitString(QStringLiteral("你"));
    QCoreApplication::sendEvent(area_, &commit);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs(), (std::vector{RichRun::textRun("你", true)}));
}

TEST_F(EditorFixture, TemplatePopupTakesItsKeysFromTheBody) {
    std::vector<std::string> picked;
    controller_.templateSource = [] { return MailTemplate::builtIns(); };
    controller_.onTemplatePick = [&](const MailTemplate& t, int location, int length) {
        picked.push_back(t.name);
        // Location and length mark the typed trigger in the body. Passing them on makes the
        // inserted text replace the trigger instead of landing beside it.
        controller_.insertTemplate("Thanks!", location, length);
    };
    load("");
    // A semicolon alone opens nothing; the popup needs at least one more character to search by.
    type("Hi ;");
    EXPECT_FALSE(controller_.popupVisible());
    type("q");
    ASSERT_TRUE(controller_.popupVisible());
    EXPECT_EQ(controller_.popupNames().first(), QStringLiteral("Quick thanks"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(controller_.popupVisible());
    key(Qt::Key_Backspace);
    // An empty string sends no key, so this just turns the event loop once more.
    type("");
    load("");
    type(";");
    type("e");  // "Meeting follow-up", "Polite decline", ... all hold an "e"
    ASSERT_GE(controller_.popupNames().size(), 2);
    key(Qt::Key_Down);
    EXPECT_EQ(controller_.popupIndex(), 1);
    // The name is read before Return, because the pick closes the popup.
    const std::string second = controller_.popupNames().at(1).toStdString();
    key(Qt::Key_Return);
    EXPECT_EQ(picked, std::vector{second});
    EXPECT_FALSE(controller_.popupVisible());
    EXPECT_EQ(controller_.snapshot().plain, "Thanks!") << "the typed trigger is replaced, no line break added";
}

// Encodes a red image of the given size as PNG in memory, so tests get decodable bytes without a
// fixture file. The buffer writes into the byte array, which is declared first and so outlives it.
std::string pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

TEST_F(EditorFixture, DroppedFilesInlineImagesAndHandOnTheRest) {
    QTemporaryDir dir;
    auto write = [&](const char* name, const std::string& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its URL is handed out.
        std::ofstream(dir.filePath(QString::fromLatin1(name)).toStdString(), std::ios::binary) << bytes;
        return QUrl::fromLocalFile(dir.filePath(QString::fromLatin1(name)));
    };
    const QUrl png = write("dot.png", pngBytes(1, 1));
    const QUrl notes = write("notes.txt", "hello");
    // A tiny file that claims 60000 x 60000 pixels, and a photo kind Qt can't decode here.
    const QUrl bomb = write("bomb.pbm", "P4\n60000 60000\n" + std::string(64, '\0'));
    // The length 24 is given because the bytes include zeros, where a string built from a plain
    // pointer would stop. The literal is split after \x18 because the next letter, f, is a hex
    // digit and would be read as part of the escape.
    const QUrl heic = write("photo.heic", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24));
    const QUrl folder = QUrl::fromLocalFile(dir.path());
    std::vector<QUrl> handed;
    std::vector<std::string> errors;
    controller_.onFiles = [&](const std::vector<QUrl>& urls) { handed.insert(handed.end(), urls.begin(), urls.end()); };
    controller_.onError = [&](const std::string& e) { errors.push_back(e); };
    load("ab");
    controller_.dropFiles({png, notes, bomb, heic, folder}, 1);
    // Files are read outside this call, so the results are checked once no read is pending.
    ASSERT_TRUE(test::runUntil([&] { return controller_.pendingReads() == 0; }));
    // A text file and a folder are no images, so the controller hands them to its owner in the
    // order they were dropped.
    EXPECT_EQ(handed, (std::vector{notes, folder}));
    // The two images that can't be read are neither inlined nor handed on, and one message covers
    // both.
    EXPECT_EQ(errors, std::vector<std::string>{"Couldn't read that image."});
    const auto snap = controller_.snapshot();
    const auto r = snap.rich->paragraphs()[0].runs;
    // The drop position 1 splits "ab", which leaves "a", the image and "b".
    ASSERT_EQ(r.size(), 3u);
    ASSERT_TRUE(r[1].image);
    ASSERT_EQ(snap.images.size(), 1u);
    EXPECT_EQ(snap.images[0].contentID, r[1].image->contentID);
    EXPECT_EQ(snap.images[0].filename, "dot.png");
    EXPECT_EQ(snap.images[0].mimeType, "image/png");
}

// Image bytes dragged from another program, with no file behind them: an inline image where they
// fall in rich text, nothing in plain text.
TEST_F(EditorFixture, DroppedImageDataBecomesAnInlineImageOnlyInRichText) {
    load("ab");
    controller_.dropImageData(QByteArray::fromStdString(pngBytes(2, 2)), 1);
    ASSERT_TRUE(test::runUntil([&] { return controller_.pendingReads() == 0; }));
    auto snap = controller_.snapshot();
    ASSERT_EQ(snap.images.size(), 1u);
    EXPECT_EQ(snap.images[0].mimeType, "image/png");
    const auto runs = snap.rich->paragraphs()[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[1].image);

    controller_.load(ComposeFormat::plain, "ab", std::nullopt, {});
    controller_.dropImageData(QByteArray::fromStdString(pngBytes(2, 2)), 0);
    // The wait matters here too: without it, an image added late would go unnoticed.
    ASSERT_TRUE(test::runUntil([&] { return controller_.pendingReads() == 0; }));
    EXPECT_TRUE(controller_.snapshot().images.empty());
}

TEST_F(EditorFixture, FilesCopiedInTheFileManagerPasteAsInlineImages) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dot.png"));
    std::ofstream(path.toStdString(), std::ios::binary) << pngBytes(2, 2);
    auto* copied = new QMimeData;
    copied->setUrls({QUrl::fromLocalFile(path)});
    QGuiApplication::clipboard()->setMimeData(copied);
    load("ab");
    area_->setProperty("cursorPosition", 2);
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(test::runUntil([&] { return controller_.pendingReads() == 0; }));
    const auto snap = controller_.snapshot();
    ASSERT_EQ(snap.images.size(), 1u);
    EXPECT_EQ(snap.images[0].filename, "dot.png");
    // The image goes in after "ab" at the caret, so the comparison covers just the two characters
    // before it.
    EXPECT_EQ(snap.plain.substr(0, 2), "ab");
}

TEST_F(EditorFixture, ResizedImageKeepsItsContentIDAndUndoes) {
    const std::string pixel = pngBytes(1, 1);
    RichParagraph p;
    // The run writes the content ID with brackets and capitals, while the attachment below has
    // "pic@host". They still have to match, and the snapshot gives the image back under the run's
    // spelling.
    p.runs = {RichRun::imageRun({"<Pic@Host>", {}, {}, "pic"})};
    controller_.load(ComposeFormat::rich, "", RichDocument{{p}},
                     {OutgoingAttachment(Uuid::random(), "pic.png", "image/png", pixel, "pic@host")});
    ASSERT_EQ(controller_.imageAt(0), 0);
    // The run sets no width or height, so the size comes from the 1 x 1 bitmap.
    EXPECT_EQ(controller_.imageSize(0), QSizeF(1, 1));
    // Sizes are rounded to whole pixels: 240.4 becomes 240 and 120.6 becomes 121.
    controller_.resizeImage(0, 240.4, 120.6);
    const auto snap = controller_.snapshot();
    // The paragraphs come as a copy: kept, so that the image read from them outlives the line.
    const auto paragraphs = snap.rich->paragraphs();
    const RichImage& image = *paragraphs[0].runs[0].image;
    EXPECT_EQ(image.contentID, "<Pic@Host>");
    EXPECT_EQ(image.width, 240);
    EXPECT_EQ(image.height, 121);
    EXPECT_EQ(snap.images.at(0).contentID, "<Pic@Host>");
    controller_.document()->undo();
    EXPECT_EQ(controller_.imageSize(0), QSizeF(1, 1));
}

TEST_F(EditorFixture, LargeBodiesAreDrawnOnlyWhereTheyAreInView) {
    std::string lines;
    while (lines.size() < 20'000) lines += std::string(99, 'x') + "\n";
    // Lines of 99 letters and a break make 100 characters each, so 200 of them reach 20,000.
    load(lines);
    EXPECT_TRUE(area_->flags() & QQuickItem::ItemObservesViewport);
    // The flag is decided anew for each load: a short body after a long one has to clear it.
    load("short");
    EXPECT_FALSE(area_->flags() & QQuickItem::ItemObservesViewport);
}

TEST_F(EditorFixture, AnEightMebibyteLineIsLaidOutOnlyInPartAndGoesOutWhole) {
    // One unbroken line, as a link or a file may hand in; laid out whole it takes many minutes.
    std::string line;
    line.reserve(8 << 20);
    // The alphabet repeats over 8,388,608 characters. A piece lost or moved where the shown part
    // meets the kept part would shift the letters and fail the comparison; a single repeated
    // letter would hide a move.
    for (std::size_t i = 0; line.size() < (8u << 20); ++i) line += static_cast<char>('a' + i % 26);
    for (const auto format : {ComposeFormat::rich, ComposeFormat::plain}) {
        std::vector<std::string> errors;
        controller_.onError = [&](const std::string& e) { errors.push_back(e); };
        // Handed over shared, as a window hands its draft: the part not laid out is kept from the
        // text itself, which the editor holds once the caller lets go of it.
        controller_.load(format, std::make_shared<const std::string>(line), nullptr, {});
        // Qt counts the final paragraph separator as a character, so 8192 characters of text give
        // 8193.
        EXPECT_LE(controller_.document()->characterCount(), 8193);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("This message's text is too long to edit here: the first 8.2 kB are shown"))
            << errors[0];
        EXPECT_EQ(controller_.snapshot().plain, line);
        // What the person types goes in where they type it, and the rest stays as it came.
        area_->setProperty("cursorPosition", 0);
        type("Hi ");
        const auto typed = controller_.snapshot();
        // The snapshot joins the edited first part with the part kept aside, so the typed text is
        // added and nothing is cut off.
        EXPECT_EQ(typed.plain, "Hi " + line);
        if (format == ComposeFormat::rich) {
            ASSERT_EQ(typed.rich->blocks.size(), 1u);
            // In rich text the kept part has to continue the paragraph it was cut from, in the
            // same format, or a second block or run would appear at the join.
            EXPECT_EQ(RichParagraph::merged(typed.rich->paragraphs()[0].runs).size(), 1u);
        }
    }
    // A body within the bounds has nothing kept aside and no notice.
    std::vector<std::string> errors;
    controller_.onError = [&](const std::string& e) { errors.push_back(e); };
    load("short");
    EXPECT_EQ(controller_.snapshot().plain, "short");
    EXPECT_TRUE(errors.empty());
}

TEST_F(EditorFixture, EditsReachTheOwnerDebouncedAndLoadingDoesNot) {
    load("x");
    EXPECT_FALSE(controller_.changePending());
    type("y");
    EXPECT_TRUE(controller_.changePending());
    EXPECT_TRUE(changes_.empty());
    // Delivers the waiting change at once, so the test need not sit out the delay.
    controller_.flushPendingChange();
    ASSERT_EQ(changes_.size(), 1u);
    // Loading leaves the caret at the start, so "y" lands before "x".
    EXPECT_EQ(changes_[0].plain, "yx");
}

TEST_F(EditorFixture, FormatShortcutsWorkOnlyInRichText) {
    load("one two");
    // Pairs a shortcut with a test of the typing state it should switch. The cases share one body,
    // so each is switched off again before the next begins.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool(const ComposeTypingState&)> on;
    };
    const Case cases[] = {
        {Qt::Key_B, Qt::ControlModifier, [](const ComposeTypingState& t) { return t.bold; }},
        {Qt::Key_I, Qt::ControlModifier, [](const ComposeTypingState& t) { return t.italic; }},
        {Qt::Key_U, Qt::ControlModifier, [](const ComposeTypingState& t) { return t.underline; }},
        {Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, [](const ComposeTypingState& t) { return t.strikethrough; }},
        {Qt::Key_Asterisk, Qt::ControlModifier | Qt::ShiftModifier,
         [](const ComposeTypingState& t) { return t.list == RichListKind::bullet; }},
        {Qt::Key_7, Qt::ControlModifier | Qt::ShiftModifier,
         [](const ComposeTypingState& t) { return t.list == RichListKind::numbered; }},
        {Qt::Key_Apostrophe, Qt::ControlModifier, [](const ComposeTypingState& t) { return t.quote; }},
    };
    for (const auto& c : cases) {
        // Selecting "one" again in each round keeps an earlier toggle from changing what the
        // shortcut acts on.
        select(0, 3);
        EXPECT_FALSE(c.on(controller_.typing())) << c.key;
        key(c.key, c.modifiers);
        EXPECT_TRUE(c.on(controller_.typing())) << c.key;
        key(c.key, c.modifiers);
        EXPECT_FALSE(c.on(controller_.typing())) << c.key << " toggles back";
    }
    int linkAsked = 0;
    // The link shortcut changes no text itself: it emits a signal, and the count shows it fires
    // once.
    QObject::connect(&controller_, &ComposeEditorController::linkRequested, [&linkAsked] { ++linkAsked; });
    key(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(linkAsked, 1);

    controller_.load(ComposeFormat::plain, "one two", std::nullopt, {});
    select(0, 3);
    // handleKey is called directly because its result is the point: false leaves the key to the
    // text area.
    EXPECT_FALSE(controller_.handleKey(Qt::Key_B, Qt::ControlModifier)) << "plain text takes no formatting";
    EXPECT_FALSE(controller_.handleKey(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(linkAsked, 1);
}

TEST_F(EditorFixture, TheLinkPopoverAddsEditsAndRefusesAddresses) {
    ComposeLinkPopoverModel popover(controller_);
    load("Visit ");
    area_->setProperty("cursorPosition", 6);
    ASSERT_TRUE(popover.open());
    EXPECT_EQ(popover.url(), "");
    EXPECT_EQ(popover.commitTitle(), "Add Link");
    EXPECT_FALSE(popover.editing());
    // The refused inputs are a bare word, an address with a space in it, a scheme with nothing
    // behind it, and a scheme without slashes. The popover stays open after each, so the address
    // can be corrected.
    for (const char* refused : {"word", "two words.com", "https://", "ftp:host"}) {
        popover.setUrl(QString::fromLatin1(refused));
        EXPECT_FALSE(popover.commit()) << refused;
        EXPECT_TRUE(popover.invalid()) << refused;
        EXPECT_TRUE(popover.shown()) << refused;
        popover.setUrl(popover.url() + u'x');
        EXPECT_FALSE(popover.invalid()) << "an edit clears the note";
    }
    popover.setUrl(QStringLiteral(" \t"));
    EXPECT_FALSE(popover.canCommit()) << "only blanks";
    // A bare mail address is accepted. The link target gains "mailto:" while the visible text
    // stays as typed.
    popover.setUrl(QStringLiteral("ann@example.test"));
    EXPECT_TRUE(popover.commit());
    EXPECT_FALSE(popover.shown());
    const auto linked = runs();
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_EQ(linked[1].text, "ann@example.test");
    EXPECT_EQ(linked[1].link, "mailto:ann@example.test");

    // Back in the link: it edits as the address it was typed as, and Remove Link takes it off.
    area_->setProperty("cursorPosition", 9);
    ASSERT_TRUE(popover.open());
    EXPECT_TRUE(popover.editing());
    EXPECT_EQ(popover.url(), "ann@example.test");
    EXPECT_EQ(popover.commitTitle(), "Update");
    select(6, 22);
    popover.removeLink();
    EXPECT_FALSE(popover.shown());
    EXPECT_FALSE(runs()[0].link);

    controller_.load(ComposeFormat::plain, "plain", std::nullopt, {});
    EXPECT_FALSE(popover.open()) << "plain text takes no links";
}

TEST_F(EditorFixture, TheAuthoredRangeStopsAtTheSignatureAndTheQuotedOriginal) {
    struct Case {
        std::string body;
        std::string authored;
    };
    // The range leaves out blank lines at both ends and stops before a "-- " line or a quoted
    // reply. In the third case it starts at 2, past the two breaks, and is 7 long for "Thanks!"; a
    // body of blanks gives an empty range.
    const Case plainCases[] = {
        {"Hi Ann,\n\nSee you at ten.\n\n-- \nBo", "Hi Ann,\n\nSee you at ten."},
        {"  \n\n ", ""},
        {"\n\nThanks!\n\nOn Monday, Ann wrote:\n> See you", "Thanks!"},
        {"Plain words", "Plain words"},
    };
    for (const Case& c : plainCases) {
        controller_.load(ComposeFormat::plain, c.body, std::nullopt, {});
        const auto [location, length] = controller_.authoredRange();
        EXPECT_EQ(controller_.text().mid(location, length).toStdString(), c.authored) << c.body;
    }
    // The quoted original is marked, whatever its lines look like.
    std::vector<RichBlock> blocks{RichParagraph::fromText("Thanks!"), RichParagraph{}};
    blocks.emplace_back(QuotedOriginal{QuotedOriginal::Kind::reply, "Ann said", "", "See you"});
    controller_.load(ComposeFormat::rich, "", RichDocument{blocks}, {});
    const auto [location, length] = controller_.authoredRange();
    EXPECT_EQ(location, 0);
    // The empty paragraph before the quoted original is left out as well, so the length is 7.
    EXPECT_EQ(controller_.text().mid(location, length), QStringLiteral("Thanks!"));
}

TEST_F(EditorFixture, ARewriteReplacesOnlyWhatItSentAndDropsALateAnswer) {
    std::vector<std::string> sent;
    std::function<void(ComposeRewriter::Answer)> answer;
    // This provider records the text and keeps the callback, so the test decides when the answer
    // comes and can edit the body in between.
    ComposeRewriter rewriter(controller_, [&](std::string text, OnDeviceAI::RewriteStyle,
                                              std::function<void(ComposeRewriter::Answer)> done) {
        sent.push_back(std::move(text));
        answer = std::move(done);
    });
    std::vector<std::string> errors;
    rewriter.onError = [&](const std::string& e) { errors.push_back(e); };

    // Nothing written: nothing asked.
    controller_.load(ComposeFormat::plain, "\n\n-- \nBo", std::nullopt, {});
    // The body holds just a signature, so the authored range is empty and the rewrite is refused
    // before the provider is called.
    EXPECT_FALSE(rewriter.rewrite(OnDeviceAI::RewriteStyle::shorter));
    EXPECT_TRUE(sent.empty());

    // Past the provider's limit the text stays as written, and so does the signature.
    const std::string head(OnDeviceAI::rewriteLimit, 'a');
    controller_.load(ComposeFormat::plain, head + "TAIL\n\n-- \nBo", std::nullopt, {});
    ASSERT_TRUE(rewriter.rewrite(OnDeviceAI::RewriteStyle::formal));
    EXPECT_TRUE(rewriter.rewriting());
    EXPECT_FALSE(rewriter.rewrite(OnDeviceAI::RewriteStyle::formal)) << "one at a time";
    // The refused second call sent nothing, so the last text sent is still the head.
    ASSERT_EQ(sent.back(), head);
    // Clearing the list makes sure the change checked below comes from the answer and not from
    // loading.
    changes_.clear();
    answer(std::string("Short."));
    EXPECT_FALSE(rewriter.rewriting());
    EXPECT_EQ(controller_.text(), QStringLiteral("Short.TAIL\n\n-- \nBo"));
    ASSERT_FALSE(changes_.empty()) << "the owner hears of the new body at once";
    EXPECT_EQ(changes_.back().plain, "Short.TAIL\n\n-- \nBo");

    // Typing while it runs: the answer is dropped.
    controller_.load(ComposeFormat::plain, "Hello there", std::nullopt, {});
    ASSERT_TRUE(rewriter.rewrite(OnDeviceAI::RewriteStyle::friendlier));
    area_->setProperty("cursorPosition", 11);
    // The caret is at 11, the end of "Hello there". After this key the body no longer matches what
    // was sent, so the answer can't be put in without losing the edit.
    type("!");
    answer(std::string("Hi!"));
    EXPECT_EQ(controller_.text(), QStringLiteral("Hello there!"));

    // A failure leaves the body and says why.
    ASSERT_TRUE(rewriter.rewrite(OnDeviceAI::RewriteStyle::proofread));
    answer(std::unexpected(std::string("The provider is busy.")));
    EXPECT_EQ(errors, std::vector<std::string>{"The provider is busy."});
    EXPECT_EQ(controller_.text(), QStringLiteral("Hello there!"));
    EXPECT_FALSE(rewriter.rewriting());
}

TEST_F(EditorFixture, ARewriteKeepsTheFormattingAndImagesOutsideWhatItSent) {
    RichParagraph bold = RichParagraph::fromText("Keep me bold");
    bold.runs = {RichRun::textRun("Keep me bold", true)};
    RichParagraph mixed;
    // The image sits in the middle of the paragraph and has no text form to send, so the rewrite
    // has to stop in front of it.
    mixed.runs = {RichRun::textRun("fix this "), RichRun::imageRun({"<pic@host>", {}, {}, "pic"}), RichRun::textRun(" after")};
    controller_.load(ComposeFormat::rich, "", RichDocument{{RichParagraph::fromText("teh start"), mixed, bold}},
                     {OutgoingAttachment(Uuid::random(), "pic.png", "image/png", pngBytes(1, 1), "pic@host")});
    std::string asked;
    ComposeRewriter rewriter(controller_, [&](std::string text, OnDeviceAI::RewriteStyle,
                                              std::function<void(ComposeRewriter::Answer)> done) {
        asked = text;
        // The provider answers before its own call returns, so the body is already replaced when
        // rewrite() comes back. The line break in the answer keeps the two paragraphs apart.
        done(std::string("The start\nFix this "));
    });
    ASSERT_TRUE(rewriter.rewrite(OnDeviceAI::RewriteStyle::proofread));
    EXPECT_EQ(asked, "teh start\nfix this ") << "the text up to the image";
    const auto snap = controller_.snapshot();
    const auto paragraphs = snap.rich->paragraphs();
    ASSERT_GE(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0].plainText(), "The start");
    // Index 1 is the image, behind the rewritten "Fix this ": it kept its place and its content
    // ID.
    EXPECT_EQ(paragraphs[1].runs.at(1).image->contentID, "<pic@host>");
    EXPECT_EQ(paragraphs.back().runs.at(0), RichRun::textRun("Keep me bold", true));
    EXPECT_EQ(snap.images.size(), 1u);
}

}  // namespace
}  // namespace corvane
