// The widget host's Qt side under the offscreen platform: when it asks for the next timeline,
// how it follows the desktop's palette, and where links go.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <QTimer>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/URLOpener.h"
#include "Support/Uuid.h"
#include "Surfaces/WidgetSnapshotFile.h"
#include "core/WidgetColors.h"
#include "qt/InboxWidgetModel.h"
#include "qt/UnreadWidgetModel.h"
#include "qt/WidgetBoard.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

class RecordingOpener final : public URLOpener {
public:
    // Copies the view into a string, so the record outlives the caller's buffer; the true result
    // reports each link as opened.
    bool open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class WidgetBoardTest : public ::testing::Test {
protected:
    // One application serves the suite. The platform variable must be set before QGuiApplication
    // is built, which chooses its platform plugin then; argc and argv are static because Qt keeps
    // referring to them for the application's life.
    static void SetUpTestSuite() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's runtime folder is private to the run, not one shared under /tmp.
        runtime_ = (std::filesystem::temp_directory_path() / "widgets-board-run-XXXXXX").string();
        // `mkdtemp` replaces the X's inside `runtime_` itself, so the same string later names the
        // folder to remove.
        if (::mkdtemp(runtime_.data()) != nullptr) qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime_));
        static int argc = 1;
        static char name[] = "widgets_qt_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
    void SetUp() override {
        container_ = std::filesystem::temp_directory_path() / ("widgets-board-" + Uuid::random().string());
        WidgetSnapshot snapshot(now_, 2, {{Uuid::random(), "Personal", 0, 2}}, {}, false);
        ASSERT_TRUE(WidgetSnapshotFile::write(snapshot, container_));
    }
    void TearDown() override {
        // The palette belongs to the application, which the tests share; without the reset a dark
        // one would carry over into the next test.
        QGuiApplication::setPalette(QPalette());
        std::filesystem::remove_all(container_);
    }
    // The clock returns the fixed `now_`, so times come out the same on every run. It captures the
    // fixture, so a board using it must be gone before the fixture is, as the boards local to each
    // test are.
    SnapshotProvider provider() const {
        return SnapshotProvider(container_, [this] { return now_; });
    }

    static inline std::string runtime_;
    std::filesystem::path container_;
    Date now_ = std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 14h;
    RecordingOpener opener_;
};

TEST_F(WidgetBoardTest, AsksForTheNextTimelineAnHourAfterEachEntry) {
    WidgetBoard board(provider(), WidgetWording("en_GB", "UTC"), opener_);
    auto* timer = board.findChild<QTimer*>(QStringLiteral("nextTimeline"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    // `interval()` gives the set length in milliseconds, not the time left, so it can be compared
    // exactly: 3600 s * 1000 = 3,600,000 ms.
    EXPECT_EQ(timer->interval(), 3600 * 1000);
    auto* unread = qobject_cast<UnreadWidgetModel*>(board.unread());
    EXPECT_EQ(unread->countText(), QStringLiteral("2"));

    // A reload reads the file again and starts the hour over.
    ASSERT_TRUE(WidgetSnapshotFile::write(WidgetSnapshot(now_, 0, {}, {}, false), container_));
    board.reload();
    EXPECT_TRUE(unread->showsNotice());
    EXPECT_EQ(timer->interval(), 3600 * 1000);
}

TEST_F(WidgetBoardTest, FollowsTheDesktopPaletteBetweenLightAndDark) {
    WidgetBoard board(provider(), WidgetWording("en_GB", "UTC"), opener_);
    auto* unread = qobject_cast<UnreadWidgetModel*>(board.unread());
    // Asks the model again at each call, so it sees the colour after a palette change without a
    // reload.
    const auto dotColor = [&] { return unread->data(unread->index(0), Qt::UserRole).value<QColor>().rgba(); };
    // A palette built from one colour derives its others from it, so a light or dark grey is
    // enough to switch the appearance.
    QGuiApplication::setPalette(QPalette(QColor(0xEF, 0xEF, 0xEF)));
    EXPECT_FALSE(board.dark());
    EXPECT_EQ(board.paperColor().rgba(), WidgetColors::paperColor(InkAppearance::light));
    EXPECT_EQ(dotColor(), WidgetColors::accountColor(0, InkAppearance::light));

    QGuiApplication::setPalette(QPalette(QColor(0x30, 0x30, 0x30)));
    EXPECT_TRUE(board.dark());
    // Written out as alpha, red, green, blue: FF is opaque, 1E three times a dark grey.
    EXPECT_EQ(board.paperColor().rgba(), 0xFF1E1E1Eu);
    EXPECT_EQ(board.softTextColor().rgba(), WidgetColors::softText(InkAppearance::dark));
    EXPECT_EQ(dotColor(), WidgetColors::accountColor(0, InkAppearance::dark));
}

TEST_F(WidgetBoardTest, WhatTheViewsShowComesReadyFromTheModels) {
    ASSERT_TRUE(WidgetSnapshotFile::write(
        WidgetSnapshot(now_, 2, {{Uuid::random(), "Personal", 0, 2}, {Uuid::random(), "Work", 1, 0}}, {}, false),
        container_));
    WidgetBoard board(provider(), WidgetWording("en_GB", "UTC"), opener_);
    auto* unread = qobject_cast<UnreadWidgetModel*>(board.unread());
    auto* inbox = qobject_cast<InboxWidgetModel*>(board.inbox());
    const auto fill = [&](int row) { return unread->data(unread->index(row), Qt::UserRole + 2).value<QColor>(); };
    EXPECT_EQ(unread->roleNames().value(Qt::UserRole + 2), "fillColor");
    // Personal has 2 unread, so its dot is filled with its own colour; Work has 0 and gets a fully
    // transparent fill.
    EXPECT_EQ(fill(0).rgba(), unread->data(unread->index(0), Qt::UserRole).value<QColor>().rgba());
    EXPECT_EQ(fill(1).alpha(), 0);  // a ring only
    EXPECT_EQ(unread->accessibleLabel(), "2 unread");
    EXPECT_TRUE(inbox->showsEmptyText());

    // Without accounts every widget shows the notice, and the Unread widget says it aloud.
    ASSERT_TRUE(WidgetSnapshotFile::write(WidgetSnapshot(now_, 5, {}, {}, false), container_));
    board.reload();
    EXPECT_EQ(unread->accessibleLabel(), "Add an account in Corvane.");
    EXPECT_FALSE(inbox->showsEmptyText());
}

TEST_F(WidgetBoardTest, LinksGoToTheOpener) {
    WidgetBoard board(provider(), WidgetWording("en_GB", "UTC"), opener_);
    // The link goes from the model through the board to the opener, and the list comparison also
    // checks that it arrives just once.
    EXPECT_TRUE(board.open(qobject_cast<UnreadWidgetModel*>(board.unread())->link()));
    EXPECT_EQ(opener_.opened, std::vector<std::string>{"corvane://inbox"});
}

}  // namespace
}  // namespace corvane
