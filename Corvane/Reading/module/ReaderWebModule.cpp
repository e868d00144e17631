// The app's web engine module: the reader's profile, its URL scheme and request filter, and paper
// printing (Qt Pdf). Loaded by the app when a page is first shown or printed.
#include "Reading/qt/ReaderWebModule.h"

#include <algorithm>
#include <utility>

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QQuickWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

using corvane::ReaderWebHooks;

constexpr const char* readerScheme = "corvane-reader";

// A published document read straight from the app's text, which it holds while the engine reads.
class SharedDocument : public QBuffer {
public:
    SharedDocument(std::shared_ptr<const std::string> html, QObject* parent) : QBuffer(parent), html_(std::move(html)) {
        setData(QByteArray::fromRawData(html_->data(), qsizetype(html_->size())));
    }

private:
    std::shared_ptr<const std::string> html_;
};

class ReaderSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    ReaderSchemeHandler(ReaderWebHooks hooks, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent), hooks_(hooks) {}
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        auto html = job->requestMethod() == "GET" ? hooks_.document(job->requestUrl().path()) : nullptr;
        if (!html) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        auto* body = new SharedDocument(std::move(html), job);
        body->open(QIODevice::ReadOnly);
        job->reply("text/html;charset=utf-8", body);
    }

private:
    ReaderWebHooks hooks_;
};

class ReaderRequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    ReaderRequestFilter(ReaderWebHooks hooks, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), hooks_(hooks) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const auto type = info.resourceType();
        const int kind = type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ? 0
                         : type == QWebEngineUrlRequestInfo::ResourceTypeImage   ? 1
                                                                                 : 2;
        if (!hooks_.allows(info.requestUrl(), info.firstPartyUrl(), kind)) info.block(true);
    }

private:
    ReaderWebHooks hooks_;
};

QObject* makeReaderProfile(QObject* parent, ReaderWebHooks hooks) {
    // The scheme is registered before the engine's first object, which is all the engine asks.
    // One host for every document: the engine keeps a view's next document in the renderer process
    // of its last one instead of starting a process per message (an opaque origin for each would
    // make each document a site of its own). Scripts are off and a document loads only as a
    // view's page, so one message's page never reaches another's. Not a secure scheme: http images
    // of an allowed page are not upgraded to https.
    QWebEngineUrlScheme reader(readerScheme);
    reader.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    reader.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    QWebEngineUrlScheme::registerScheme(reader);

    auto* profile = new QQuickWebEngineProfile(parent);
    profile->setOffTheRecord(true);
    profile->setHttpCacheType(QQuickWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    profile->installUrlSchemeHandler(readerScheme, new ReaderSchemeHandler(hooks, profile));
    profile->setUrlRequestInterceptor(new ReaderRequestFilter(hooks, profile));
    return profile;
}

// The print dialog chooses the printer, and the page's PDF is drawn onto it page by page.
QString printReaderPdf(const QString& pdfPath) {
    QPdfDocument document;
    if (document.load(pdfPath) != QPdfDocument::Error::None || document.pageCount() == 0)
        return QStringLiteral("Couldn't print.");
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(300);
    printer.setFromTo(1, document.pageCount());
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted) return {};
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("Couldn't print.");
    int first = 0;
    int last = document.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        first = std::max(0, printer.fromPage() - 1);
        last = std::min(last, printer.toPage() - 1);
    }
    for (int page = first; page <= last; ++page) {
        if (page > first) printer.newPage();
        const auto area = printer.pageLayout().paintRectPixels(printer.resolution());
        const auto size = document.pagePointSize(page).scaled(area.size(), Qt::KeepAspectRatio).toSize();
        painter.drawImage(QPoint(0, 0), document.render(page, size));
    }
    painter.end();
    return QStringLiteral("Sent to %1")
        .arg(printer.printerName().isEmpty() ? QStringLiteral("the printer") : printer.printerName());
}

constexpr corvane::ReaderWebModule readerWebModule{.makeProfile = makeReaderProfile, .print = printReaderPdf};

}  // namespace

extern "C" Q_DECL_EXPORT const corvane::ReaderWebModule* corvane_reader_web_module() {
    return &readerWebModule;
}
