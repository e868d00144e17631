/*
 * Keeps a palette's typed text and highlighted row together, while a subclass supplies the rows
 * and acts on them. Edits and moves end in changed(), and the constructor's own listener turns
 * that into indexChanged() only when the row differs from the one last told.
 */
#include "MainWindow/qt/KeyboardPalette.h"

namespace corvane {

KeyboardPalette::KeyboardPalette(QObject* parent) : QObject(parent), toldIndex_(cursor_.index) {
    connect(this, &KeyboardPalette::changed, this, [this] {
        if (cursor_.index == toldIndex_) return;
        toldIndex_ = cursor_.index;
        Q_EMIT indexChanged();
    });
}

void KeyboardPalette::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    cursor_.reset();
    queryEdited();
    Q_EMIT changed();
    // The rows changed under the keys, which stay in the field: the row Return now runs is said.
    if (const auto spoken = spokenRow(cursor_.index); !spoken.isEmpty()) Q_EMIT moved(spoken);
}

void KeyboardPalette::move(int delta) {
    const int before = cursor_.index;
    cursor_.move(delta, rowCount());
    Q_EMIT changed();
    if (cursor_.index != before)
        if (const auto spoken = spokenRow(cursor_.index); !spoken.isEmpty()) Q_EMIT moved(spoken);
}

void KeyboardPalette::choose(int row) {
    cursor_.index = row;
    submit();
}

// Emits nothing itself: the caller tells changed() once its own state is fresh too, as
// LabelPalette::follow() does.
void KeyboardPalette::restart() {
    query_.clear();
    cursor_.reset();
}

}  // namespace corvane
