#include "MainWindow/qt/KeyboardPalette.h"

namespace corvane {

void KeyboardPalette::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    cursor_.reset();
    queryEdited();
    Q_EMIT changed();
}

void KeyboardPalette::move(int delta) {
    cursor_.move(delta, rowCount());
    Q_EMIT changed();
}

void KeyboardPalette::choose(int row) {
    cursor_.index = row;
    submit();
}

void KeyboardPalette::restart() {
    query_.clear();
    cursor_.reset();
}

}  // namespace corvane
