/*
 * Keeps what the account setup screen needs: whether it shows, a preset and an address. Starting
 * and dismissing write the fields first and emit changed() once at the end, so listeners never
 * read a half-updated request.
 */
#include "qt/AccountSetupRequest.h"

namespace corvane {

QString AccountSetupRequest::trimmedBlanksAndTabs(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

void AccountSetupRequest::setShowAccountSetup(bool show) {
    // An unchanged value emits nothing, which keeps a two-way binding from looping. The preset and
    // address stay as they are.
    if (show == show_) return;
    show_ = show;
    Q_EMIT changed();
}

void AccountSetupRequest::start(const QString& presetID, const QString& address) {
    address_ = trimmedBlanksAndTabs(address);
    presetID_ = presetID;
    show_ = true;
    Q_EMIT changed();
}

void AccountSetupRequest::dismiss() {
    show_ = false;
    address_.clear();
    presetID_.clear();
    Q_EMIT changed();
}

}  // namespace corvane
