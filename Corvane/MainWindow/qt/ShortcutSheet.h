#pragma once
// The keyboard shortcut sheet: every single key in force and each action's menu key, by section,
// split into two columns of nearly equal height, under the active preset's name.
#include <cstddef>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariantList>

#include "Surfaces/ShortcutGroup.h"

namespace corvane {

class KeymapStore;

class ShortcutSheet : public QObject {
    Q_OBJECT
    // One or two columns, each a list of sections: title, and rows of title, symbol, keys, menu.
    Q_PROPERTY(QVariantList columns READ columns NOTIFY changed)
    Q_PROPERTY(QString presetLabel READ presetLabel NOTIFY changed)
public:
    explicit ShortcutSheet(KeymapStore& keymaps, QObject* parent = nullptr);

    QVariantList columns() const;
    QString presetLabel() const;
    // Where the sections split: the first `n` go left. Each section weighs its rows plus two; the
    // split with the smaller taller column wins, the earlier one on a tie. 0: one column.
    // "List", "Reader" or "Compose".
    static QString groupTitle(ShortcutGroup group);
    static std::size_t split(const std::vector<std::size_t>& rowCounts);

Q_SIGNALS:
    void changed();

private:
    KeymapStore& keymaps_;
};

}  // namespace corvane
