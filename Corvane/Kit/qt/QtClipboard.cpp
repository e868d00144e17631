#include "Kit/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace corvane {

void QtClipboard::writeSecret(const std::string& text) {
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data);  // the clipboard takes the data
}

bool QtClipboard::clearIfHolding(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Qt keeps no change count: ownership and the text itself tell whether anything was copied since.
    if (!clipboard->ownsClipboard() || clipboard->text() != QString::fromStdString(text)) return false;
    clipboard->clear();
    return true;
}

}  // namespace corvane
