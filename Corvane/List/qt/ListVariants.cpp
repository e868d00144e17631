/*
 * Turns the library's UTF-8 texts and menu entries into Qt strings, maps and lists that views can
 * read by name.
 */
#include "List/qt/ListVariants.h"

#include "List/core/ListMenuEntry.h"

namespace corvane {

// Takes the length from the view, so the text need not end in a null character.
QString ListVariants::text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QVariantMap ListVariants::entry(std::initializer_list<std::pair<QString, QVariant>> values) {
    QVariantMap map;
    // A key given twice keeps its last value, as `insert` replaces.
    for (const auto& [key, value] : values) map.insert(key, value);
    return map;
}

// Calls itself for each submenu, keeping the entries' order; an entry without one gets an empty
// list, which ends the recursion.
QVariantList ListVariants::menu(const std::vector<ListMenuEntry>& entries) {
    QVariantList list;
    for (const auto& item : entries)
        list.append(entry({{"action", text(item.action)},
                           {"title", text(item.title)},
                           {"enabled", item.enabled},
                           {"destructive", item.destructive},
                           {"heading", item.heading},
                           {"submenu", menu(item.submenu)}}));
    return list;
}

}  // namespace corvane
