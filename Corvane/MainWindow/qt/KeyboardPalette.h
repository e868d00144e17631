#pragma once
// What the window's keyboard palettes share: the typed text, the highlighted row the arrow keys
// move (typing puts it back on the first row), Return, a click on a row, and closing.
#include <QObject>
#include <QString>

#include "MainWindow/core/PaletteCursor.h"

namespace corvane {

class KeyboardPalette : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
public:
    explicit KeyboardPalette(QObject* parent = nullptr);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    int index() const { return cursor_.index; }

    Q_INVOKABLE void move(int delta);
    // Return: acts on the highlighted row; nothing while no row is highlighted.
    Q_INVOKABLE virtual void submit() = 0;
    // A click: the row becomes the highlighted one and acts.
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE virtual void close() = 0;

Q_SIGNALS:
    void changed();
    // The highlighted row is another one, told with `changed`: on its own, so that what draws the
    // highlight isn't looked at again on every keystroke that leaves it on the same row.
    void indexChanged();
    // The arrow keys, or typing, put the highlight on a row with this spoken name (none for a
    // palette without them): the view says it to assistive technology, the keys staying in the
    // field.
    void moved(const QString& spoken);

protected:
    virtual int rowCount() const = 0;
    // The highlighted row as a screen reader names it.
    virtual QString spokenRow(int /*row*/) const { return {}; }
    // The typed text changed (before the change is told).
    virtual void queryEdited() {}
    // A fresh palette: nothing typed, first row.
    void restart();

    QString query_;
    PaletteCursor cursor_;

private:
    int toldIndex_ = 0;
};

}  // namespace corvane
