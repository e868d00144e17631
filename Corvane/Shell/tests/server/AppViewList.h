#pragma once
// The app's own list of what a person can open: every window, sheet, dialog, palette and popup among
// the views the program holds (the list its build writes beside the views' bytecode, each view's
// kind told by its root type, followed through the app's own types), and every Settings pane from
// the table the Settings window's sidebar is built from.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Kit/core/SettingsPane.h"

namespace corvane::testing {

struct AppView {
    enum class Kind { window, sheet, popup, pane };
    std::string name;  // the view's file ("SettingsWindow.qml"), or "pane:<id>" for a Settings pane
    Kind kind = Kind::window;
};

inline const char* appViewKind(AppView::Kind kind) {
    switch (kind) {
        case AppView::Kind::window: return "window";
        case AppView::Kind::sheet: return "sheet";
        case AppView::Kind::popup: return "popup";
        case AppView::Kind::pane: return "pane";
    }
    return "?";
}

class AppViewList {
public:
    // The views of the program whose list is `file` ("<resource path>\t<source file>" lines); only
    // the app's own views ("/corvane/qml/"), not the controls style under Qt's import path.
    static std::vector<AppView> of(const std::filesystem::path& file) {
        std::map<std::string, std::string> roots;  // file name -> its root type
        std::ifstream list(file);
        for (std::string line; std::getline(list, line);) {
            const auto tab = line.find('\t');
            if (tab == std::string::npos || !line.starts_with("/corvane/qml/")) continue;
            const std::filesystem::path source = line.substr(tab + 1);
            roots[source.filename().string()] = rootType(source);
        }
        // A view that another view is built on is a type, not something that opens.
        std::set<std::string> bases;
        for (const auto& [name, root] : roots)
            if (roots.contains(root + ".qml")) bases.insert(root + ".qml");
        std::vector<AppView> views;
        for (const auto& [name, root] : roots) {
            if (bases.contains(name)) continue;
            std::string type = root;
            for (int depth = 0; depth < 10 && roots.contains(type + ".qml") && !isBase(type); ++depth)
                type = roots.at(type + ".qml");
            if (type == "Window" || type == "ApplicationWindow") views.push_back({name, AppView::Kind::window});
            else if (type == "Popup" || type == "Dialog" || type == "PaletteCard") views.push_back({name, AppView::Kind::sheet});
            else if (type == "Menu" || type == "MenuBar" || type == "ComboBox") views.push_back({name, AppView::Kind::popup});
        }
        for (const auto& group : SettingsPanes::sidebarGroups())
            for (const auto pane : group) views.push_back({"pane:" + std::string(SettingsPanes::rawValue(pane)), AppView::Kind::pane});
        return views;
    }

private:
    // The app's palette card is its palettes' and pickers' sheet.
    static bool isBase(const std::string& type) { return type == "PaletteCard"; }

    // The type of a QML file's root object: the first "Type {" after the imports and pragmas, with
    // comments and a module qualifier ("T.Popup") left out.
    static std::string rootType(const std::filesystem::path& source) {
        std::ifstream in(source);
        std::stringstream text;
        text << in.rdbuf();
        std::string code = text.str();
        std::string plain;
        plain.reserve(code.size());
        for (std::size_t i = 0; i < code.size(); ++i) {
            if (code.compare(i, 2, "//") == 0) {
                while (i < code.size() && code[i] != '\n') ++i;
            } else if (code.compare(i, 2, "/*") == 0) {
                const auto end = code.find("*/", i + 2);
                i = end == std::string::npos ? code.size() : end + 1;
                continue;
            }
            if (i < code.size()) plain += code[i];
        }
        std::istringstream lines(plain);
        for (std::string line; std::getline(lines, line);) {
            const auto start = line.find_first_not_of(" \t\r");
            if (start == std::string::npos) continue;
            line = line.substr(start);
            if (line.starts_with("import ") || line.starts_with("pragma ")) continue;
            std::string type;
            for (char c : line) {
                if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.') type += c;
                else break;
            }
            const auto dot = type.rfind('.');
            return dot == std::string::npos ? type : type.substr(dot + 1);
        }
        return {};
    }
};

}  // namespace corvane::testing
