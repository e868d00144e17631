#pragma once
// What the app asks of its web engine module. The web engine and Qt Pdf live in that module, which
// the app loads on first use and keeps: a start that shows no page neither maps nor relocates them.
// Plain function pointers, so the boundary stays narrow and needs no shared symbols of ours.
#include <memory>
#include <string>

class QObject;
class QString;
class QUrl;

namespace corvane {

struct ReaderWebHooks {
    // The published document at `path`, shared with the app (a page may hold megabytes of inline
    // images); none when there is none (any more).
    std::shared_ptr<const std::string> (*document)(const QString& path);
    // Whether a request may load: `kind` 0 for the page itself, 1 for an image, 2 for anything else.
    bool (*allows)(const QUrl& url, const QUrl& page, int kind);
};

struct ReaderWebModule {
    // The off-the-record profile serving the reader's scheme through `hooks`, owned by `parent`.
    QObject* (*makeProfile)(QObject* parent, ReaderWebHooks hooks);
    // Prints a finished print page's PDF; the status line to show ("" when the user cancelled).
    QString (*print)(const QString& pdfPath);
};

}  // namespace corvane

extern "C" const corvane::ReaderWebModule* corvane_reader_web_module();
