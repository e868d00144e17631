/*
 * Checks three decisions of ReaderWebEngine: which requests its filter lets through, how long
 * published documents stay loadable, and when graphics count as software only. Published documents
 * are held in state shared by the whole process, so a test sees them only through the URLs that
 * publish returns and the answers of the filter. The graphics test works on a temporary folder in
 * place of the device folder and on one environment variable, which it puts back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include "Reading/qt/ReaderWebEngine.h"

namespace corvane {
namespace {

using Request = ReaderWebEngine::Request;

TEST(ReaderWebEngine, TheFilterLetsADocumentLoadOnlyAsAPageAndRemoteImagesOnlyIntoAnAllowedOne) {
    const auto blocked = ReaderWebEngine::publish("<p>Blocked</p>", false);
    const auto allowed = ReaderWebEngine::publish("<p>Allowed</p>", true);
    ASSERT_EQ(blocked.host(), allowed.host()) << "every document shares one origin";
    // Each of these two differs from a published URL in one part, the host or the path, so a
    // refusal shows that both parts are checked.
    auto elsewhere = blocked;
    elsewhere.setHost(QStringLiteral("other"));
    auto unpublished = blocked;
    unpublished.setPath(QStringLiteral("/document/none"));
    const QUrl image(QStringLiteral("https://cdn.example.test/a.png"));
    const QUrl plainImage(QStringLiteral("http://cdn.example.test/a.png"));
    const QUrl dataImage(QStringLiteral("data:image/png;base64,AA"));
    const QUrl web(QStringLiteral("https://example.test/"));
    struct Case {
        const char* name;
        QUrl url, page;
        Request kind;
        bool allowed;
    };
    // A page request is judged by its own URL, which must be a document still kept. For an image
    // the page counts as well: a remote one needs a published page that allows remote content,
    // while a data: image passes even on a blocked page. Everything of the other kind here is
    // refused, even where images are allowed.
    const Case cases[] = {
        {"a published document as a page", blocked, blocked, Request::page, true},
        {"another published document as a page", allowed, blocked, Request::page, true},
        {"a document never published", unpublished, unpublished, Request::page, false},
        {"the scheme on another host", elsewhere, elsewhere, Request::page, false},
        {"a document as another page's image", allowed, blocked, Request::image, false},
        {"a document as another page's frame or sheet", allowed, blocked, Request::other, false},
        {"a remote image of a blocked page", image, blocked, Request::image, false},
        {"a remote image of an allowed page", image, allowed, Request::image, true},
        {"an http image of an allowed page", plainImage, allowed, Request::image, true},
        {"a remote sheet of an allowed page", image, allowed, Request::other, false},
        {"a remote page", web, allowed, Request::page, false},
        {"a remote image of a page not ours", image, web, Request::image, false},
        {"a data: image of a blocked page", dataImage, blocked, Request::image, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReaderWebEngine::allows(c.url, c.page, c.kind), c.allowed) << c.name;
}

// Published again under its id, a document keeps its URL and is kept once. Beside the newest, older
// documents stay while they come to 4 MB at most (12 in all): a page of megabytes of inline images
// goes once another is the newest, a dozen ordinary ones all stay.
TEST(ReaderWebEngine, ADocumentPublishedAgainKeepsItsURLAndAPageOfMegabytesGoesOnceAnotherIsNewest) {
    // The filter lets a document load as a page only while it is kept, so asking it tells whether
    // the document has been dropped.
    const auto shelved = [](const QUrl& url) { return ReaderWebEngine::allows(url, url, Request::page); };
    const auto first = ReaderWebEngine::publish("<p>One</p>", false, "one");
    // The URL follows from the id together with the remote content setting: changing the setting
    // under the same id gives another URL.
    EXPECT_EQ(ReaderWebEngine::publish("<p>One</p>", false, "one"), first);
    EXPECT_NE(ReaderWebEngine::publish("<p>One</p>", true, "one"), first) << "another remote content policy";
    EXPECT_NE(ReaderWebEngine::publish("<p>One</p>", false), ReaderWebEngine::publish("<p>One</p>", false))
        << "without an id, each is a document of its own";

    // 5 << 20 is 5,242,880 characters, more than all older documents together may take, yet the
    // document stays as long as it is the newest.
    const auto photo = ReaderWebEngine::publish("<p>" + std::string(5 << 20, 'x') + "</p>", true, "photo");
    EXPECT_TRUE(shelved(photo));
    // The empty text doesn't replace the large one already kept under this id. That is why the
    // photo page is still too big, and goes, once the next document is published.
    EXPECT_EQ(ReaderWebEngine::publish("", true, "photo"), photo) << "still the newest";
    const auto next = ReaderWebEngine::publish("<p>Next</p>", false, "next");
    EXPECT_FALSE(shelved(photo));
    EXPECT_TRUE(shelved(next));

    // Twelve texts of 204,800 characters come to about 2.5 million, well under the size limit, so
    // here only the count decides. All twelve stay and the document before them goes.
    std::vector<QUrl> dozen;
    for (int i = 0; i < 12; ++i)
        dozen.push_back(ReaderWebEngine::publish("<p>" + std::string(200 << 10, 'y') + "</p>", false, "doc" + std::to_string(i)));
    for (const auto& url : dozen) EXPECT_TRUE(shelved(url)) << url.toString().toStdString();
    EXPECT_FALSE(shelved(next)) << "the thirteenth back";
}

// The windows go to the software renderer only where OpenGL could be nothing but Mesa's rasteriser.
TEST(ReaderWebEngine, GraphicsAreSoftwareOnlyWithoutAGraphicsDeviceOrWhenMesaIsToldSo) {
    struct Case {
        const char* name;
        // Names below the device folder; one ending in a slash is made as a folder, the others as
        // empty files.
        std::vector<const char*> devices;
        const char* mesaSoftware;
        bool software;
    };
    const Case cases[] = {
        {"no device at all", {}, nullptr, true},
        {"only unrelated devices and folders", {"null", "tty0", "dri/by-path/"}, nullptr, true},
        {"a render node", {"dri/renderD128"}, nullptr, false},
        {"a card node", {"dri/card0"}, nullptr, false},
        {"the proprietary driver's node", {"nvidia0"}, nullptr, false},
        {"a render node with Mesa told to use software", {"dri/renderD128"}, "1", true},
        {"a render node with Mesa's software switch off", {"dri/renderD128"}, "0", false},
    };
    // An unset variable and an empty one both read as an empty value, so whether it was set is
    // kept separately for restoring it.
    const QByteArray saved = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    const bool wasSet = qEnvironmentVariableIsSet("LIBGL_ALWAYS_SOFTWARE");
    for (const auto& c : cases) {
        QTemporaryDir root;
        const std::filesystem::path dev = root.path().toStdString();
        // The dri folder exists in every case, even the one without devices, so the folder by
        // itself must not pass for a graphics device.
        std::filesystem::create_directories(dev / "dri");
        for (const std::string device : c.devices)
            if (device.ends_with('/'))
                std::filesystem::create_directories(dev / device);
            else
                std::ofstream(dev / device) << "";
        // The variable has to be set or cleared for each case, or the value of the case before
        // would carry over.
        if (c.mesaSoftware)
            qputenv("LIBGL_ALWAYS_SOFTWARE", c.mesaSoftware);
        else
            qunsetenv("LIBGL_ALWAYS_SOFTWARE");
        EXPECT_EQ(ReaderWebEngine::softwareGraphicsOnly(root.path()), c.software) << c.name;
    }
    if (wasSet)
        qputenv("LIBGL_ALWAYS_SOFTWARE", saved);
    else
        qunsetenv("LIBGL_ALWAYS_SOFTWARE");
}

}  // namespace
}  // namespace corvane
