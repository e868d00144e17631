#pragma once
// Paper printing of a finished print page: the print dialog chooses the printer, and the page's
// PDF is drawn onto it page by page.
#include <QString>

namespace corvane {

class ReaderPrinter {
public:
    // The status line to show afterwards ("" when the user cancelled).
    static QString print(const QString& pdfPath);
};

}  // namespace corvane
