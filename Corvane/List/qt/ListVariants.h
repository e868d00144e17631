#pragma once
// What the list's controllers hand their views: texts from the library's UTF-8, and entries as
// maps of named values (a menu entry, a tab, a chip).
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace corvane {

struct ListMenuEntry;

struct ListVariants {
    static QString text(std::string_view utf8);
    static QVariantMap entry(std::initializer_list<std::pair<QString, QVariant>> values);
    // Menu entries with their submenus: action ("" for a divider), title, enabled, destructive,
    // heading, submenu.
    static QVariantList menu(const std::vector<ListMenuEntry>& entries);
};

}  // namespace corvane
