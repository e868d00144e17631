// The reader's body while it is on its way: a spinner until the message is loaded, and for
// formatted mail until its render arrives; text mail shows its text as soon as it is parsed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <QCoreApplication>

#include "Reading/qt/ReaderModel.h"
#include "Reading/tests/ReaderInboxTest.h"

namespace corvane::testing {
namespace {

std::string htmlOnlyRaw(const std::string& subject, const std::string& html) {
    return "From: Ann Lee <ann@example.test>\r\nTo: pat@example.test\r\nSubject: " + subject + "\r\nMessage-ID: <" +
           subject + "@example.test>\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" + html + "\r\n";
}

class ReaderBodyLoadingTest : public ReaderInboxTest {
protected:
    void SetUp() override {
        // Identifiers of their own: the render cache is the process's, and other tests' messages
        // have these UIDs too.
        startInbox({{1, readerRaw("Friday", "Can we meet on Friday?")},
                    {2, htmlOnlyRaw("Report", "<html><body><p>The <b>quarterly</b> report is attached.</p></body></html>")}},
                   [](MessageSummary& summary) { summary.messageID = "<" + Uuid::random().string() + "@example.test>"; });
    }
    struct Seen {
        bool loading;
        QString text;
        bool page;
    };
    // What the body showed at each change, from selecting the message until `done`.
    std::vector<Seen> watch(ReaderModel& reader, const std::string& subject, const std::function<bool()>& done) {
        std::vector<Seen> seen;
        const auto look = [&] {
            if (reader.hasMessage()) seen.push_back({reader.bodyLoading(), reader.bodyText(), reader.showsPage()});
        };
        QObject::connect(&reader, &ReaderModel::changed, look);
        const auto summary = std::ranges::find(store->messages(), SharedText(subject), &MessageSummary::subject);
        store->setSelectedMessageID(summary->id());
        look();
        // The render comes back through the Qt event loop.
        EXPECT_TRUE(runUntil([&] {
            QCoreApplication::processEvents();
            return done();
        })) << subject;
        QObject::disconnect(&reader, &ReaderModel::changed, nullptr, nullptr);
        return seen;
    }
};

TEST_F(ReaderBodyLoadingTest, FormattedMailShowsTheSpinnerUntilItsRenderNeverItsTextConversion) {
    ReaderModel reader;
    reader.setStore(object.get());
    const auto seen = watch(reader, "Report", [&] { return reader.showsPage(); });
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.front().loading) << "a spinner while the body loads";
    for (const auto& each : seen) {
        EXPECT_FALSE(each.text.contains(QStringLiteral("quarterly"))) << "the HTML's text shown in place of its render";
        if (!each.page) {
            EXPECT_TRUE(each.loading) << "neither the render nor the spinner";
        }
    }
    EXPECT_FALSE(reader.bodyLoading());
}

TEST_F(ReaderBodyLoadingTest, TextMailShowsItsTextOnceLoaded) {
    ReaderModel reader;
    reader.setStore(object.get());
    const auto seen = watch(reader, "Friday", [&] { return reader.bodyText().contains(QStringLiteral("Friday?")); });
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.front().loading);
    EXPECT_EQ(seen.front().text, QString()) << "no snippet or \"Loading…\" beside the spinner";
    EXPECT_FALSE(reader.bodyLoading());
    EXPECT_FALSE(reader.showsPage());
}

}  // namespace
}  // namespace corvane::testing
