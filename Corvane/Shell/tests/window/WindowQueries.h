#pragma once
// What the window tests ask the rig about the app's windows: a shown window by title, the texts
// of the items of one name, an item by its text, the colour of an entry's label, the focus moved
// by Tab and a sidebar row scrolled into view; and a window's light and dark grabs.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "viewtest/ViewTestSession.h"

namespace corvane::testing {

// The index of the shown window with this title; -1 when there is none.
inline int windowIndex(viewtest::ViewTestSession& session, const std::string& title) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array())) {
        if (w.value("visible", false) && w.value("title", "") == title) return w.value("index", -1);
    }
    return -1;
}

// The main window: titled "Corvane", or with the selected mailbox, "Inbox — Corvane".
inline int mainWindowIndex(viewtest::ViewTestSession& session) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array())) {
        const std::string title = w.value("title", "");
        if (w.value("visible", false) && (title == "Corvane" || title.ends_with(" \u2014 Corvane")))
            return w.value("index", -1);
    }
    return -1;
}

// Settings opened from the main window's key; its index once the General pane shows, -1 when it
// didn't.
inline int openSettingsWindow(viewtest::ViewTestSession& session) {
    const int main = mainWindowIndex(session);
    EXPECT_GE(main, 0);
    session.key("Ctrl+,", main);
    int settings = -1;
    EXPECT_TRUE(session.waitUntil([&] { return (settings = windowIndex(session, "General")) >= 0; }));
    return settings;
}

// The first visible item whose text is `text`.
inline std::optional<viewtest::ViewItem> itemWithText(viewtest::ViewTestSession& session,
                                                      const std::string& text) {
    for (const auto& item : session.itemsShowing(text))
        if (item.text && *item.text == text) return item;
    return std::nullopt;
}

// The colour the label of `entry` (a menu entry, a button) is drawn in: the coloured item inside it
// that shows the entry's own text.
inline std::optional<std::string> labelColor(viewtest::ViewTestSession& session,
                                             const viewtest::ViewItem& entry) {
    for (const auto& item : entry.text ? session.itemsShowing(*entry.text) : session.items())
        if (item.color && item.text == entry.text && item.window == entry.window && entry.contains(item))
            return item.color;
    return std::nullopt;
}

inline std::vector<std::string> texts(viewtest::ViewTestSession& session, const std::string& objectName) {
    std::vector<std::string> out;
    for (const auto& item : session.itemsNamed(objectName)) out.push_back(item.text.value_or(""));
    return out;
}

// Tab until the focus is on the item of this name; false when a round of the window never gets
// there.
inline bool tabTo(viewtest::ViewTestSession& session, int window, const std::string& name) {
    for (int step = 0; step < 40; ++step) {
        if (session.focused(window).in(name)) return true;
        if (!session.key("Tab", window)) return false;
    }
    return false;
}

// One turn of the wheel over the sidebar towards the named row; true once the row lies inside its
// window. The sidebar makes rows only near what it shows, so a row far below the fold appears only
// as the person scrolls towards it.
inline bool revealed(viewtest::ViewTestSession& session, const std::string& objectName, const std::string& text) {
    const auto named = [&](const std::string& wanted) -> std::optional<viewtest::ViewItem> {
        for (const auto& item : session.itemsNamed(objectName))
            if (wanted.empty() || item.text == wanted) return item;
        return std::nullopt;
    };
    const auto anyRow = named({});
    if (!anyRow) return false;
    double height = 0;
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("index", -1) == anyRow->window) height = w.value("height", 0.0);
    const auto row = named(text);
    if (row && row->y >= 0 && row->y + row->height <= height) return true;
    std::optional<viewtest::ViewItem> inView;
    for (const auto& item : session.itemsNamed(objectName))
        if (item.window == anyRow->window && item.y >= 0 && item.y + item.height <= height) inView = item;
    if (inView) session.wheel(*inView, row && row->y < 0 ? -3 : 3);
    return false;
}

// The screenshot tool: the window as <folder>/<name>-light.png and <name>-dark.png.
inline void snapshotLightAndDark(viewtest::ViewTestSession& session, int window, const std::string& name,
                                 const std::filesystem::path& folder) {
    const auto shots = session.request({{"cmd", "snapshot"},
                                        {"window", window},
                                        {"name", name},
                                        {"folder", folder.string()},
                                        {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(shots.value("ok", false)) << shots.dump();
}

}  // namespace corvane::testing
