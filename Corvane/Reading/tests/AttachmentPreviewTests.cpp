/*
 * Checks the temporary copies made of attachments and the model that previews them. The first
 * tests call the copying and classifying functions directly; the fixture tests drive the model
 * through show, step and close. There the model's file work goes into a queue instead of a real
 * worker, so a test can look at the state before a copy is written, run the queue, and look again.
 * The runtime directory points at a scratch folder, which lets the tests list exactly what reached
 * the disk.
 */
#include "MailStore/core/AttachmentPreview.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <utility>

#include <QElapsedTimer>
#include <QImageReader>

#include "Kit/tests/QtTestApp.h"
#include "Support/tests/PeakMemory.h"
#include "pdf/HostilePdf.h"
#include "pdf/TextPdf.h"
#include "Reading/qt/AttachmentFileWork.h"
#include "Reading/qt/AttachmentPreviewModel.h"
#include "Support/tests/ScratchFolder.h"
#include "Trust/SecureTempFile.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

MailAttachment previewed(const std::string& id, const std::string& name, const std::string& type, const std::string& data) {
    MailAttachment out;
    out.id = id;
    out.filename = name;
    out.mimeType = type;
    out.data = data;
    return out;
}

const std::string account = "6F1C2A3B-0D4E-4F5A-8B9C-0D1E2F3A4B5C";
// The account's id in lower case, then the mailbox and a number behind a separator. The literal is
// split because a hex escape takes in all hex digits that follow, so "\x1f7" would be read as one
// escape.
const std::string key = "6f1c2a3b-0d4e-4f5a-8b9c-0d1e2f3a4b5c/INBOX\x1f" "7";

TEST(AttachmentPreview, CopiesGoToOneAccountFolderWithAPathForEachUse) {
    testing::ScratchFolder base;
    // The folder name is the id in upper case, whether or not a slash precedes it in the key. A
    // key without an account id, or an empty one, falls back to "Other".
    EXPECT_EQ(AttachmentPreview::accountFolderName(key), account) << "upper case, so removal finds it";
    EXPECT_EQ(AttachmentPreview::accountFolderName("/" + key), account);
    EXPECT_EQ(AttachmentPreview::accountFolderName("INBOX\x1f" "7"), "Other");
    EXPECT_EQ(AttachmentPreview::accountFolderName(""), "Other");

    const auto file = previewed("2", "plan.pdf", "application/pdf", "%PDF");
    // Previewing twice reuses one path, opening has a separate one, and a drag gets a new one each
    // time. The file name stays "plan.pdf" throughout, so it is the folders in between that
    // differ.
    const auto preview = AttachmentPreview::temporaryCopy(file, key, AttachmentPreview::Use::preview, base.path());
    const auto again = AttachmentPreview::temporaryCopy(file, key, AttachmentPreview::Use::preview, base.path());
    const auto opened = AttachmentPreview::temporaryCopy(file, key, AttachmentPreview::Use::open, base.path());
    const auto dragged = AttachmentPreview::temporaryCopy(file, key, AttachmentPreview::Use::drag, base.path());
    const auto draggedAgain = AttachmentPreview::temporaryCopy(file, key, AttachmentPreview::Use::drag, base.path());
    ASSERT_TRUE(preview && again && opened && dragged && draggedAgain);
    EXPECT_EQ(*preview, *again) << "the same attachment lands on the same path";
    EXPECT_NE(*preview, *opened);
    EXPECT_NE(*preview, *dragged);
    EXPECT_NE(*dragged, *draggedAgain) << "each drag has a file of its own";
    for (const auto& path : {*preview, *opened, *dragged}) {
        EXPECT_TRUE(path.string().starts_with((base.path() / account).string())) << path;
        EXPECT_EQ(path.filename(), "plan.pdf");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
    }
    // This key holds no account id, so its copy lies outside the account's folder and must outlive
    // the removal below.
    const auto other = AttachmentPreview::temporaryCopy(file, "no account", AttachmentPreview::Use::open, base.path());
    ASSERT_TRUE(other);

    AttachmentPreview::removeTemporaryFiles(*Uuid::parse(account), base.path());
    EXPECT_FALSE(fs::exists(base.path() / account));
    EXPECT_TRUE(fs::exists(*other)) << "copies without an account wait for quit";
}

TEST(AttachmentPreview, KindsComeFromTheNameAndActiveContentIsNeverRendered) {
    using Kind = AttachmentPreview::Kind;
    // The extension decides first, in either case: "photo.PNG" is an image despite its neutral
    // type. The type steps in for a name without an extension, as with "attachment". Active
    // content in either place wins over a harmless partner, so "run.sh" sent as plain text and
    // "note.txt" sent as HTML both end as other.
    const struct {
        const char* name;
        const char* type;
        Kind kind;
    } cases[] = {
        {"photo.PNG", "application/octet-stream", Kind::image}, {"scan.jpeg", "image/jpeg", Kind::image},
        {"plan.pdf", "application/octet-stream", Kind::pdf},    {"notes.txt", "text/plain", Kind::text},
        {"data.csv", "text/csv", Kind::text},                   {"attachment", "application/pdf", Kind::pdf},
        {"drawing.svg", "image/svg+xml", Kind::other},          {"page.html", "text/html", Kind::other},
        {"run.sh", "text/plain", Kind::other},                  {"archive.zip", "application/zip", Kind::other},
        {"note.txt", "text/html", Kind::other},
    };
    for (const auto& c : cases) EXPECT_EQ(AttachmentPreview::kindOf(previewed("1", c.name, c.type, "x")), c.kind) << c.name;
}

// The preview with its file work queued, so a test decides when each copy is written.
class AttachmentPreviewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        corvane::test::qtApp();
        // An optional keeps an unset variable apart from an empty one, so TearDown can put back
        // either state.
        saved_ = std::getenv("XDG_RUNTIME_DIR") ? std::optional<std::string>(std::getenv("XDG_RUNTIME_DIR")) : std::nullopt;
        ::chmod(runtime.path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        // The worker is shared by all models, so the real one is kept and put back after the test.
        savedWorker_ = AttachmentFileWork::worker();
        AttachmentPreviewModel::useWorker([this](std::function<void()> work) { queued.push_back(std::move(work)); });
    }
    // The queueing worker captures this fixture and must be gone before the fixture is destroyed.
    void TearDown() override {
        AttachmentPreviewModel::useWorker(savedWorker_);
        if (saved_) ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
    }
    // Runs the queued file work and what it hands back to the main thread.
    void runQueued() {
        // Work may queue more work while it runs, so the loop goes on until nothing is left. Each
        // item is taken off the queue before it runs for the same reason.
        while (!queued.empty()) {
            auto work = std::move(queued.front());
            queued.pop_front();
            work();
        }
        // What the work posted to the main thread takes effect here; until then the model still
        // shows its earlier state.
        QCoreApplication::processEvents();
    }
    // File names found at any depth below the attachments folder. A folder that doesn't exist
    // gives an empty list instead of an exception, and sorting makes the result independent of
    // directory order.
    std::vector<std::string> filesOnDisk() const {
        std::vector<std::string> names;
        const auto folder = *SecureTempFile::attachmentsDirectory();
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file()) names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::ScratchFolder runtime;
    std::optional<std::string> saved_;
    std::function<void(std::function<void()>)> savedWorker_;
    std::deque<std::function<void()>> queued;
};

TEST_F(AttachmentPreviewModelTest, OnlyTheAttachmentOnShowIsWrittenFoundByItsIdAndClosingRemovesIt) {
    AttachmentPreviewModel preview;
    // The first file starts with the eight-byte PNG signature, because the model checks a
    // picture's bytes before it shows one.
    const std::vector<MailAttachment> files = {previewed("1", "photo.png", "image/png", std::string("\x89PNG\r\n\x1a\n", 8) + "png bytes"),
                                               previewed("2", "notes.txt", "text/plain", "a <b>note</b>"),
                                               previewed("3", "plan.pdf", "application/pdf", "%PDF-1.4")};
    preview.show({}, 0, key);
    EXPECT_FALSE(preview.shown()) << "nothing opens for no attachments";

    preview.show(files, 9, key);
    EXPECT_TRUE(preview.shown());
    EXPECT_EQ(preview.current(), 2) << "a position beyond the end shows the last";
    // The copy is still waiting in the queue, so there is no file to show yet.
    EXPECT_EQ(preview.kind(), "loading");
    EXPECT_EQ(preview.position(), "3 of 3");
    runQueued();
    EXPECT_EQ(preview.kind(), "pdf");
    EXPECT_EQ(filesOnDisk(), std::vector<std::string>{"plan.pdf"}) << "only the requested attachment is written";
    EXPECT_EQ(preview.url().toLocalFile().toStdString(), preview.copies().at("3").string());

    preview.step(1);  // round to the first
    EXPECT_EQ(preview.name(), "photo.png");
    // A newer request comes before this copy is written: the late copy never shows.
    preview.step(1);
    // Text comes straight from the attachment's data, so it is on show before the queue runs and
    // needs no copy. The markup stays as typed.
    EXPECT_EQ(preview.kind(), "text");
    EXPECT_EQ(preview.text(), "a <b>note</b>");
    runQueued();
    EXPECT_EQ(preview.kind(), "text") << "the picture's late copy doesn't replace the text on show";
    EXPECT_TRUE(preview.url().isEmpty());
    // The late picture copy is still written and remembered, though it isn't shown. The text file
    // never appears here.
    EXPECT_EQ(filesOnDisk(), (std::vector<std::string>{"photo.png", "plan.pdf"}));

    preview.step(-1);
    EXPECT_EQ(preview.kind(), "image") << "its copy is found again by its id";
    // Stepping back queues nothing, since the copy made earlier is reused.
    EXPECT_TRUE(queued.empty());
    EXPECT_EQ(preview.url().toLocalFile().toStdString(), preview.copies().at("1").string());

    preview.close();
    // Removal is file work too and goes through the queue, so the disk is checked after it has
    // run.
    runQueued();
    EXPECT_FALSE(preview.shown());
    EXPECT_TRUE(filesOnDisk().empty());
}

TEST_F(AttachmentPreviewModelTest, ProgramsAreNeverOpenedAndRiskyFilesAskFirst) {
    AttachmentPreviewModel preview;
    // Three degrees of caution: a program is refused even when confirmed, a web page is refused
    // until confirmed, and a text gets the plain "Open" title.
    preview.show({previewed("1", "Game.AppImage", "application/octet-stream", "elf"),
                  previewed("2", "page.html", "text/html", "<p>hi</p>"), previewed("3", "notes.txt", "text/plain", "hi")},
                 0, key);
    EXPECT_EQ(preview.kind(), "other");
    EXPECT_TRUE(preview.program());
    EXPECT_EQ(preview.openTitle(), "Open…");
    EXPECT_FALSE(preview.open(false));
    EXPECT_FALSE(preview.open(true)) << "not even when confirmed";
    EXPECT_EQ(preview.riskyTitle(), "“Game.AppImage” is an app, installer or script.");
    preview.step(1);
    EXPECT_FALSE(preview.program());
    EXPECT_TRUE(preview.risky());
    EXPECT_FALSE(preview.open(false));
    preview.step(1);
    EXPECT_EQ(preview.openTitle(), "Open");
    EXPECT_TRUE(queued.empty()) << "nothing written for a program, a page or a text";
    preview.close();
}

// A picture by its name whose bytes are no picture is not handed to an image view: Qt would pick
// the decoder from the content, and for a PDF that is the PDF renderer.
TEST_F(AttachmentPreviewModelTest, APictureByNameIsShownOnlyWhenItsBytesAreOne) {
    AttachmentPreviewModel preview;
    // The first file has a picture's name and type but holds a PDF. The second has a PNG signature
    // under a JPEG name. The bytes have to be those of some picture, not of the one the name
    // promises.
    preview.show({previewed("1", "photo.png", "image/png", fixtures::selfDrawingFormPdf()),
                  previewed("2", "photo.jpg", "image/jpeg", std::string("\x89PNG\r\n\x1a\n", 8) + "rest")},
                 0, key);
    runQueued();
    EXPECT_EQ(preview.kind(), "other");
    EXPECT_TRUE(preview.url().isEmpty());
    // The check comes before the write, so a rejected picture leaves no file behind.
    EXPECT_TRUE(filesOnDisk().empty());
    preview.step(1);
    runQueued();
    EXPECT_EQ(preview.kind(), "image") << "a PNG called .jpg is still a picture";
}

// A PDF is shown as pictures of its pages, drawn in a process of their own: a form that draws
// itself or a stream that inflates to a gigabyte costs that process its bounded memory and a few
// seconds, and this one nothing; a plain document's pages all come, at a bounded size.
TEST_F(AttachmentPreviewModelTest, APdfIsShownAsItsPagesDrawnApartWithinBoundedMemoryAndTime) {
    // The program path is a shared setting. It points at the helper built for the tests and is put
    // back at the end.
    const QString savedProgram = std::exchange(PdfPageRenderer::program(), QStringLiteral(CORVANE_PDF_PAGES_PROGRAM));
    AttachmentPreviewModel preview;
    preview.show({previewed("1", "report.pdf", "application/pdf",
                            fixtures::textPdf({"BT /F1 24 Tf 72 720 Td (One) Tj ET", "BT /F1 24 Tf 72 720 Td (Two) Tj ET"})),
                  previewed("2", "form.pdf", "application/pdf", fixtures::selfDrawingFormPdf()),
                  previewed("3", "inflating.pdf", "application/pdf", fixtures::inflatingPdf(std::size_t{1} << 30))},
                 0, key);
    // Taken after the fixtures are built, so their memory doesn't count as growth caused by
    // previewing.
    const long before = testing::peakMegabytes();
    runQueued();
    ASSERT_EQ(preview.kind(), "pdf");
    // The kind turns to "pdf" once the copy is written, while the pages are still being drawn in
    // the other process. The event loop has to run until that process reports back.
    ASSERT_TRUE(test::runUntil([&] { return !preview.pdfDrawing(); }));
    ASSERT_EQ(preview.pdfPages().size(), 2);
    EXPECT_FALSE(preview.pdfFailed());
    for (const QUrl& page : preview.pdfPages()) {
        QImageReader picture(page.toLocalFile(), "png");
        // The page keeps its proportions at a fixed width: 1400 by 1812 is the ratio of a Letter
        // page, as 1400 × 792 / 612 gives 1811.8.
        EXPECT_EQ(picture.size(), QSize(1400, 1812)) << page.toString().toStdString();
    }

    // The names follow the order given to show(), so each step lands on the next hostile file.
    for (const char* hostile : {"form.pdf", "inflating.pdf"}) {
        preview.step(1);
        runQueued();
        ASSERT_EQ(preview.name().toStdString(), hostile);
        QElapsedTimer clock;
        clock.start();
        // Thirty seconds only keeps a hung test from waiting forever; the limit that matters is
        // the twelve seconds below.
        ASSERT_TRUE(test::runUntil([&] { return !preview.pdfDrawing(); }, std::chrono::seconds(30))) << hostile;
        EXPECT_LT(clock.elapsed(), 12000) << hostile;
        EXPECT_TRUE(preview.pdfFailed()) << hostile;
        EXPECT_TRUE(preview.pdfPages().isEmpty()) << hostile;
    }
    // Counts child processes that have ended and been waited for, and reports the largest of them
    // rather than a sum. Linux gives the figure in kilobytes, hence the division by 1024.
    rusage drawing{};
    ::getrusage(RUSAGE_CHILDREN, &drawing);
    EXPECT_LT(drawing.ru_maxrss / 1024, 640) << "the drawing process's peak, in megabytes";
    EXPECT_LT(testing::peakMegabytes() - before, 64) << "this process's own growth, in megabytes";

    // Closing removes the drawn page pictures along with the copies of the PDFs.
    preview.close();
    runQueued();
    EXPECT_TRUE(filesOnDisk().empty());
    PdfPageRenderer::program() = savedProgram;
}

}  // namespace
}  // namespace corvane
