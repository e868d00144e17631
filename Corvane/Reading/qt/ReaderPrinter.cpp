#include "Reading/qt/ReaderPrinter.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>

namespace corvane {

QString ReaderPrinter::print(const QString& pdfPath) {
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
    return QStringLiteral("Sent to %1").arg(printer.printerName().isEmpty() ? QStringLiteral("the printer") : printer.printerName());
}

}  // namespace corvane
