#include "MainWindow/qt/MenuItemRows.h"

#include <string_view>

#include "Support/LinuxWording.h"

namespace corvane::MenuItemRows {

namespace {

QVariantMap menuRow(const QString& id, const QString& kind, const QString& title, const char* glyphs, bool enabled,
                bool checkable, bool checked) {
    const std::string_view keys = glyphs ? glyphs : "";
    return {{"itemId", id},
            {"kind", kind},
            {"title", title},
            {"shortcut", keys.empty() ? QString() : QString::fromStdString(LinuxWording::menuKeys(keys))},
            {"enabled", enabled},
            {"checkable", checkable},
            {"checked", checked}};
}

}  // namespace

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

}  // namespace corvane::MenuItemRows
