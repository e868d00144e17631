#pragma once
// The rows of a menu made in C++ and drawn by both menu bars: each row an item, a check item, a
// separator or a section title, with its title, key (as this platform writes it) and states.
#include <QString>
#include <QVariantMap>

namespace corvane::MenuItemRows {

// `glyphs` is the key as the product writes it ("⇧⌘R"); empty for none.
QVariantMap item(const QString& id, const QString& title, const char* glyphs, bool enabled);
QVariantMap check(const QString& id, const QString& title, const char* glyphs, bool enabled, bool checked);
QVariantMap separator(const QString& id);
QVariantMap section(const QString& id, const QString& title);

}  // namespace corvane::MenuItemRows
