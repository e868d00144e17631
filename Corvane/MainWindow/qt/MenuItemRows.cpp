/*
 * Builds menu rows as maps of one shape and finishes them as a list. The makers all go through one
 * function, which doubles each ampersand and leaves menu and position blank; a caller then puts
 * rows into submenus and passes the whole list through placed(), which fills in positions and
 * submenu states. Lookups go by itemId, and title() undoes the doubling.
 */
#include "MainWindow/qt/MenuItemRows.h"

#include <map>
#include <string_view>

#include "Support/LinuxWording.h"

namespace corvane::MenuItemRows {

namespace {

QVariantMap menuRow(const QString& id, const QString& kind, const QString& title, const char* glyphs, bool enabled,
                bool checkable, bool checked) {
    // A null pointer can't start a string_view, so it becomes the empty key and yields no
    // shortcut.
    const std::string_view keys = glyphs ? glyphs : "";
    QString shown = title;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return {{"itemId", id},
            {"kind", kind},
            {"title", shown},
            {"shortcut", keys.empty() ? QString() : QString::fromStdString(LinuxWording::menuKeys(keys))},
            {"enabled", enabled},
            {"checkable", checkable},
            {"checked", checked},
            {"menu", QString()},
            {"position", 0}};
}

// The first match wins; the pointer reaches into rows and lasts only as long as that vector is
// left alone.
const QVariantMap* find(const std::vector<QVariantMap>& rows, const QString& id) {
    for (const auto& row : rows)
        if (row.value("itemId").toString() == id) return &row;
    return nullptr;
}

}  // namespace

QList<QByteArray> roles() { return {"itemId", "kind", "title", "shortcut", "enabled", "checkable", "checked", "menu", "position"}; }

QVariantMap item(const QString& id, const QString& title, const char* glyphs, bool enabled) {
    return menuRow(id, QStringLiteral("item"), title, glyphs, enabled, false, false);
}

QVariantMap check(const QString& id, const QString& title, const char* glyphs, bool enabled, bool checked) {
    return menuRow(id, QStringLiteral("item"), title, glyphs, enabled, true, checked);
}

QVariantMap separator(const QString& id) { return menuRow(id, QStringLiteral("separator"), {}, nullptr, false, false, false); }

QVariantMap section(const QString& id, const QString& title) {
    return menuRow(id, QStringLiteral("section"), title, nullptr, false, false, false);
}

QVariantMap submenu(const QString& id, const QString& title) {
    return menuRow(id, QStringLiteral("submenu"), title, nullptr, false, false, false);
}

QVariantMap in(const QString& menuID, QVariantMap row) {
    row.insert("menu", menuID);
    return row;
}

// Example: reply, a submenu reading, and in it next (enabled) and previous (disabled) get
// positions 0, 1, 0, 1, and reading becomes enabled. Separators and sections take a place too, but
// don't enable a submenu.
std::vector<QVariantMap> placed(std::vector<QVariantMap> rows) {
    std::map<QString, int> next;
    std::map<QString, bool> anyEnabled;
    for (auto& row : rows) {
        const QString menu = row.value("menu").toString();
        row.insert("position", next[menu]++);
        if (row.value("kind").toString() == QLatin1String("item") && row.value("enabled").toBool()) anyEnabled[menu] = true;
    }
    // A second pass, as a submenu's row comes before the rows that decide its state; one without
    // rows is disabled.
    for (auto& row : rows)
        if (row.value("kind").toString() == QLatin1String("submenu"))
            row.insert("enabled", anyEnabled[row.value("itemId").toString()]);
    return rows;
}

QString title(const std::vector<QVariantMap>& rows, const QString& id) {
    const auto* row = find(rows, id);
    return row ? row->value("title").toString().replace(QStringLiteral("&&"), QStringLiteral("&")) : QString();
}

bool isEnabled(const std::vector<QVariantMap>& rows, const QString& id) {
    const auto* row = find(rows, id);
    return row && row->value("enabled").toBool();
}

}  // namespace corvane::MenuItemRows
