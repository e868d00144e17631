// corvane-pdf-pages PDF FOLDER: draws the pages of a PDF from mail into FOLDER as 1.png, 2.png, …
// for the attachment preview, writing each page's number on a line of its own once its file is
// complete. A document from outside may be made to cost the renderer gigabytes or minutes (a form
// that draws itself, a stream that inflates a thousandfold), so it is drawn here, apart from the
// app: this process's memory and processor time are bounded, each page is drawn at a bounded
// size, and the app ends the process when a page takes too long.
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QSizeF>

namespace {

// The most memory the renderer may take (its data, not the libraries mapped in), beyond what it
// holds as it starts, and processor time in seconds.
constexpr rlim_t mostData = 512ull * 1024 * 1024;
constexpr rlim_t mostSeconds = 120;
// Pages beyond this are not drawn.
constexpr int mostPages = 200;
// A page is drawn this wide, or less where its height would pass the tallest.
constexpr double pageWidth = 1400;
constexpr double tallestPage = 4200;

void bound(int resource, rlim_t most) {
    const rlimit limit{most, most};
    ::setrlimit(resource, &limit);
}

// The data the process holds as it starts, which the limit counts too: a few megabytes, or under
// AddressSanitizer the memory it reserved for itself, which a bare limit would refuse at once.
rlim_t dataHeld() {
    rlim_t held = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned long long kilobytes = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmData: %llu kB", &kilobytes) == 1) held = kilobytes * 1024;
        std::fclose(status);
    }
    return held;
}

QSize drawnSize(QSizeF points) {
    if (!(points.width() > 0) || !(points.height() > 0)) return {};
    double scale = pageWidth / points.width();
    if (points.height() * scale > tallestPage) scale = tallestPage / points.height();
    return {std::max(1, static_cast<int>(std::lround(points.width() * scale))),
            std::max(1, static_cast<int>(std::lround(points.height() * scale)))};
}

}  // namespace

int main(int argc, char** argv) {
    bound(RLIMIT_DATA, dataHeld() + mostData);
    bound(RLIMIT_CPU, mostSeconds);
    bound(RLIMIT_CORE, 0);
    if (argc != 3) {
        std::fputs("usage: corvane-pdf-pages PDF FOLDER\n", stderr);
        return 64;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    QPdfDocument document;
    if (document.load(QString::fromLocal8Bit(argv[1])) != QPdfDocument::Error::None) return 2;
    const int pages = std::min(document.pageCount(), mostPages);
    for (int page = 0; page < pages; ++page) {
        const QSize size = drawnSize(document.pagePointSize(page));
        // On white paper: what a page leaves unpainted is transparent as drawn.
        QImage image(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
        image.fill(Qt::white);
        if (const QImage drawn = size.isEmpty() ? QImage() : document.render(page, size); !drawn.isNull()) {
            QPainter paper(&image);
            paper.drawImage(0, 0, drawn);
        }
        const QString name = QString::number(page + 1) + QStringLiteral(".png");
        const QString partial = folder.filePath(QStringLiteral(".") + name);
        if (!image.save(partial, "PNG") || !QDir().rename(partial, folder.filePath(name))) return 3;
        std::printf("%d\n", page + 1);
        std::fflush(stdout);
    }
    return 0;
}
