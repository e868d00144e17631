#pragma once
// The rows of a menu made in C++ and drawn by both menu bars: each row an item, a check item, a
// separator, a section title or a submenu, with its title, key (as this platform writes it) and
// states. A row names the submenu it sits in (`menu`, empty at the top) and its place among the
// rows of that menu (`position`), so a bar can put it there however the rows arrive. A title is
// shown as given: both bars read a single "&" as the mark of the letter after it (the window's
// titles "&File" use it), and these titles carry the names of people's profiles, folders and tabs
// ("Work & Play"), so each "&" goes into the row doubled.
#include <vector>

#include <QString>
#include <QVariantMap>

namespace corvane::MenuItemRows {

// The roles every row has.
QList<QByteArray> roles();

// `glyphs` is the key as the product writes it ("⇧⌘R"); empty for none.
QVariantMap item(const QString& id, const QString& title, const char* glyphs, bool enabled);
QVariantMap check(const QString& id, const QString& title, const char* glyphs, bool enabled, bool checked);
QVariantMap separator(const QString& id);
QVariantMap section(const QString& id, const QString& title);
// A submenu row; the rows in it follow it, each put there with `in`.
QVariantMap submenu(const QString& id, const QString& title);
// `row` inside the submenu `menuID`.
QVariantMap in(const QString& menuID, QVariantMap row);
// Gives each row its place among the rows of its menu; a submenu is enabled while one of its
// rows is.
std::vector<QVariantMap> placed(std::vector<QVariantMap> rows);
// The row's title as a person reads it, and whether it is enabled (false for an identifier not
// listed).
QString title(const std::vector<QVariantMap>& rows, const QString& id);
bool isEnabled(const std::vector<QVariantMap>& rows, const QString& id);

}  // namespace corvane::MenuItemRows
