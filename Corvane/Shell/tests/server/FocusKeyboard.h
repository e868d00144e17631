#pragma once
// The person at the keyboard beside Orca: keys through the X server, each one waited for until
// Orca has handled it (the app has it then too), Tab pressed until the focus reaches a control,
// and the title of the window the desktop has active.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "viewtest/OrcaSpeech.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {

struct FocusKeyboard {
    viewtest::ViewTestSession& session;
    viewtest::OrcaSpeech& orca;
    AppDesktop desktop{session};

    // What Orca said after the key, once `heard` holds (at once by default).
    std::vector<std::string> press(const std::string& key,
                                   const viewtest::OrcaSpeech::Heard& heard = [](const std::vector<std::string>&) { return true; }) {
        return orca.afterKey(key, heard);
    }
    // A key the app takes before Orca logs it (Return for a window's shortcut in a text field),
    // pressed all the same: what Orca said since, once `heard` holds.
    std::vector<std::string> pressUnlogged(const std::string& key, const viewtest::OrcaSpeech::Heard& heard) {
        const auto from = orca.said().size();
        desktop.onSession("xdotool key --clearmodifiers " + key);
        return orca.waitFor(from, heard);
    }
    bool type(const std::string& text) {
        return desktop.onSession("xdotool type --delay 60 '" + text + "'").has_value();
    }
    // Typed, and back once Orca has echoed each character.
    bool typeEchoed(const std::string& text) {
        const auto from = orca.said().size();
        if (!type(text)) return false;
        orca.waitFor(from, [&](const std::vector<std::string>& said) { return said.size() >= text.size(); });
        return true;
    }
    // Presses `key` in `window` until `reached` holds (it may already), each time waiting for the
    // focus to move on as a person does; false when it didn't within `most`.
    bool pressUntil(const std::string& key, int window, const std::function<bool()>& reached, int most = 40) {
        for (int i = 0; i < most; ++i) {
            if (reached()) return true;
            const auto before = session.focused(window).item;
            press(key);
            session.waitUntil([&] { return session.focused(window).item != before; }, std::chrono::seconds(3));
        }
        return reached();
    }
    // The X window that has the desktop's focus, by its title.
    std::string activeWindow() {
        auto name = desktop.onSession("xdotool getactivewindow getwindowname").value_or("");
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        return name;
    }
};

// Where the focus is, as a failure shows it: the focused item's type and the names around it.
inline std::string focusShown(const viewtest::FocusedItem& focus) {
    std::string out = focus.type.empty() ? "(nothing)" : focus.type;
    for (const auto& name : focus.names)
        if (!name.empty()) out += " " + name;
    return out;
}

}  // namespace corvane::testing
