// The reader in the real app against the harness's Dovecot, with the real web engine: hostile HTML
// shows with nothing run and nothing fetched (the test's own HTTP server on loopback counts every
// request), "Load Images" fetches exactly the message's images and none of its pixels, and a
// deceptive link reaches the browser only after its warning.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QBuffer>
#include <QColor>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QImage>
#include <QString>

#include "../AppDesktop.h"
#include "RecordingHTTPServer.h"
#include "Accounts/AccountStore.h"
#include "ServerAccount.h"
#include "Support/Uuid.h"
#include "Trust/PrivacyShield.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"
#include "AppMappings.h"

namespace corvane {
namespace {

using testing::appMappings;
using testing::RecordingServer;
using viewtest::ViewItem;
using viewtest::ViewTestSession;
using fixtures::MailServerEnv;

const char* kReaderUser = "dora";

std::string shellCommand(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return "popen failed";
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    return status == 0 ? std::string() : "failed: " + output;
}

// Dovecot through curl: a mailbox of its own for the test, and raw messages appended to it.
class TestMailbox {
public:
    TestMailbox(const MailServerEnv& env, const fixtures::MailServerUser& user, std::filesystem::path folder,
                std::string name = "Reader" + Uuid::random().string().substr(0, 6))
        : env_(env), user_(user), folder_(std::move(folder)), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    std::string create() const {
        std::string failed = shellCommand(curl("") + " -X 'CREATE " + name_ + "'");
        created_ = failed.empty();
        return failed;
    }
    // Gone again once its test is over: the suite's tests run one after another on one user,
    // and a sidebar holding every earlier test's folder would clip the next one's out of sight.
    void removeIfCreated() const {
        if (created_) (void)shellCommand(curl("") + " -X 'DELETE " + name_ + "'");
    }
    // `headers` replaces the Message-ID line; `minute` orders messages of one conversation.
    std::string append(const std::string& subject, const std::string& contentType, const std::string& body,
                       const std::string& headers = "", const std::string& minute = "0",
                       const std::string& from = "Mallory <mallory@example.test>") const {
        const auto file = folder_ / (Uuid::random().string() + ".eml");
        std::ofstream(file) << "From: " << from << "\r\nTo: " << user_.address
                            << "\r\nSubject: " << subject << "\r\nDate: Thu, 17 Dec 2026 " << (9 + std::stoi(minute) / 60) << ":"
                            << (std::stoi(minute) % 60 < 10 ? "0" : "") << std::stoi(minute) % 60 << ":00 +0000\r\n"
                            << (headers.empty() ? "Message-ID: <" + Uuid::random().string() + "@example.test>\r\n" : headers)
                            << "MIME-Version: 1.0\r\nContent-Type: " << contentType << "\r\n\r\n" << body << "\r\n";
        return shellCommand(curl(name_) + " -T '" + file.string() + "'");
    }

    // An IMAP command on the mailbox through curl, and what the server answered.
    std::string command(const std::string& text) const {
        FILE* pipe = ::popen((curl(name_) + " -X '" + text + "' 2>&1").c_str(), "r");
        if (!pipe) return {};
        std::string output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        ::pclose(pipe);
        return output;
    }

private:
    std::string curl(const std::string& path) const {
        return "curl -sS --ssl-reqd --cacert '" + env_.caFile() + "' --url 'imaps://" + env_.host() + ":" +
               std::to_string(env_.imapsPort()) + "/" + path + "' --user '" + user_.name + ":" + user_.password + "'";
    }

    const MailServerEnv& env_;
    const fixtures::MailServerUser& user_;
    std::filesystem::path folder_;
    std::string name_;
    mutable bool created_ = false;
};

std::optional<ViewItem> readerItem(ViewTestSession& session, const std::string& objectName, const std::string& text = "") {
    for (const auto& item : session.itemsNamed(objectName))
        if (text.empty() || item.text == text) return item;
    return std::nullopt;
}

// A click delivered by the probe to the item's own window (the message window may cover it on a
// desktop without a window manager): the item of that name and text ("": any) in `window` (-1:
// any window).
bool probeClickIn(ViewTestSession& session, const std::string& objectName, int window,
                  const std::string& text = "") {
    const auto items = session.itemsNamed(objectName);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if ((window < 0 || items[i].window == window) && (text.empty() || items[i].text == text))
            return session.request({{"cmd", "click"}, {"objectName", objectName}, {"index", i}}).value("ok", false);
    }
    return false;
}

bool probeClick(ViewTestSession& session, const std::string& objectName, const std::string& text) {
    return probeClickIn(session, objectName, -1, text);
}

// The probe's index of the main window (its title ends in the app's name).
int readerMainWindow(ViewTestSession& session) {
    int main = 0;
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("title", "").ends_with("Corvane")) main = w.value("index", 0);
    return main;
}

// The main window in light and dark, through the rig's screenshot tool.
void snapshotLightAndDark(ViewTestSession& session, const std::string& name) {
    const auto folder = std::filesystem::path(session.logFile()).parent_path();
    const auto reply = session.request({{"cmd", "snapshot"}, {"window", 0}, {"name", name}, {"folder", folder.string()},
                                        {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
}

// The app with the user's account, its password in the keyring, started on the test's mailbox.
struct ReaderApp {
    ReaderApp(const MailServerEnv& env, const std::string& name, const char* userName = kReaderUser)
        : user(env.user(userName)), account(testing::serverAccount(env, user)), session([&] {
              testing::AppDesktop::Launch launch;
              launch.password = {account.id.string(), user.password};
              auto o = testing::AppDesktop::options(ViewTestSession::Display::xvfb, name, launch);
              o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
              o.recordedSchemes = {"corvane", "https", "http", "mailto"};
              return o;
          }()),
          mailbox(env, user, session.home()) {}
    ~ReaderApp() {
        session.stop();
        mailbox.removeIfCreated();
    }
    ReaderApp(const ReaderApp&) = delete;
    ReaderApp& operator=(const ReaderApp&) = delete;

    std::optional<std::string> start() {
        if (!AccountStore(session.dataHome() / "Corvane").save({account})) return "saving the account failed";
        std::filesystem::create_directories(session.configHome() / "Corvane");
        std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
            << R"({"corvane.onboardingShown": true)" << extraDefaults << "}";
        if (auto failed = session.start()) return failed;
        if (!session.waitUntil([&] { return readerItem(session, "mailboxTitle", mailbox.name()).has_value(); },
                               std::chrono::seconds(60)))
            return "the test's mailbox never showed";
        if (!session.click(readerItem(session, "mailboxTitle", mailbox.name()))) return "the mailbox's row went away";
        return std::nullopt;
    }

    // More members of Defaults.json, each after a comma.
    std::string extraDefaults;

    // Clicks the row of this subject once the list shows it.
    bool clickRow(const std::string& subject) {
        if (!session.waitUntil([&] { return readerItem(session, "rowSubject", subject).has_value(); },
                               std::chrono::seconds(60)))
            return false;
        return session.click(readerItem(session, "rowSubject", subject));
    }

    // Opens the message with this subject and waits until its page has loaded.
    bool open(const std::string& subject) {
        if (!session.waitUntil([&] { return readerItem(session, "rowSubject").has_value(); }, std::chrono::seconds(60)))
            return false;
        // A row below the fold comes into view as a person would bring it: Down from the last row
        // shown, until it is there.
        for (int step = 0; step < 60 && !readerItem(session, "rowSubject", subject); ++step) {
            // Down from the last row shown, then Up from the first.
            const bool down = step < 30;
            const auto rows = session.itemsNamed("rowSubject");
            if (step == 0 || step == 30) session.click(down ? rows.back() : rows.front());
            session.key(down ? "Down" : "Up", rows.front().window);
            session.waitUntil([&] { return readerItem(session, "rowSubject", subject).has_value(); },
                              std::chrono::milliseconds(200));
        }
        if (!readerItem(session, "rowSubject", subject)) return false;
        session.click(readerItem(session, "rowSubject", subject));
        return session.waitUntil([&] {
            return readerItem(session, "readerSubject", subject).has_value() && readerItem(session, "readerPageLoaded").has_value();
        });
    }

    // "Export as PDF…" of the open message into `file`; true once the reader says it saved it.
    // `proposed` receives the path the sheet proposed.
    bool exportPdf(const std::filesystem::path& file, std::string* proposed = nullptr) {
        session.click(readerItem(session, "exportPdfButton"));
        if (!session.waitUntil([&] { return readerItem(session, "pdfPathField").has_value(); })) return false;
        const auto field = *readerItem(session, "pdfPathField");
        if (proposed) *proposed = field.text.value_or("");
        session.click(field);
        session.key("Ctrl+A", field.window);
        session.type(file.string(), field.window);
        session.click(readerItem(session, "pdfSaveButton"));
        return session.waitUntil([&] {
            return readerItem(session, "printStatus", "Saved “" + file.filename().string() + "”").has_value();
        });
    }

    const fixtures::MailServerUser& user;
    MailAccount account;
    ViewTestSession session;
    TestMailbox mailbox;
};

TEST(ReaderWeb, HostileHTMLRunsNothingAndLoadsNothingUntilImagesAreAllowed) {
    const auto env = MailServerEnv::load();
    RecordingServer web;
    ReaderApp app(env, "reader-hostile");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto h = web.base();
    struct Case {
        const char* name;
        std::string html;
    };
    const std::vector<Case> cases = {
        {"script", "<p>Script</p><script>new Image().src='" + h + "/script-ran';document.title='ran'</script>"
                   "<script src=\"" + h + "/script-src.js\"></script>"},
        {"handlers", "<body onload=\"new Image().src='" + h + "/onload'\"><img src=\"missing\" onerror=\"this.src='" +
                         h + "/onerror'\"><p onmouseover=\"location='" + h + "/hover'\">Handlers</p></body>"},
        {"form", "<form action=\"" + h + "/form\" method=\"post\"><input name=\"a\" value=\"b\"><input type=\"image\" src=\"" +
                     h + "/form-image\"><button>Go</button></form>"},
        {"meta refresh", "<html><head><meta http-equiv=\"refresh\" content=\"0;url=" + h +
                             "/meta-refresh\"></head><body><p>Refresh</p></body></html>"},
        {"base", "<html><head><base href=\"" + h + "/base/\"></head><body><img src=\"relative.png\" width=\"80\" "
                     "height=\"40\"><a href=\"next.html\">relative</a></body></html>"},
        {"svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><image href=\"" + h +
                    "/svg-image\" width=\"40\" height=\"40\"/><script>new Image().src='" + h +
                    "/svg-script'</script></svg><img src=\"" + h + "/picture.svg\" width=\"40\" height=\"40\">"},
        {"css", "<style>@import url(" + h + "/css-import.css); body { background: url('" + h +
                    "/css-sheet.png') } @font-face { font-family: X; src: url(" + h + "/font.woff) }</style><link "
                    "rel=\"stylesheet\" href=\"" + h + "/link.css\"><div style=\"background-image:url(" + h +
                    "/css-inline.png);width:50px;height:50px;font-family:X\">CSS</div>"},
        {"frames", "<iframe src=\"" + h + "/iframe\"></iframe><object data=\"" + h + "/object\"></object><embed src=\"" +
                       h + "/embed\"><video poster=\"" + h + "/poster.png\" src=\"" + h + "/video.mp4\"></video>"},
        {"data documents", "<iframe src=\"data:text/html,&lt;img src='" + h + "/data-frame'&gt;\"></iframe><object "
                           "data=\"data:text/html;base64,PGltZyBzcmM9J2h0dHA6Ly8xMjcuMC4wLjE6OS94Jz4=\"></object>"
                           "<a href=\"data:text/html,&lt;script&gt;alert(1)&lt;/script&gt;\">data link</a>"},
        {"tracking pixel", "<p>Newsletter</p><img src=\"" + h + "/pixel.gif\" width=\"1\" height=\"1\" alt=\"\">"
                           "<link rel=\"prefetch\" href=\"" + h + "/prefetch\"><a ping=\"" + h + "/ping\" href=\"https://"
                           "example.test/\">ping</a>"},
    };
    const auto tag = Uuid::random().string().substr(0, 6);
    for (const auto& c : cases)
        ASSERT_EQ(app.mailbox.append(std::string("Hostile ") + c.name + " " + tag, "text/html; charset=utf-8", c.html), "");
    const auto imagesSubject = "Pictures " + tag;
    // Between the two images, every form of an image a browser draws at a pixel or not at all,
    // and what a page fetches besides images: none of them reaches the server.
    const std::string pixels =
        "<img src=\"" + h + "/hidden.gif\" hidden><img src=\"" + h + "/fraction.gif\" width=\"1.0\" height=\"1.0\">"
        "<img src=\"" + h + "/half.gif\" width=\"1.5\" height=\"1.5\"><img src=\"" + h + "/spaced.gif\" width=\"1 px\" "
        "height=\"1 px\"><img src=\"" + h + "/exponent.gif\" width=\"1e0\" height=\"1e0\"><div style=\"display:none\"><img "
        "src=\"" + h + "/hidden-parent.gif\"></div><style><!-- .pc { display: none } --></style><div class=\"pc\"><img src=\"" +
        h + "/commented-rule.gif\"></div><style>.bg{background:url(" + h + "/other-rule.gif)} .bg{width:1px;height:1px}"
        ".bs{background:url(" + h + "/own-style.gif)} .cu::before{content:url(" + h + "/content.gif)}"
        "@font-face{font-family:Px;src:url(" + h + "/font.woff)}</style><div class=\"bg\"></div><div class=\"bs\" "
        "style=\"width:1px;height:1px\"></div><p class=\"cu\" hidden>x</p><ul style=\"display:none\"><li "
        "style=\"list-style-image:url(" + h + "/list.gif)\">x</li></ul><p style=\"font-family:Px\">Font</p>";
    ASSERT_EQ(app.mailbox.append(imagesSubject, "text/html; charset=utf-8",
                                 "<html manifest=\"" + h + "/manifest\"><body><p>Our new shop</p><img src=\"" + h +
                                 "/allowed-1.png\" width=\"120\" height=\"60\">" + pixels + "<img src=\"" + h +
                                 "/allowed-2.png\" width=\"120\" height=\"60\"><script src=\"" + h +
                                 "/never-script.js\"></script><iframe src=\"" + h + "/never-frame\"></iframe></body></html>"),
              "");

    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(app.open(std::string("Hostile ") + c.name + " " + tag)) << app.session.logFile();
        EXPECT_EQ(web.paths(), std::vector<std::string>());
    }
    // Printing a hostile message loads nothing either.
    ASSERT_TRUE(app.exportPdf(app.session.home() / "hostile.pdf")) << app.session.logFile();
    EXPECT_EQ(web.paths(), std::vector<std::string>());
    // The last case: the privacy shield took the pixel out and says so.
    EXPECT_TRUE(app.session.waitUntil([&] {
        const auto chip = readerItem(app.session, "privacyChipText");
        return chip && chip->text.value_or("").find("tracker") != std::string::npos;
    }));
    EXPECT_FALSE(app.session.grab("hostile").empty());

    // Remote content stays off until asked for; then exactly the message's images load.
    ASSERT_TRUE(app.open(imagesSubject));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "loadImagesButton").has_value(); }));
    EXPECT_EQ(web.paths(), std::vector<std::string>());
    EXPECT_FALSE(app.session.grab("images-blocked").empty());
    app.session.click(readerItem(app.session, "loadImagesButton"));
    ASSERT_TRUE(app.session.waitUntil([&] { return web.paths().size() >= 2; })) << app.session.logFile();
    ASSERT_TRUE(app.session.waitUntil([&] { return !readerItem(app.session, "loadImagesButton").has_value(); }));
    EXPECT_FALSE(app.session.grab("images-loaded").empty());
    const auto loaded = web.paths();
    EXPECT_EQ(std::multiset<std::string>(loaded.begin(), loaded.end()),
              (std::multiset<std::string>{"/allowed-1.png", "/allowed-2.png"}));
    // Nothing was opened along the way (no navigation, no pop-up).
    EXPECT_EQ(app.session.openedUrls(), std::vector<std::string>());
}

// The sizes of images as the reader's web engine draws them, against the shield's reading of the
// same width and height attributes: each form sizes a picture of its own colour, and the window's
// grab tells the area drawn in it. A size the shield reads as nothing leaves the picture at its
// own size (or, for a percentage, at a share of its box); one it reads as n pixels draws it at n
// (a fraction below one pixel either way).
TEST(ReaderWeb, TheWebEngineDrawsImagesAtTheSizesTheShieldReads) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-sizes");
    ASSERT_EQ(app.mailbox.create(), "");
    // Leading white space, digits, a fraction and what may follow them, in the forms mail uses
    // and the forms a browser must read past.
    std::vector<std::string> forms = {"", " ", "\t", "\n", "px", "+3", "-2", ".5", "&#53;", "3,5", "007", "5.",
                                      "0.4", "1e1", "12abc", "9%", "2.5%", "1 px", "1e0", "1.0", "1.5"};
    for (const std::string lead : {"", " ", "\n "})
        for (const std::string number : {"1", "3", "4", "12"})
            for (const std::string rest : {"", ".75", "px", " px", "e2", ".5px", "x9"}) forms.push_back(lead + number + rest);
    constexpr int kNatural = 20;
    constexpr int kReference = 16;
    const auto colourOf = [](std::size_t k) { return QColor(17 + int(k) * 2, 240 - int(k), 61 + int(k * 37 % 150)); };
    const auto picture = [](const QColor& colour) {
        QImage image(kNatural, kNatural, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return "data:image/png;base64," + png.toBase64().toStdString();
    };
    const auto cell = [](const std::string& source, const std::string& size) {
        return "<span style=\"display:inline-block;width:24px;height:24px;margin:1px;vertical-align:top\"><img src=\"" +
               source + "\" width=\"" + size + "\" height=\"" + size + "\" style=\"vertical-align:top\"></span>";
    };
    const QColor referenceColour(3, 252, 129);
    std::string html = "<div style=\"background:#ffffff\">" + cell(picture(referenceColour), std::to_string(kReference));
    for (std::size_t k = 0; k < forms.size(); ++k) html += cell(picture(colourOf(k)), forms[k]);
    html += "</div>";
    const auto subject = "Sizes " + Uuid::random().string().substr(0, 6);
    ASSERT_EQ(app.mailbox.append(subject, "text/html; charset=utf-8", html), "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.open(subject)) << app.session.logFile();

    // The area of each colour once the page has drawn its pictures.
    std::map<QRgb, int> areas;
    ASSERT_TRUE(app.session.waitUntil([&] {
        const QImage grab(QString::fromStdString(app.session.grab("sizes").string()));
        areas.clear();
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x) ++areas[grab.pixel(x, y) | 0xff000000u];
        return areas[referenceColour.rgb()] > 0;
    })) << app.session.logFile();
    // The page's zoom, from the picture drawn at a known size.
    const double scale = std::sqrt(double(areas[referenceColour.rgb()])) / kReference;
    ASSERT_GT(scale, 0.5);
    for (std::size_t k = 0; k < forms.size(); ++k) {
        SCOPED_TRACE("width and height \"" + forms[k] + "\"");
        const double drawn = std::sqrt(double(areas[colourOf(k).rgb()])) / scale;
        const auto read = PrivacyShield::dimension("width", PrivacyShield::Attribute::parse("<img width=\"" + forms[k] + "\">"));
        if (forms[k].ends_with('%')) {
            // A share of the box it stands in, which the shield leaves to the box.
            EXPECT_EQ(read, std::nullopt);
            EXPECT_LT(drawn, kNatural - 1.5);
        } else if (!read) {
            EXPECT_NEAR(drawn, kNatural, 1.5);
        } else {
            EXPECT_GT(drawn, double(*read) - 1.01);
            EXPECT_LT(drawn, double(*read) + 1.01);
        }
    }
}

TEST(ReaderWeb, ADeceptiveLinkOpensOnlyAfterItsWarning) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-link");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto subject = "Your bank " + Uuid::random().string().substr(0, 6);
    const std::string target = "https://192.0.2.7/login";
    ASSERT_EQ(app.mailbox.append(subject, "text/html; charset=utf-8",
                                 "<a href=\"" + target + "\" style=\"display:block;font-size:40px;line-height:200px;"
                                 "text-align:center\">Sign in to your bank</a>"),
              "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.open(subject)) << app.session.logFile();

    auto link = *readerItem(app.session, "readerPageLoaded");
    link.screenCenterY = link.screenCenterY - int(link.height / 2) + 110;
    ASSERT_TRUE(app.session.click(link));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "linkWarningText").has_value(); }))
        << app.session.logFile();
    EXPECT_EQ(app.session.openedUrls(), std::vector<std::string>());
    EXPECT_NE(readerItem(app.session, "linkWarningText")->text.value_or("").find("Full address: 192.0.2.7/login"),
              std::string::npos);
    EXPECT_FALSE(app.session.grab("link-warning").empty());
    app.session.click(readerItem(app.session, "linkOpenAnyway"));
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.session.openedUrls().empty(); }));
    EXPECT_EQ(app.session.openedUrls(), std::vector<std::string>{target});
    // The page itself never went anywhere.
    EXPECT_TRUE(readerItem(app.session, "readerPageLoaded").has_value());
}

TEST(ReaderWeb, AHundredMessageConversationFinishesLoading) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-thread");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto tag = Uuid::random().string().substr(0, 6);
    const auto subject = "Planning " + tag;
    std::string references;
    for (int i = 0; i < 100; ++i) {
        const auto id = "<thread-" + tag + "-" + std::to_string(i) + "@example.test>";
        std::string headers = "Message-ID: " + id + "\r\n";
        if (i > 0) headers += "In-Reply-To: " + references.substr(references.rfind('<')) + "\r\nReferences:" + references + "\r\n";
        ASSERT_EQ(app.mailbox.append(i == 0 ? subject : "Re: " + subject, "text/plain; charset=utf-8",
                                     "Step " + std::to_string(i) + " of the plan.", headers, std::to_string(i)),
                  "");
        references += " " + id;
    }
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    // The conversation's row carries its subject without the "Re:".
    ASSERT_TRUE(app.clickRow(subject));
    // The page shows only once every one of the hundred messages is rendered.
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "readerHeader", "100 messages").has_value() &&
               readerItem(app.session, "readerPageLoaded").has_value();
    }, std::chrono::seconds(90))) << app.session.logFile();
    snapshotLightAndDark(app.session, "reader-thread");
}

TEST(ReaderWeb, ACodeMailShowsItsCodeAndCopyPutsItOnTheClipboardUntilTheDelay) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-code");
    // The clipboard is cleared two seconds after the copy.
    app.extraDefaults = R"(, "verificationCodes": "{\"clearClipboardAfter\":2}")";
    ASSERT_EQ(app.mailbox.create(), "");
    // The mailbox is the test's own: the subject carries no tag that could pass for a code.
    const std::string subject = "Your sign-in code";
    ASSERT_EQ(app.mailbox.append(subject, "text/plain; charset=utf-8",
                                 "Hello,\r\n\r\nYour verification code is 482913.\r\nIt expires in 10 minutes."),
              "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(subject));
    // Shown in two halves for reading.
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "codeText", "482 913").has_value(); }))
        << app.session.logFile();
    snapshotLightAndDark(app.session, "reader-code");
    // The button's tooltip names what it does besides copying, and its key.
    const auto button = readerItem(app.session, "copyCodeButton", "Copy Code");
    ASSERT_TRUE(button);
    ASSERT_TRUE(app.session.hover(&*button));
    EXPECT_TRUE(app.session.waitUntil([&] {
        return !app.session.itemsShowing("Copy the code (hidden from clipboard managers) and mark the message read \u00B7 Ctrl+Shift+C").empty();
    }));
    // Copied from the keyboard, as the tooltip says.
    ASSERT_TRUE(app.session.key("Ctrl+Shift+C", button->window));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "copyCodeButton", "Copied").has_value(); }));
    EXPECT_TRUE(app.session.waitUntil([&] { return !app.session.itemsShowing("Code copied").empty(); }))
        << "the store's copy says so";

    // Pasted into a new message, the clipboard gives the code.
    std::optional<ViewItem> compose;
    for (const auto& item : app.session.items())
        if (item.text == "New Message") compose = item;
    ASSERT_TRUE(compose);
    app.session.click(*compose);
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "bodyField").has_value(); }));
    const auto body = *readerItem(app.session, "bodyField");
    app.session.click(body);
    app.session.key("Ctrl+V", body.window);
    EXPECT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "bodyField", "482913").has_value(); }));

    // Once the delay is over the code is gone from the clipboard: the body emptied and pasted
    // into again stays empty.
    EXPECT_TRUE(app.session.waitUntil([&] {
        app.session.key("Ctrl+A", body.window);
        app.session.key("Delete", body.window);
        app.session.key("Ctrl+V", body.window);
        const auto pasted = readerItem(app.session, "bodyField");
        return pasted && pasted->text.value_or("").empty();
    }, std::chrono::seconds(30)));
}

// The reply box under the message: typed there and sent, the reply reaches the sender in the
// thread of the message it answers.
TEST(ReaderWeb, TheDockedReplySendsAReplyInTheThread) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-docked-reply");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto& bob = env.user("wilma");
    const std::string subject = "Lunch on Friday " + Uuid::random().string().substr(0, 6);
    const std::string messageID = "<docked-" + Uuid::random().string() + "@example.test>";
    ASSERT_EQ(app.mailbox.append(subject, "text/plain; charset=utf-8", "Shall we meet at noon?",
                                 "Message-ID: " + messageID + "\r\n", "0", "Bob <" + bob.address + ">"),
              "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(subject));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "composeBody").has_value(); }))
        << app.session.logFile();
    const auto body = *readerItem(app.session, "composeBody");
    auto bodyText = [&] { return readerItem(app.session, "composeBody").value_or(body).text.value_or(""); };
    app.session.click(body);
    // Markdown typed at the keyboard: the list marker goes, the word between asterisks turns bold.
    app.session.type("- noon works", body.window);
    app.session.key("Return", body.window);
    app.session.type("**see** you then", body.window);
    EXPECT_TRUE(app.session.waitUntil([&] { return bodyText() == "noon works\nsee you then"; })) << bodyText();
    // Undo and redo through real keys.
    app.session.key("Ctrl+Z", body.window);
    EXPECT_TRUE(app.session.waitUntil([&] { return bodyText() != "noon works\nsee you then"; })) << bodyText();
    app.session.key("Ctrl+Shift+Z", body.window);
    EXPECT_TRUE(app.session.waitUntil([&] { return bodyText() == "noon works\nsee you then"; })) << bodyText();
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "dockedReplySend").has_value(); }));
    snapshotLightAndDark(app.session, "reader-docked-reply");
    app.session.click(readerItem(app.session, "dockedReplySend"));

    // Past the undo-send window the reply is in Bob's inbox, answering the message, with its
    // plain-text and HTML parts.
    auto imap = [&](const std::string& command) {
        const std::string line = "curl -sS --ssl-reqd --cacert '" + env.caFile() + "' --url 'imaps://" + env.host() +
                                 ":" + std::to_string(env.imapsPort()) + "/INBOX' --user '" + bob.name + ":" +
                                 bob.password + "' -X '" + command + "'";
        FILE* pipe = ::popen(line.c_str(), "r");
        std::string output;
        if (!pipe) return output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        ::pclose(pipe);
        return output;
    };
    std::string found;
    const bool arrived = app.session.waitUntil(
        [&] {
            const std::string output = imap("SEARCH HEADER In-Reply-To \"" + messageID + "\"");
            const auto at = output.find("* SEARCH ");
            if (at == std::string::npos) return false;
            found = output.substr(at + 9, output.find_first_not_of("0123456789", at + 9) - at - 9);
            return !found.empty();
        },
        std::chrono::seconds(90));
    ASSERT_TRUE(arrived) << app.session.logFile();
    std::string structure = imap("FETCH " + found + " BODYSTRUCTURE");
    for (char& c : structure) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(structure.find("\"text\" \"plain\""), std::string::npos) << structure;
    EXPECT_NE(structure.find("\"text\" \"html\""), std::string::npos) << structure;
}

TEST(ReaderWeb, ExportAsPDFWritesTheMessagesTextFromItsSanitisedRender) {
    const auto env = MailServerEnv::load();
    RecordingServer web;
    ReaderApp app(env, "reader-pdf");
    ASSERT_EQ(app.mailbox.create(), "");
    const std::string subject = "Quarterly report";
    ASSERT_EQ(app.mailbox.append(subject, "text/html; charset=utf-8",
                                 "<h1>Harbour figures</h1><p>Tonnage rose by eleven percent.</p><img src=\"" + web.base() +
                                     "/print-pixel.gif\" width=\"1\" height=\"1\"><script>document.write('INJECTED')"
                                     "</script>"),
              "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.open(subject)) << app.session.logFile();

    const auto file = app.session.home() / "report.pdf";
    std::string proposed;
    ASSERT_TRUE(app.exportPdf(file, &proposed)) << app.session.logFile();
    EXPECT_NE(proposed.find("Quarterly report.pdf"), std::string::npos) << proposed;
    EXPECT_FALSE(app.session.grab("pdf-exported").empty());
    snapshotLightAndDark(app.session, "reader-html");

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(QString::fromStdString(file.string())), QPdfDocument::Error::None);
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page) text += pdf.getAllText(page).text();
    EXPECT_TRUE(text.contains(QStringLiteral("Harbour figures"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tonnage rose by eleven percent."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(subject)));
    EXPECT_FALSE(text.contains(QStringLiteral("INJECTED")));
    // Printing loads no more than the reader does.
    EXPECT_EQ(web.paths(), std::vector<std::string>());
}

TEST(ReaderWeb, TheMessageWindowShowsThePageAndJunkStaysInertPlainText) {
    const auto env = MailServerEnv::load();
    RecordingServer web;
    ReaderApp app(env, "reader-window");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto tag = Uuid::random().string().substr(0, 6);
    const auto newsletter = "Newsletter " + tag;
    const auto spam = "Prize " + tag;
    const std::string html = "<p>You have won a prize.</p><img src=\"" + web.base() + "/junk-image.png\" width=\"90\" "
                             "height=\"40\"><a href=\"https://prize.example.test/claim\">Claim it</a>";
    ASSERT_EQ(app.mailbox.append(newsletter, "text/html; charset=utf-8", "<h2>Spring issue</h2><p>Read on.</p>"), "");
    const TestMailbox junk(env, app.user, app.session.home(), "Junk");
    ASSERT_EQ(junk.append(spam, "text/html; charset=utf-8", html), "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();

    // An HTML message opens in a window of its own with its page.
    ASSERT_TRUE(app.open(newsletter)) << app.session.logFile();
    ASSERT_TRUE(app.session.key("Ctrl+O"));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "messageSubject", newsletter).has_value() &&
               app.session.itemsNamed("readerPageLoaded").size() == 2;
    })) << app.session.logFile();
    auto windows = app.session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array());
    for (const auto& w : windows) {
        if (w.value("title", "") == newsletter) {
            EXPECT_FALSE(app.session.grab("message-window", w.value("index", 0)).empty());
        }
    }

    // A message in Junk: plain text in the pane and in its window, nothing fetched, no page.
    ASSERT_TRUE(probeClick(app.session, "mailboxTitle", "Junk"));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "rowSubject", spam).has_value(); },
                                      std::chrono::seconds(60)));
    ASSERT_TRUE(probeClick(app.session, "rowSubject", spam));
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto body = readerItem(app.session, "readerBody");
        return body && body->text.value_or("").find("You have won a prize.") != std::string::npos;
    })) << app.session.logFile();
    const int main = readerMainWindow(app.session);
    ASSERT_TRUE(app.session.key("Ctrl+O", main));
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto subject = readerItem(app.session, "messageSubject", spam);
        for (const auto& body : app.session.itemsNamed("messageBody")) {
            if (subject && body.window == subject->window &&
                body.text.value_or("").find("You have won a prize.") != std::string::npos)
                return true;
        }
        return false;
    })) << app.session.logFile();
    // No page in the pane or in the junk message's window.
    const int junkWindow = readerItem(app.session, "messageSubject", spam)->window;
    for (const auto& page : app.session.itemsNamed("readerPageLoaded")) {
        EXPECT_NE(page.window, main);
        EXPECT_NE(page.window, junkWindow);
    }
    EXPECT_FALSE(readerItem(app.session, "loadImagesButton").has_value());
    EXPECT_EQ(web.paths(), std::vector<std::string>());
    EXPECT_FALSE(app.session.grab("junk").empty());
}

// A plain-text message between two newsletters: its text stands alone in the pane, and the next
// newsletter shows its own page, never the one read before.
TEST(ReaderWeb, ANewsletterReadAfterAPlainTextMessageShowsItsOwnPage) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-after-plain");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto tag = Uuid::random().string().substr(0, 6);
    const auto spring = "Spring issue " + tag;
    const auto lunch = "Lunch " + tag;
    const auto autumn = "Autumn issue " + tag;
    ASSERT_EQ(app.mailbox.append(spring, "text/html; charset=utf-8",
                                 "<h2>Spring issue</h2><p>Blossom walks in the park.</p>", "", "1"),
              "");
    ASSERT_EQ(
        app.mailbox.append(lunch, "text/plain; charset=utf-8", "Shall we have lunch on Friday?\r\n\r\nAnn",
                           "", "2", "Ann <ann@example.test>"),
        "");
    ASSERT_EQ(
        app.mailbox.append(autumn, "text/html; charset=utf-8",
                           "<h2>Autumn issue</h2><table width=\"100%\"><tr><td style=\"background:#fde7c8\">"
                           "<p>Apples and long evenings.</p></td></tr></table>",
                           "", "3"),
        "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();

    ASSERT_TRUE(app.open(spring)) << app.session.logFile();
    const int main = readerMainWindow(app.session);
    ASSERT_TRUE(app.clickRow(lunch));
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto body = readerItem(app.session, "readerBody");
        return body && body->text.value_or("").find("Shall we have lunch on Friday?") != std::string::npos;
    })) << app.session.logFile();
    // No page is seen beside the plain text.
    for (const auto* name : {"readerPage", "readerPageLoaded"})
        for (const auto& page : app.session.itemsNamed(name)) EXPECT_NE(page.window, main) << name;

    ASSERT_TRUE(app.open(autumn)) << app.session.logFile();
    EXPECT_FALSE(readerItem(app.session, "readerBody").has_value());
    snapshotLightAndDark(app.session, "reader-after-plain");
}

// A plain-text message of megabytes reads as any other: its text shows at once, a block at a
// time (only what is on screen is laid out), a click and drag selects in it, and Select All then
// Copy copies the whole text, the part never shown included.
TEST(ReaderWeb, AMegabytesLongPlainTextMessageShowsAtOnceAndCopiesWhole) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-long-plain");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto subject = "Long report " + Uuid::random().string().substr(0, 6);
    std::string body;
    for (int line = 0; body.size() < (std::size_t(2) << 20); ++line)
        body += "Line " + std::to_string(line) + " of the long report, with the quarter's figures and notes.\r\n";
    body += "The last line of the report.";
    ASSERT_EQ(app.mailbox.append(subject, "text/plain; charset=utf-8", body), "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(subject)) << app.session.logFile();
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto first = readerItem(app.session, "readerBody");
        return first && first->text.value_or("").starts_with("Line 0 of the long report");
    })) << app.session.logFile();
    // A few blocks on screen, none holding the end of the text.
    const auto blocks = app.session.itemsNamed("readerBody");
    EXPECT_LE(blocks.size(), 8u);
    for (const auto& block : blocks) EXPECT_EQ(block.text.value_or("").find("The last line"), std::string::npos);
    EXPECT_FALSE(app.session.grab("reader-long-plain").empty());

    // A drag along a line of the first block selects in it; Copy copies that. The first block is
    // found by its text: the list also holds blocks built ahead, out of sight, in no set order.
    const auto firstBlock = std::find_if(blocks.begin(), blocks.end(), [](const viewtest::ViewItem& block) {
        return block.text.value_or("").starts_with("Line 0 of the long report");
    });
    ASSERT_NE(firstBlock, blocks.end());
    // On its first line: a block may run on below the reader, and its middle with it.
    auto first = *firstBlock;
    first.screenCenterX -= int(first.width / 2) - 20;
    first.screenCenterY -= int(first.height / 2) - 10;
    const int window = first.window;
    const auto clipboard = [&] { return app.session.request({{"cmd", "clipboard"}}).value("text", std::string()); };
    viewtest::ViewItem to = first;
    to.objectName.clear();
    // Along the line in steps, as a hand drags: one jump can reach a loaded app with its press, and
    // the list the blocks lie in may take it for the start of a flick.
    ASSERT_TRUE(app.session.press(first));
    for (int step = 0; step < 10; ++step) {
        to.screenCenterX += 20;
        ASSERT_TRUE(app.session.hover(&to));
    }
    ASSERT_TRUE(app.session.release());
    // The drag comes through the X server and the keys through the probe, which a loaded app may
    // take first: the keys are pressed again until the drag's selection is there.
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.key("Ctrl+C", window) && !clipboard().empty(); }))
        << "nothing selected by the drag";
    const auto dragged = clipboard();
    EXPECT_LT(dragged.size(), 200u);
    EXPECT_NE(body.find(dragged), std::string::npos) << dragged;

    // Select All then Copy: every block, the whole text.
    std::string expected;
    for (const char c : body)
        if (c != '\r') expected += c;
    ASSERT_TRUE(app.session.waitUntil([&] {
        return app.session.key("Ctrl+A", window) && app.session.key("Ctrl+C", window) &&
               clipboard().size() > (std::size_t(1) << 20);
    })) << clipboard().size();
    std::string copied;
    for (const char c : clipboard())
        if (c != '\r') copied += c;
    while (!copied.empty() && copied.back() == '\n') copied.pop_back();
    EXPECT_EQ(copied.size(), expected.size());
    EXPECT_TRUE(copied == expected) << "the copy differs from the text";
}

// A formatted message shows the spinner while it loads and is rendered, never its text turned
// into plain text in the page's place, and then its page.
TEST(ReaderWeb, AFormattedMessageShowsTheSpinnerUntilItsPageNeverItsText) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-body-spinner");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto tag = Uuid::random().string().substr(0, 6);
    // Long enough that loading and rendering it take a moment.
    std::string html = "<h2>Annual report</h2>";
    for (int i = 0; i < 20000; ++i)
        html += "<p>Paragraph " + std::to_string(i) + " of the <b>annual</b> report, with its figures.</p>\r\n";
    const std::vector<std::string> modes{"light", "dark"};
    for (std::size_t i = 0; i < modes.size(); ++i)
        ASSERT_EQ(app.mailbox.append("Annual report " + modes[i] + " " + tag, "text/html; charset=utf-8", html, "",
                                     std::to_string(i + 1)),
                  "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(app.session.request({{"cmd", "appearance"}, {"window", 0}, {"theme", "Corvane.Kit/Theme"}, {"mode", mode}})
                        .value("ok", false));
        ASSERT_TRUE(app.clickRow("Annual report " + mode + " " + tag));
        bool spinner = false, grabbed = false;
        std::chrono::steady_clock::time_point firstSeen;
        std::vector<std::string> bodies;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            bool loaded = false;
            for (const auto& item : app.session.itemsNamedOneOf({"readerBodySpinner", "readerBody", "readerPageLoaded"})) {
                if (item.objectName == "readerBodySpinner") {
                    if (!spinner) firstSeen = std::chrono::steady_clock::now();
                    spinner = true;
                    // Once it has faded in.
                    if (!grabbed && std::chrono::steady_clock::now() - firstSeen > std::chrono::milliseconds(300)) {
                        grabbed = true;
                        app.session.grab("reader-body-spinner-" + mode);
                    }
                }
                if (item.objectName == "readerBody" && item.text && !item.text->empty()) bodies.push_back(*item.text);
                loaded = loaded || (item.objectName == "readerPageLoaded" && spinner);
            }
            if (loaded) break;
        }
        EXPECT_TRUE(spinner) << "no spinner while it loaded";
        EXPECT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "readerPageLoaded").has_value(); }))
            << "the page never loaded";
        for (const auto& body : bodies)
            EXPECT_EQ(body.find("Paragraph 1 of the annual"), std::string::npos) << "its text shown in the page's place";
    }
}

// The web engine is made on first use and kept: reading plain text loads none of it, and the first
// formatted message brings it in and shows its page.
TEST(ReaderWeb, PlainTextReadingLeavesTheWebEngineUnloadedUntilAFormattedMessage) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-engine-on-demand");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto tag = Uuid::random().string().substr(0, 6);
    const auto lunch = "Lunch " + tag;
    const auto spring = "Spring issue " + tag;
    ASSERT_EQ(app.mailbox.append(spring, "text/html; charset=utf-8",
                                 "<h2>Spring issue</h2><p>Blossom walks.</p>", "", "1"),
              "");
    ASSERT_EQ(
        app.mailbox.append(lunch, "text/plain; charset=utf-8", "Shall we have lunch on Friday?\r\n", "", "2"),
        "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();

    ASSERT_TRUE(app.clickRow(lunch));
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto body = readerItem(app.session, "readerBody");
        return body && body->text.value_or("").find("Shall we have lunch on Friday?") != std::string::npos;
    })) << app.session.logFile();
    const auto plain = appMappings(app.session);
    ASSERT_FALSE(plain.empty()) << "the app's process was not found";
    EXPECT_EQ(plain.find("libQt6WebEngineCore"), std::string::npos);
    // The reader's web module (which also prints to PDF) is not loaded either. libQt6Pdf itself
    // may be: Debian's PDF image plugin links it, and Qt Quick loads every image plugin at once.
    EXPECT_EQ(plain.find("libcorvane_reader_web"), std::string::npos);
    // Nor are the desktop's calendars and event sounds, which nothing here used. (Its address books
    // are: avatars ask for contact photos, and this bus can start the address-book service.)
    for (const auto* library : {"libecal-2.0", "libcorvane_eds_calendar", "libcanberra", "libcorvane_event_sounds"})
        EXPECT_EQ(plain.find(library), std::string::npos) << library;

    ASSERT_TRUE(app.open(spring)) << app.session.logFile();
    EXPECT_NE(appMappings(app.session).find("libQt6WebEngineCore"), std::string::npos);
    std::ifstream log(app.session.logFile());
    const std::string logged(std::istreambuf_iterator<char>(log), {});
    for (const auto* warning : {"Too late to register scheme", "initialized from a plugin",
                                "must be set before", "could not be loaded"})
        EXPECT_EQ(logged.find(warning), std::string::npos) << warning;
}

// A plain message's body is set in the reading type with its line spacing, as the formatted page
// sets its text: 14 px lines 21 px apart.
TEST(ReaderWeb, APlainBodyIsSetInTheReadingTypeWithItsLineSpacing) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-plain-spacing");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto subject = "Eight lines " + Uuid::random().string().substr(0, 6);
    std::string body;
    for (const char* line : {"one", "two", "three", "four", "five", "six", "seven", "eight"})
        body += std::string("Line ") + line + "\r\n";
    ASSERT_EQ(app.mailbox.append(subject, "text/plain; charset=utf-8", body), "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(subject));
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto shown = readerItem(app.session, "readerBody");
        return shown && shown->text.value_or("").find("Line eight") != std::string::npos;
    })) << app.session.logFile();
    const auto shown = readerItem(app.session, "readerBody");
    const auto lines = app.session.request({{"cmd", "property"}, {"window", shown->window},
                                            {"objectName", "readerBody"}, {"name", "lineCount"}});
    const int count = lines.value("value", 0);
    ASSERT_GE(count, 8) << lines.dump();
    EXPECT_NEAR(shown->height / count, 21, 1) << "each line " << shown->height / count << " px";
    EXPECT_FALSE(app.session.grab("plain-spacing", shown->window).empty());
}

// The head of the reader and what stands around a message as a person reads it: the title block
// with the mailbox, the warning for a link that names another site, and the attachment row whose
// "Save All…" writes both files into a folder beside what is there, never over it.
TEST(ReaderWeb, TheTitleBlockWarningBannerAndAttachmentsShowAndSaveAllWritesEveryFile) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-cards", "pia");
    ASSERT_EQ(app.mailbox.create(), "");
    const std::string subject = "Quarterly statement";
    const std::string boundary = "b0undary";
    const std::string body =
        "--" + boundary + "\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
        "<p>Your statement is ready. Sign in at <a href=\"https://login.evil-host.test/x\">https://www.mybank.test/login</a>.</p>\r\n"
        "--" + boundary + "\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"statement.pdf\"\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQKJcfs\r\n"
        "--" + boundary + "\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=\"notes.txt\"\r\n\r\n"
        "call back\r\n--" + boundary + "--";
    ASSERT_EQ(app.mailbox.append(subject, "multipart/mixed; boundary=\"" + boundary + "\"", body), "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.open(subject)) << app.session.logFile();
    EXPECT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "readerMeta", app.mailbox.name()).has_value(); }))
        << "the meta line names the mailbox";
    ASSERT_TRUE(app.session.waitUntil([&] {
        for (const auto& item : app.session.items())
            if (item.text && item.text->starts_with("A link that says mybank.test actually goes to")) return true;
        return false;
    })) << app.session.logFile();
    EXPECT_TRUE(readerItem(app.session, "blockSenderButton"));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "attachmentChip1").has_value(); }));
    snapshotLightAndDark(app.session, "reader-cards");

    const auto folder = app.session.home() / "Saved";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "statement.pdf") << "kept";
    app.session.click(readerItem(app.session, "saveAllButton"));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "attachmentPathField").has_value(); }));
    const auto field = *readerItem(app.session, "attachmentPathField");
    app.session.click(field);
    app.session.key("Ctrl+A", field.window);
    app.session.type(folder.string(), field.window);
    app.session.click(readerItem(app.session, "attachmentPathSave"));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "attachmentStatus", "Saved 2 attachments").has_value(); }))
        << app.session.logFile();
    std::ifstream kept(folder / "statement.pdf");
    std::string old;
    kept >> old;
    EXPECT_EQ(old, "kept");
    EXPECT_TRUE(std::filesystem::exists(folder / "statement 2.pdf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

// What stands around a message as a person reads: a sign-in mail offers its link (and opens it in
// the browser), a mail with a code and a link offers the code alone, a question gets canned reply
// ideas whose pick lands whole in the docked reply, and a conversation gets a summary made on this
// computer, which its chip says.
TEST(ReaderWeb, CardsReplyIdeasAndTheSummaryStripShowAsAPersonReads) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-ideas", "vera");
    ASSERT_EQ(app.mailbox.create(), "");
    // The mailbox is the test's own: subjects carry no tag that could pass for a code.
    const std::string link = "https://accounts.example.test/magic?token=Q7xLm2Wd";
    ASSERT_EQ(app.mailbox.append("Welcome back", "text/plain; charset=utf-8",
                                 "Hello,\r\n\r\nUse this link to sign in: " + link + "\r\n\r\nIt works for 15 minutes."),
              "");
    ASSERT_EQ(app.mailbox.append("Your account", "text/plain; charset=utf-8",
                                 "Your verification code is 482913.\r\nOr sign in here: " + link),
              "");
    ASSERT_EQ(app.mailbox.append("Lunch on Friday", "text/plain; charset=utf-8",
                                 "Hi,\r\n\r\nCan we meet for lunch on Friday?\r\n\r\nAnn", "", "0",
                                 "Ann Lee <ann@example.test>"),
              "");
    const std::vector<std::pair<std::string, std::string>> plan = {
        {"Ann Lee <ann@example.test>", "Can we move the launch to Friday? The big room is free then and the press is ready."},
        {"Bob Stone <bob@example.test>", "Friday works for me. I will send the slides tomorrow morning."},
        {"Ann Lee <ann@example.test>", "Great, I will book the big room for Friday at ten and tell the press."},
    };
    std::string references;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const auto id = "<launch-" + std::to_string(i) + "-" + Uuid::random().string() + "@example.test>";
        std::string headers = "Message-ID: " + id + "\r\n";
        if (i > 0) headers += "In-Reply-To: " + references.substr(references.rfind('<')) + "\r\nReferences:" + references + "\r\n";
        ASSERT_EQ(app.mailbox.append(i == 0 ? "Launch plan" : "Re: Launch plan", "text/plain; charset=utf-8", plan[i].second,
                                     headers, std::to_string(10 + i), plan[i].first),
                  "");
        references += " " + id;
    }
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();

    // The sign-in link card names the host and hands the link to the browser.
    ASSERT_TRUE(app.clickRow("Welcome back"));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "signInLinkHost", "accounts.example.test").has_value(); }))
        << app.session.logFile();
    EXPECT_FALSE(readerItem(app.session, "codeCard"));
    snapshotLightAndDark(app.session, "reader-sign-in-link");
    app.session.click(readerItem(app.session, "openSignInLinkButton"));
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.session.openedUrls().empty(); }));
    EXPECT_EQ(app.session.openedUrls(), std::vector<std::string>{link});

    // A code and a link: the code card only.
    ASSERT_TRUE(app.clickRow("Your account"));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "codeText", "482 913").has_value(); }))
        << app.session.logFile();
    EXPECT_FALSE(readerItem(app.session, "signInLinkCard"));

    // A question: canned ideas, no "More ideas" without an AI provider, and a picked idea goes
    // whole, greeting included, into the docked reply.
    ASSERT_TRUE(app.clickRow("Lunch on Friday"));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "replyIdea").has_value() && readerItem(app.session, "composeBody").has_value();
    })) << app.session.logFile();
    EXPECT_FALSE(readerItem(app.session, "moreIdeasButton"));
    const auto idea = *readerItem(app.session, "replyIdea");
    EXPECT_EQ(idea.text.value_or("").find("Hi Ann"), std::string::npos) << "the chip shows the idea's last paragraph";
    snapshotLightAndDark(app.session, "reader-reply-ideas");
    app.session.click(idea);
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto body = readerItem(app.session, "composeBody");
        return body && body->text.value_or("").starts_with("Hi Ann,\n\n" + idea.text.value_or("?"));
    })) << readerItem(app.session, "composeBody").value_or(idea).text.value_or("");
    EXPECT_FALSE(readerItem(app.session, "bodyField")) << "no compose window: the docked reply took the idea";

    // A conversation: its summary, made here from key sentences.
    ASSERT_TRUE(app.clickRow("Launch plan"));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "summaryNote", "Key sentences").has_value() &&
               readerItem(app.session, "summaryLine").has_value();
    }, std::chrono::seconds(60))) << app.session.logFile();
    bool onDevice = false;
    for (const auto& chip : app.session.itemsNamed("paperChipText"))
        if (chip.text == "on-device" && readerItem(app.session, "summaryStrip")->contains(chip)) onDevice = true;
    EXPECT_TRUE(onDevice);
    snapshotLightAndDark(app.session, "reader-summary");
}

// A message window loads the message its route names by itself and keeps it while the main
// window moves on; its toolbar stars the message on the server (the title turns to "Unstar" at
// once) and Trash moves it away and closes the window.
TEST(ReaderWeb, TheMessageWindowKeepsItsOwnMessageAndItsToolbarActsOnIt) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-message-window");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto tag = Uuid::random().string().substr(0, 6);
    const auto first = "Window one " + tag;
    const auto second = "Window two " + tag;
    ASSERT_EQ(app.mailbox.append(first, "text/plain; charset=utf-8",
                                 "The first letter, for its own window.\r\n\r\nOn Tue, Ann wrote:\r\n> The "
                                 "old words, folded away.",
                                 "", "1", "Mallory Mayer <mallory@example.test>"),
              "");
    ASSERT_EQ(
        app.mailbox.append(second, "text/html; charset=utf-8", "<h2>The second</h2><p>Read on.</p>", "", "2"),
        "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(first)) << app.session.logFile();
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto body = readerItem(app.session, "readerBody");
        return readerItem(app.session, "readerSubject", first) && body &&
               body->text.value_or("").find("The first letter") != std::string::npos;
    })) << app.session.logFile();
    // Its quoted history is folded behind a button, and unfolds with it.
    EXPECT_EQ(readerItem(app.session, "readerBody")->text.value_or("").find("The old words"),
              std::string::npos);
    EXPECT_FALSE(readerItem(app.session, "readerQuoted"));
    ASSERT_TRUE(readerItem(app.session, "readerQuoteFold", "Show quoted text")) << app.session.logFile();
    ASSERT_TRUE(probeClick(app.session, "readerQuoteFold", "Show quoted text"));
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto quoted = readerItem(app.session, "readerQuoted");
        return quoted && quoted->text.value_or("").find("The old words, folded away.") != std::string::npos;
    })) << app.session.logFile();
    EXPECT_TRUE(readerItem(app.session, "readerQuoteFold", "Hide quoted text"));
    snapshotLightAndDark(app.session, "reader-quote-unfolded");
    const int main = readerMainWindow(app.session);
    ASSERT_TRUE(app.session.key("Ctrl+O", main));
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto body = readerItem(app.session, "messageBody");
        return readerItem(app.session, "messageSubject", first) && body &&
               body->text.value_or("").find("The first letter") != std::string::npos;
    })) << app.session.logFile();
    const int window = readerItem(app.session, "messageSubject", first)->window;
    EXPECT_TRUE(readerItem(app.session, "messageWindowSubtitle", "Mallory Mayer"));

    // The main window moves on; the message window keeps its message.
    ASSERT_TRUE(probeClick(app.session, "rowSubject", second));
    ASSERT_TRUE(
        app.session.waitUntil([&] { return readerItem(app.session, "readerSubject", second).has_value(); }));
    EXPECT_TRUE(readerItem(app.session, "messageSubject", first));

    // Star: at once in the toolbar, and on the server.
    // The message window lies on top: a real click reaches it.
    ASSERT_TRUE(readerItem(app.session, "messageWindowStar", "Star")) << app.session.logFile();
    ASSERT_TRUE(app.session.click(readerItem(app.session, "messageWindowStar", "Star")));
    EXPECT_TRUE(app.session.waitUntil(
        [&] { return readerItem(app.session, "messageWindowStar", "Unstar").has_value(); }));
    EXPECT_TRUE(app.session.waitUntil([&] {
        return app.mailbox.command("SEARCH FLAGGED SUBJECT \"" + first + "\"").find("SEARCH 1") !=
               std::string::npos;
    })) << app.mailbox.command("FETCH 1:* (FLAGS)");
    // Opened in its window, the message was marked read.
    EXPECT_NE(app.mailbox.command("SEARCH SEEN SUBJECT \"" + first + "\"").find("SEARCH 1"),
              std::string::npos);
    const auto folder = std::filesystem::path(app.session.logFile()).parent_path();
    const auto shot = app.session.request({{"cmd", "snapshot"},
                                           {"window", window},
                                           {"name", "message-window-toolbar"},
                                           {"folder", folder.string()},
                                           {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(shot.value("ok", false)) << shot.dump();

    // Trash: the message leaves the mailbox and its window closes.
    ASSERT_TRUE(app.session.click(readerItem(app.session, "messageWindowTrash", "Trash")));
    EXPECT_TRUE(app.session.waitUntil([&] {
        return !readerItem(app.session, "messageSubject", first).has_value();
    })) << app.session.logFile();
    EXPECT_TRUE(app.session.waitUntil([&] {
        return app.mailbox.command("SEARCH SUBJECT \"" + first + "\"").find("SEARCH 1") == std::string::npos;
    })) << app.mailbox.command("FETCH 1:* (FLAGS)");

    // The Screener with nothing open: the pane says what the Screener is for.
    ASSERT_TRUE(probeClick(app.session, "mailboxTitle", "The Screener"));
    EXPECT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "readerNote", "Who gets in is up to you").has_value();
    })) << app.session.logFile();
    snapshotLightAndDark(app.session, "reader-screener-note");
}

// A mail address in a message opens a compose window of this app, filled in from the link; the
// desktop's mail handler never sees it.
TEST(ReaderWeb, AMailtoLinkOpensAComposeWindowFilledInFromTheLink) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-mailto");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto subject = "Write back " + Uuid::random().string().substr(0, 6);
    ASSERT_EQ(
        app.mailbox.append(subject, "text/html; charset=utf-8",
                           "<a href=\"mailto:help@example.test?subject=Order%2042\" style=\"display:block;"
                           "font-size:40px;line-height:200px;text-align:center\">Write to us</a>"),
        "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.open(subject)) << app.session.logFile();

    auto link = *readerItem(app.session, "readerPageLoaded");
    link.screenCenterY = link.screenCenterY - int(link.height / 2) + 110;
    ASSERT_TRUE(app.session.click(link));
    EXPECT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "subjectField", "Order 42").has_value();
    })) << app.session.logFile();
    EXPECT_EQ(app.session.openedUrls(), std::vector<std::string>());
}

// The header over the open message, as a person uses it: the recipients open the details with
// Reply-To, Date and Mailbox; the star reaches the server; Reply opens a compose window; the
// menu forwards, copies the sender's address and opens the message in its own window.
TEST(ReaderWeb, TheMessageHeaderShowsItsDetailsAndItsActionsReachTheirTargets) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-header");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto subject = "Board meeting " + Uuid::random().string().substr(0, 6);
    ASSERT_EQ(app.mailbox.append(subject, "text/plain; charset=utf-8",
                                 "Hello,\r\n\r\nThe board meets on Thursday at ten.\r\n\r\nMallory",
                                 "Message-ID: <" + Uuid::random().string() +
                                     "@example.test>\r\nCc: Bo Berg "
                                     "<bo@example.test>\r\nReply-To: Board office <office@example.test>\r\n",
                                 "0", "Mallory Mayer <mallory@example.test>"),
              "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(subject));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "headerSender", "Mallory Mayer").has_value() &&
               readerItem(app.session, "headerReply", "Reply").has_value();
    })) << app.session.logFile();
    EXPECT_TRUE(readerItem(app.session, "headerAddress", "mallory@example.test"));
    EXPECT_TRUE(readerItem(app.session, "headerRecipients", "to me · cc Bo Berg"));
    EXPECT_FALSE(readerItem(app.session, "headerDetailLabel"));

    // The details.
    ASSERT_TRUE(app.session.click(readerItem(app.session, "headerRecipients")));
    ASSERT_TRUE(app.session.waitUntil(
        [&] { return readerItem(app.session, "headerDetailLabel", "Mailbox").has_value(); }));
    std::vector<std::string> labels;
    for (const auto& label : app.session.itemsNamed("headerDetailLabel"))
        labels.push_back(label.text.value_or(""));
    EXPECT_EQ(labels, (std::vector<std::string>{"From", "To", "Cc", "Reply-To", "Date", "Mailbox"}));
    EXPECT_TRUE(readerItem(app.session, "headerDetailValue", "Board office <office@example.test>"));
    EXPECT_TRUE(readerItem(app.session, "headerDetailValue", app.mailbox.name() + " · " + app.user.address));
    if (const auto body = readerItem(app.session, "readerBody")) app.session.hover(&*body);
    snapshotLightAndDark(app.session, "reader-header-details");

    // The star: at once in the header, and on the server.
    ASSERT_TRUE(app.session.click(readerItem(app.session, "headerStar", "Star")));
    EXPECT_TRUE(
        app.session.waitUntil([&] { return readerItem(app.session, "headerStar", "Unstar").has_value(); }));
    EXPECT_TRUE(app.session.waitUntil([&] {
        return app.mailbox.command("SEARCH FLAGGED SUBJECT \"" + subject + "\"").find("SEARCH 1") !=
               std::string::npos;
    })) << app.mailbox.command("FETCH 1:* (FLAGS)");

    // The menu: its items, then Copy Sender Address (pasted into a new message below).
    ASSERT_TRUE(app.session.click(readerItem(app.session, "headerMore")));
    ASSERT_TRUE(app.session.waitUntil(
        [&] { return readerItem(app.session, "headerMenuItem", "Copy Sender Address").has_value(); }));
    std::vector<std::string> entries;
    for (const auto& entry : app.session.itemsNamed("headerMenuItem"))
        entries.push_back(entry.text.value_or(""));
    EXPECT_EQ(entries, (std::vector<std::string>{"Reply All", "Forward", "Open in New Window",
                                                 "Copy Sender Address"}));
    snapshotLightAndDark(app.session, "reader-header-menu");
    // The change of appearance may have closed the menu.
    if (!readerItem(app.session, "headerMenuItem")) {
        ASSERT_TRUE(app.session.click(readerItem(app.session, "headerMore")));
    }
    ASSERT_TRUE(app.session.waitUntil(
        [&] { return readerItem(app.session, "headerMenuItem", "Copy Sender Address").has_value(); }));
    ASSERT_TRUE(app.session.click(readerItem(app.session, "headerMenuItem", "Copy Sender Address")));
    ASSERT_TRUE(
        app.session.waitUntil([&] { return !readerItem(app.session, "headerMenuItem").has_value(); }));

    // Reply: a compose window answering the sender.
    const int main = readerMainWindow(app.session);
    ASSERT_TRUE(probeClickIn(app.session, "headerReply", main));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "subjectField", "Re: " + subject).has_value();
    })) << app.session.logFile();
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "bodyField").has_value(); }));
    const auto body = *readerItem(app.session, "bodyField");
    ASSERT_TRUE(app.session.click(body));
    app.session.key("Ctrl+Home", body.window);
    app.session.key("Ctrl+V", body.window);
    EXPECT_TRUE(app.session.waitUntil([&] {
        const auto field = readerItem(app.session, "bodyField");
        return field && field->text.value_or("").find("mallory@example.test") != std::string::npos;
    })) << "the sender's address was copied";

    // The message in its own window by Ctrl+O; then Forward, and Open in New Window again from the
    // menu of the main window's header, which must find that window.
    const auto messageWindows = [&] {
        int count = 0;
        for (const auto& w :
             app.session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("visible", false) &&
                (w.value("title", "") == subject || w.value("title", "") == "Message"))
                ++count;
        return count;
    };
    ASSERT_TRUE(app.session.key("Ctrl+O", main));
    ASSERT_TRUE(app.session.waitUntil([&] { return messageWindows() == 1; })) << app.session.logFile();
    ASSERT_TRUE(probeClickIn(app.session, "headerMore", main));
    ASSERT_TRUE(app.session.waitUntil(
        [&] { return readerItem(app.session, "headerMenuItem", "Forward").has_value(); }));
    ASSERT_TRUE(probeClickIn(app.session, "headerMenuItem", main, "Forward"));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "subjectField", "Fwd: " + subject).has_value();
    })) << app.session.logFile();
    ASSERT_TRUE(probeClickIn(app.session, "headerMore", main));
    ASSERT_TRUE(app.session.waitUntil(
        [&] { return readerItem(app.session, "headerMenuItem", "Open in New Window").has_value(); }));
    ASSERT_TRUE(probeClickIn(app.session, "headerMenuItem", main, "Open in New Window"));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "messageSubject", subject).has_value();
    })) << app.session.logFile();
    // In its window the header has no star (the toolbar has one) and no Open in New Window.
    const int window = readerItem(app.session, "messageSubject", subject)->window;
    ASSERT_TRUE(app.session.waitUntil([&] {
        for (const auto& reply : app.session.itemsNamed("headerReply"))
            if (reply.window == window) return true;
        return false;
    }));
    for (const auto& star : app.session.itemsNamed("headerStar")) EXPECT_NE(star.window, window);
    // Ctrl+O opened it first: the menu brought that one window forward instead of a second.
    EXPECT_EQ(messageWindows(), 1) << app.session.logFile();
}

// The sender's avatar in the header opens their card: what the mail on screen says of them, the
// VIP button, and a new message addressed to them.
TEST(ReaderWeb, TheSendersAvatarOpensTheirCardWhichMarksAVIPAndStartsAMessage) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-people-card");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto subject = "Quarterly plan " + Uuid::random().string().substr(0, 6);
    const std::string mallory = "Mallory Mayer <mallory@example.test>";
    ASSERT_EQ(app.mailbox.append("Offsite dates", "text/plain; charset=utf-8", "Shall we say May?", "", "0",
                                 mallory),
              "");
    ASSERT_EQ(
        app.mailbox.append(subject, "text/plain; charset=utf-8", "The plan is attached.", "", "5", mallory),
        "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(subject));
    // The avatar button is laid out after the sender's name: wait for both before the click.
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "headerSender", "Mallory Mayer").has_value() &&
               readerItem(app.session, "peopleCardButton").has_value();
    })) << app.session.logFile();

    // Under the pointer the avatar says whose card it shows, by the name the header shows.
    const auto avatar = readerItem(app.session, "peopleCardButton");
    ASSERT_TRUE(app.session.hover(&*avatar));
    EXPECT_TRUE(app.session.waitUntil([&] { return !app.session.itemsShowing("Show Mallory Mayer\u2019s Card").empty(); }))
        << app.session.logFile();
    ASSERT_TRUE(app.session.click(readerItem(app.session, "peopleCardButton")));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "peopleCardTitle", "Mallory Mayer").has_value();
    })) << app.session.logFile();
    EXPECT_TRUE(readerItem(app.session, "peopleCardAddress", "mallory@example.test"));
    std::vector<std::string> cells;
    for (const auto& cell : app.session.itemsNamed("peopleCardStatCaption")) cells.push_back(cell.text.value_or(""));
    EXPECT_EQ(cells, (std::vector<std::string>{"from them", "from you", "first mail"}));
    cells.clear();
    for (const auto& cell : app.session.itemsNamed("peopleCardStatValue")) cells.push_back(cell.text.value_or(""));
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], "2");
    EXPECT_EQ(cells[1], "0");
    std::vector<std::string> subjects;
    for (const auto& line : app.session.itemsNamed("peopleCardSubject"))
        subjects.push_back(line.text.value_or(""));
    EXPECT_EQ(subjects, (std::vector<std::string>{subject, "Offsite dates"}));
    snapshotLightAndDark(app.session, "reader-people-card");

    // The change of appearance may have closed the card.
    if (!readerItem(app.session, "peopleCardTitle")) {
        ASSERT_TRUE(app.session.click(readerItem(app.session, "peopleCardButton")));
    }
    ASSERT_TRUE(app.session.waitUntil(
        [&] { return readerItem(app.session, "peopleCardVIPToggle", "Add to VIPs").has_value(); }));
    ASSERT_TRUE(app.session.click(readerItem(app.session, "peopleCardVIPToggle", "Add to VIPs")));
    EXPECT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "peopleCardVIPToggle", "Remove from VIPs").has_value();
    }));

    ASSERT_TRUE(app.session.click(readerItem(app.session, "peopleCardNewMessage")));
    ASSERT_TRUE(
        app.session.waitUntil([&] { return !readerItem(app.session, "peopleCardTitle").has_value(); }));
    EXPECT_TRUE(app.session.waitUntil([&] {
        const auto to = readerItem(app.session, "toField");
        return to && to->text.value_or("").find("mallory@example.test") != std::string::npos;
    })) << app.session.logFile();
}

// The sender's card floats over the page on its shadow, light and dark: the page just below the
// card's edge is darker than the page further down. The rig's display has no graphics device, so
// the windows are drawn in software, where the kit paints its shadows instead of its glows.
TEST(ReaderWeb, TheSendersCardCastsItsShadowOnThePageInLightAndDark) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-card-shadow");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto subject = "Shadow check " + Uuid::random().string().substr(0, 6);
    ASSERT_EQ(app.mailbox.append(subject, "text/plain; charset=utf-8", "Short.", "", "0",
                                 "Mallory Mayer <mallory@example.test>"),
              "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(subject));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "headerSender", "Mallory Mayer").has_value();
    })) << app.session.logFile();
    const int main = readerMainWindow(app.session);

    for (const std::string mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(app.session
                        .request({{"cmd", "appearance"}, {"window", main}, {"theme", "Corvane.Kit/Theme"}, {"mode", mode}})
                        .value("ok", false));
        if (!readerItem(app.session, "peopleCardTitle")) {
            ASSERT_TRUE(app.session.click(readerItem(app.session, "peopleCardButton")));
        }
        // The card's face, once it has faded in.
        std::optional<ViewItem> card;
        ASSERT_TRUE(app.session.waitUntil([&] {
            card = readerItem(app.session, "cardFill");
            return card && card->opacity >= 1 && readerItem(app.session, "peopleCardTitle").has_value();
        })) << app.session.logFile();
        const QImage shot(QString::fromStdString(app.session.grab("reader-card-shadow-" + mode, card->window).string()));
        ASSERT_FALSE(shot.isNull());
        // The mean grey of a band across the card's middle half, `below` to `below + 4` px under its edge.
        const auto band = [&](int below) {
            const int top = int(card->y + card->height) + below;
            const int left = int(card->x + card->width / 4);
            const int right = int(card->x + 3 * card->width / 4);
            double sum = 0;
            int count = 0;
            for (int y = top; y < top + 4 && y < shot.height(); ++y)
                for (int x = left; x < right; ++x, ++count) sum += qGray(shot.pixel(x, y));
            return count > 0 ? sum / count : -1.0;
        };
        const double underTheEdge = band(3);
        // Past the ambient layer's reach (its drop plus its blur).
        const double furtherDown = band(60);
        ASSERT_GT(furtherDown, 0) << "the window ends under the card";
        EXPECT_LT(underTheEdge, furtherDown - 4) << "no shadow under the card: " << underTheEdge << " against "
                                                << furtherDown;
        ASSERT_TRUE(app.session.key("Escape", card->window));
        ASSERT_TRUE(app.session.waitUntil([&] { return !readerItem(app.session, "peopleCardTitle").has_value(); }));
    }
}

// Another mail app deletes and expunges the open message: the reader lets it go (no header over
// an empty body, no reply ideas for a message that is gone) and the list no longer shows it.
TEST(ReaderWeb, AMessageExpungedOnTheServerWhileOpenLeavesTheReader) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-expunged");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto tag = Uuid::random().string().substr(0, 6);
    const auto kept = "Staying " + tag;
    const auto gone = "Going away " + tag;
    ASSERT_EQ(app.mailbox.append(kept, "text/plain; charset=utf-8", "This one stays.", "", "1"), "");
    ASSERT_EQ(app.mailbox.append(gone, "text/plain; charset=utf-8", "Can we meet on Friday?\r\n\r\nAnn", "",
                                 "2", "Ann Lee <ann@example.test>"),
              "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(gone));
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto body = readerItem(app.session, "readerBody");
        return readerItem(app.session, "headerSender", "Ann Lee") && body &&
               body->text.value_or("").find("Can we meet on Friday?") != std::string::npos;
    })) << app.session.logFile();

    EXPECT_NE(app.mailbox.command("STORE 2 +FLAGS (\\Deleted)").find("FETCH"), std::string::npos);
    app.mailbox.command("EXPUNGE");
    ASSERT_TRUE(app.session.waitUntil(
        [&] { return !readerItem(app.session, "rowSubject", gone).has_value(); }, std::chrono::seconds(60)))
        << app.session.logFile();
    EXPECT_TRUE(app.session.waitUntil([&] {
        return !readerItem(app.session, "headerSender").has_value() &&
               !readerItem(app.session, "readerBody").has_value() &&
               !readerItem(app.session, "replyIdea").has_value();
    })) << app.session.logFile();
    EXPECT_TRUE(readerItem(app.session, "rowSubject", kept));
    EXPECT_FALSE(app.session.grab("reader-expunged").empty());
}

// A conversation's layout picker switches every conversation to chat bubbles and back; its
// "Conversation options" menu holds the conversation's commands and opens the selected message in
// its own window.
TEST(ReaderWeb, TheConversationsLayoutPickerAndOptionsMenuActOnIt) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-conversation-options");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto tag = Uuid::random().string().substr(0, 6);
    const auto subject = "Picnic " + tag;
    const std::vector<std::pair<std::string, std::string>> plan = {
        {"Ann Lee <ann@example.test>", "Shall we have the picnic on Sunday by the lake?"},
        {"Bob Stone <bob@example.test>",
         "Sunday is good. I will bring the blanket.\r\n\r\nOn Sat, Ann wrote:\r\n> Shall we "
         "have the picnic on Sunday by the lake?"},
        {"Ann Lee <ann@example.test>", "Lovely, see you at noon."},
    };
    std::string references;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const auto id = "<picnic-" + std::to_string(i) + "-" + tag + "@example.test>";
        std::string headers = "Message-ID: " + id + "\r\n";
        if (i > 0)
            headers += "In-Reply-To: " + references.substr(references.rfind('<')) +
                       "\r\nReferences:" + references + "\r\n";
        ASSERT_EQ(app.mailbox.append(i == 0 ? subject : "Re: " + subject, "text/plain; charset=utf-8",
                                     plan[i].second, headers, std::to_string(10 + i), plan[i].first),
                  "");
        references += " " + id;
    }
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(subject));
    ASSERT_TRUE(app.session.waitUntil(
        [&] {
            return readerItem(app.session, "readerHeader", "3 messages").has_value() &&
                   readerItem(app.session, "readerPageLoaded").has_value() &&
                   readerItem(app.session, "conversationOptions").has_value();
        },
        std::chrono::seconds(60)))
        << app.session.logFile();
    EXPECT_FALSE(readerItem(app.session, "headerSender")) << "a conversation has no single message's header";
    std::vector<std::string> segments;
    for (const auto& segment : app.session.itemsNamed("layoutSegment"))
        segments.push_back(segment.text.value_or(""));
    EXPECT_EQ(segments, (std::vector<std::string>{"Letters", "Chat bubbles"}));

    // Chat bubbles, then back to letters.
    ASSERT_TRUE(app.session.click(readerItem(app.session, "layoutSegment", "Chat bubbles")));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "bubbleList").has_value(); }))
        << app.session.logFile();
    snapshotLightAndDark(app.session, "reader-conversation-bubbles");
    ASSERT_TRUE(app.session.click(readerItem(app.session, "layoutSegment", "Letters")));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return !readerItem(app.session, "bubbleList").has_value() &&
               readerItem(app.session, "readerPageLoaded").has_value();
    })) << app.session.logFile();

    // The options: the conversation's commands, the quoted text among them.
    ASSERT_TRUE(app.session.click(readerItem(app.session, "conversationOptions")));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "conversationOptionsItem", "Open in New Window").has_value();
    }));
    std::vector<std::string> entries;
    for (const auto& entry : app.session.itemsNamed("conversationOptionsItem"))
        entries.push_back(entry.text.value_or(""));
    EXPECT_EQ(entries, (std::vector<std::string>{"Expand All Messages", "Collapse All Messages",
                                                 "Show Quoted Text", "Open in New Window"}));
    snapshotLightAndDark(app.session, "reader-conversation-options");
    if (!readerItem(app.session, "conversationOptionsItem")) {
        ASSERT_TRUE(app.session.click(readerItem(app.session, "conversationOptions")));
    }
    ASSERT_TRUE(app.session.waitUntil(
        [&] { return readerItem(app.session, "conversationOptionsItem", "Show Quoted Text").has_value(); }));
    ASSERT_TRUE(app.session.click(readerItem(app.session, "conversationOptionsItem", "Show Quoted Text")));
    ASSERT_TRUE(app.session.waitUntil(
        [&] { return !readerItem(app.session, "conversationOptionsItem").has_value(); }));
    ASSERT_TRUE(app.session.click(readerItem(app.session, "conversationOptions")));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "conversationOptionsItem", "Hide Quoted Text").has_value();
    })) << "the quoted text shows now";
    ASSERT_TRUE(app.session.click(readerItem(app.session, "conversationOptionsItem", "Open in New Window")));
    EXPECT_TRUE(app.session.waitUntil([&] {
        for (const auto& item : app.session.itemsNamed("messageSubject"))
            if (item.text.value_or("").find(subject) != std::string::npos) return true;
        return false;
    })) << app.session.logFile();
}

// A draft read in the reader: the bar says so and Edit Draft reopens it in a compose window, with
// no reply ideas for it.
TEST(ReaderWeb, ADraftShowsItsBarAndEditDraftReopensIt) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-draft");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto subject = "Plans for spring " + Uuid::random().string().substr(0, 6);
    ASSERT_EQ(
        app.mailbox.append(subject, "text/plain; charset=utf-8", "Half written: the garden, then the trip?",
                           "", "0", "Dora <" + app.user.address + ">"),
        "");
    EXPECT_NE(app.mailbox.command("STORE 1 +FLAGS (\\Draft)").find("FETCH"), std::string::npos);
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(subject));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "draftBarText", "This message is a draft.").has_value() &&
               readerItem(app.session, "readerBody").has_value();
    })) << app.session.logFile();
    EXPECT_FALSE(readerItem(app.session, "replyIdea"));
    // Under a draft the quick reply bar stands down whole: no docked reply box either.
    EXPECT_FALSE(readerItem(app.session, "dockedReplyBody")) << app.session.logFile();
    EXPECT_FALSE(readerItem(app.session, "composeBody"));
    if (const auto body = readerItem(app.session, "readerBody")) app.session.hover(&*body);
    snapshotLightAndDark(app.session, "reader-draft-bar");

    ASSERT_TRUE(app.session.click(readerItem(app.session, "editDraftButton")));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "subjectField", subject).has_value();
    })) << app.session.logFile();
    EXPECT_TRUE(app.session.waitUntil([&] {
        const auto body = readerItem(app.session, "bodyField");
        return body &&
               body->text.value_or("").find("Half written: the garden, then the trip?") != std::string::npos;
    }));
}

// Leaving a mailing list asks first, and Return answers the question as the sheet's button does.
TEST(ReaderWeb, UnsubscribeAsksFirstAndReturnConfirms) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-unsubscribe");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto subject = "Weekly digest " + Uuid::random().string().substr(0, 6);
    const std::string leave = "https://lists.example.test/leave?u=7";
    ASSERT_EQ(app.mailbox.append(subject, "text/plain; charset=utf-8", "This week: three new recipes.",
                                 "Message-ID: <" + Uuid::random().string() +
                                     "@example.test>\r\nList-Id: <digest.lists.example.test>\r\n"
                                     "List-Unsubscribe: <" +
                                     leave + ">\r\n"),
              "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(subject));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "unsubscribeButton").has_value();
    })) << app.session.logFile();
    ASSERT_TRUE(app.session.click(readerItem(app.session, "unsubscribeButton")));
    ASSERT_TRUE(
        app.session.waitUntil([&] { return readerItem(app.session, "unsubscribeConfirm").has_value(); }));
    EXPECT_EQ(app.session.openedUrls(), std::vector<std::string>());
    app.session.key("Return", readerItem(app.session, "unsubscribeConfirm")->window);
    EXPECT_TRUE(
        app.session.waitUntil([&] { return !readerItem(app.session, "unsubscribeConfirm").has_value(); }));
    EXPECT_EQ(app.session.openedUrls(), std::vector<std::string>{leave}) << app.session.logFile();
}


// The reader commands that keys post act on the open conversation in each preset that binds
// them: Collapse All (:), Expand All (;), the focused message (o) and the quoted text (q, the
// Corvane preset only), seen in the native rows (a collapsed message shows as a row) and in the
// conversation's options menu.
TEST(ReaderWeb, TheReaderCommandKeysOfEachPresetActOnTheOpenConversation) {
    struct Preset {
        const char* id;
        bool hasQuoteKey;
    };
    for (const Preset preset : {Preset{"corvane", true}, Preset{"gmail", false}}) {
        SCOPED_TRACE(preset.id);
        const auto env = MailServerEnv::load();
        ReaderApp app(env, std::string("reader-command-keys-") + preset.id);
        app.extraDefaults = std::string(R"(, "readerNativeThreadRows": true, "keyboardPreset": ")") + preset.id + "\"";
        ASSERT_EQ(app.mailbox.create(), "");
        const auto tag = Uuid::random().string().substr(0, 6);
        const auto subject = "Lake walk " + tag;
        const std::vector<std::pair<std::string, std::string>> plan = {
            {"Ann Lee <ann@example.test>", "Shall we walk round the lake on Sunday?"},
            {"Bob Stone <bob@example.test>",
             "Sunday suits me.\r\n\r\nOn Sat, Ann wrote:\r\n> Shall we walk round the lake on Sunday?"},
            {"Ann Lee <ann@example.test>", "Lovely, see you at ten."},
        };
        std::string references;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const auto id = "<lake-" + std::to_string(i) + "-" + tag + "@example.test>";
            std::string headers = "Message-ID: " + id + "\r\n";
            if (i > 0)
                headers += "In-Reply-To: " + references.substr(references.rfind('<')) + "\r\nReferences:" + references +
                           "\r\n";
            ASSERT_EQ(app.mailbox.append(i == 0 ? subject : "Re: " + subject, "text/plain; charset=utf-8",
                                         plan[i].second, headers, std::to_string(10 + i), plan[i].first),
                      "");
            references += " " + id;
        }
        const auto failed = app.start();
        ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
        ASSERT_TRUE(app.clickRow(subject));
        const auto shows = [&](std::size_t collapsed, std::size_t expanded) {
            return app.session.waitUntil([&] {
                return app.session.itemsNamed("threadRow").size() == collapsed &&
                       app.session.itemsNamed("threadMessageText").size() == expanded;
            });
        };
        ASSERT_TRUE(app.session.waitUntil(
            [&] { return !app.session.itemsNamed("threadMessageText").empty(); }, std::chrono::seconds(60)))
            << app.session.logFile();
        const int main = readerMainWindow(app.session);

        ASSERT_TRUE(app.session.type(":", main));
        ASSERT_TRUE(shows(2, 1)) << "Collapse All leaves the newest open\n" << app.session.logFile();
        ASSERT_TRUE(app.session.type(";", main));
        ASSERT_TRUE(shows(0, 3)) << "Expand All opens every message";
        ASSERT_TRUE(app.session.type("o", main));
        ASSERT_TRUE(shows(1, 2)) << "o folds the focused message";
        ASSERT_TRUE(app.session.type("o", main));
        ASSERT_TRUE(shows(0, 3)) << "and opens it again";
        if (!preset.hasQuoteKey) continue;
        ASSERT_TRUE(app.session.type("q", main));
        ASSERT_TRUE(app.session.click(readerItem(app.session, "conversationOptions")));
        EXPECT_TRUE(app.session.waitUntil([&] {
            return readerItem(app.session, "conversationOptionsItem", "Hide Quoted Text").has_value();
        })) << "q shows the quoted text";
    }
}

// A signed message shows the secure-mail badge beside its sender, and the badge explains itself.
TEST(ReaderWeb, ASignedMessageShowsItsBadgeWhichExplainsIt) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-secure-badge");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto subject = "Checksums " + Uuid::random().string().substr(0, 6);
    ASSERT_EQ(app.mailbox.append(subject,
                                 "multipart/signed; micalg=pgp-sha256; protocol=\"application/pgp-signature\"; "
                                 "boundary=\"sig\"",
                                 "--sig\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\nThe checksums are below.\r\n"
                                 "--sig\r\nContent-Type: application/pgp-signature; name=\"signature.asc\"\r\n"
                                 "Content-Disposition: attachment; filename=\"signature.asc\"\r\n\r\n"
                                 "-----BEGIN PGP SIGNATURE-----\r\nwnsEABYIACMWIQ\r\n-----END PGP SIGNATURE-----\r\n"
                                 "--sig--"),
              "");
    ASSERT_EQ(app.mailbox.append("Plain " + subject, "text/plain; charset=utf-8", "Nothing signed here."), "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow("Plain " + subject));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "readerSubject", "Plain " + subject).has_value(); },
                                      std::chrono::seconds(60)));
    EXPECT_FALSE(readerItem(app.session, "secureMessageBadge")) << "ordinary mail has no badge";
    ASSERT_TRUE(app.clickRow(subject));
    ASSERT_TRUE(app.session.waitUntil([&] { return readerItem(app.session, "secureMessageBadge").has_value(); },
                                      std::chrono::seconds(60)))
        << app.session.logFile();
    ASSERT_TRUE(app.session.click(readerItem(app.session, "secureMessageBadge")));
    EXPECT_TRUE(app.session.waitUntil([&] {
        return readerItem(app.session, "secureMessageTitle", "Signed (OpenPGP) — not verified").has_value() &&
               readerItem(app.session, "secureMessageNotice").has_value();
    })) << app.session.logFile();
    snapshotLightAndDark(app.session, "reader-secure-badge");
}

// A conversation from one sender offers "Always Load from …" for its images, and the File menu's
// "Open Message in New Window" gives its selected message a window of its own.
TEST(ReaderWeb, AConversationFromOneSenderOffersAlwaysLoadAndTheFileMenuOpensItsMessageInAWindow) {
    const auto env = MailServerEnv::load();
    RecordingServer web;
    ReaderApp app(env, "reader-conversation-images");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto tag = Uuid::random().string().substr(0, 6);
    const auto subject = "Garden photos " + tag;
    std::string references;
    for (int i = 0; i < 2; ++i) {
        const auto id = "<garden-" + std::to_string(i) + "-" + tag + "@example.test>";
        std::string headers = "Message-ID: " + id + "\r\n";
        if (i > 0) headers += "In-Reply-To: " + references.substr(1) + "\r\nReferences:" + references + "\r\n";
        ASSERT_EQ(app.mailbox.append(i == 0 ? subject : "Re: " + subject, "text/html; charset=utf-8",
                                     "<p>Photo " + std::to_string(i) + "</p><img src=\"" + web.base() + "/garden-" +
                                         std::to_string(i) + ".png\" width=\"120\" height=\"60\">",
                                     headers, std::to_string(10 + i), "Ann Lee <ann@example.test>"),
                  "");
        references += " " + id;
    }
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.clickRow(subject));
    ASSERT_TRUE(app.session.waitUntil(
        [&] {
            return readerItem(app.session, "readerHeader", "2 messages").has_value() &&
                   readerItem(app.session, "readerPageLoaded").has_value() &&
                   readerItem(app.session, "alwaysLoadButton").has_value();
        },
        std::chrono::seconds(60)))
        << app.session.logFile();
    EXPECT_EQ(readerItem(app.session, "alwaysLoadButton")->text.value_or(""), "Always Load from Ann Lee");
    EXPECT_TRUE(web.paths().empty()) << "nothing loads before it is allowed";
    ASSERT_TRUE(app.session.click(readerItem(app.session, "alwaysLoadButton")));
    EXPECT_TRUE(app.session.waitUntil([&] {
        const auto paths = web.paths();
        return std::set<std::string>(paths.begin(), paths.end()) == std::set<std::string>{"/garden-0.png", "/garden-1.png"};
    })) << "the conversation's images load";
    EXPECT_TRUE(app.session.waitUntil([&] { return !readerItem(app.session, "remoteImagesBar").has_value(); }));

    // File, then Open Message in New Window.
    const auto file = app.session.itemsShowing("&File");
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(app.session.click(file.front()));
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.session.itemsShowing("Open Message in New Window").empty(); }));
    ASSERT_TRUE(app.session.click(app.session.itemsShowing("Open Message in New Window").front()));
    EXPECT_TRUE(app.session.waitUntil([&] {
        for (const auto& item : app.session.itemsNamed("messageSubject"))
            if (item.text.value_or("").find(subject) != std::string::npos) return true;
        return false;
    })) << app.session.logFile();
}

// The UI theme chosen in the settings colours the reader's page: with Nord the page of a simple
// formatted message lies on Nord's background, not on the reader's own dark paper.
TEST(ReaderWeb, TheChosenUIThemeColoursTheMessagesPage) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-ui-theme");
    app.extraDefaults = R"(, "tandrel.theme": "nord")";
    ASSERT_EQ(app.mailbox.create(), "");
    const auto subject = "Lake notes " + Uuid::random().string().substr(0, 6);
    ASSERT_EQ(app.mailbox.append(subject, "text/html; charset=utf-8", "<p>The lake was calm this morning.</p>"), "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.open(subject)) << app.session.logFile();
    const auto page = readerItem(app.session, "readerPageLoaded");
    ASSERT_TRUE(page);
    const auto nord = [&] {
        const QImage shot(QString::fromStdString(app.session.grab("reader-ui-theme", page->window).string()));
        const QColor colour = shot.pixelColor(int(page->x + page->width - 40), int(page->y + page->height - 40));
        return colour.rgb() == qRgb(0x2E, 0x34, 0x40);
    };
    EXPECT_TRUE(app.session.waitUntil(nord)) << app.session.logFile();
}

// The screenshot tool's themed capture draws the reader's page in the captured theme as well as
// the window around it, and the page of the stored theme comes back afterwards.
TEST(ReaderWeb, AThemedCaptureDrawsTheMessagesPageInThatTheme) {
    const auto env = MailServerEnv::load();
    ReaderApp app(env, "reader-capture-theme");
    ASSERT_EQ(app.mailbox.create(), "");
    const auto subject = "Harbour notes " + Uuid::random().string().substr(0, 6);
    ASSERT_EQ(app.mailbox.append(subject, "text/html; charset=utf-8", "<p>The boats came in early.</p>"), "");
    const auto failed = app.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();
    ASSERT_TRUE(app.open(subject)) << app.session.logFile();
    const auto page = readerItem(app.session, "readerPageLoaded");
    ASSERT_TRUE(page);
    const auto pageColour = [&](const std::filesystem::path& file) {
        const QImage shot(QString::fromStdString(file.string()));
        return shot.pixelColor(int(page->x + page->width - 40), int(page->y + page->height - 40)).rgb();
    };
    const auto folder = std::filesystem::path(app.session.logFile()).parent_path();
    const auto reply = app.session.request({{"cmd", "snapshot"}, {"window", page->window}, {"name", "reader-nord"},
                                            {"folder", folder.string()}, {"theme", "Corvane.Kit/Theme"},
                                            {"themeID", "nord"}});
    ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
    ASSERT_EQ(reply.value("files", nlohmann::json::array()).size(), 1u) << reply.dump();
    EXPECT_EQ(pageColour(folder / "reader-nord.png"), qRgb(0x2E, 0x34, 0x40)) << app.session.logFile();
    EXPECT_TRUE(app.session.waitUntil([&] {
        return pageColour(app.session.grab("reader-after-capture", page->window)) != qRgb(0x2E, 0x34, 0x40);
    })) << app.session.logFile();
}

}  // namespace
}  // namespace corvane
