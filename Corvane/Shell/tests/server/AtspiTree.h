#pragma once
// A screen reader's view of the running app for the server tests: its elements of one role found
// by their spoken names, with their named actions, and an action chosen.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../AppDesktop.h"
#include "ImapFolder.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {

// The app's accessible objects as a screen reader reaches them: over the session's accessibility
// bus, through the AT-SPI registry (busctl, as any client would call it).
class AtspiTree {
public:
    struct Node {
        std::string bus, path;
    };
    struct Row {
        Node node;
        std::string name;
        std::vector<std::string> actions;
    };

    explicit AtspiTree(std::string address) : address_(std::move(address)) {}

    // Launch options that start the desktop's accessibility bus on the test's own session bus
    // before the app, and end it with the app; the app's accessibility is on from its start.
    static void launchBeside(viewtest::ViewTestSession::Options& o) {
        auto& script = o.arguments[1];
        script.insert(script.find("\"$0\" \"$@\" &"),
                      "/usr/libexec/at-spi-bus-launcher --launch-immediately & ATSPI=$!\n"
                      "gdbus wait --session --timeout 20 org.a11y.Bus || exit 1\n");
        script += "kill \"$ATSPI\" 2>/dev/null\n";
        o.environment.push_back({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"});
    }
    // As `launchBeside`, with the desktop's screen-reader flag on and a listener registered for the
    // events Orca hears before the app starts, as a running Orca does; every event the app sends
    // is written to $HOME/atspi-events.log (`events`).
    static void screenReaderBeside(viewtest::ViewTestSession::Options& o) {
        launchBeside(o);
        auto& script = o.arguments[1];
        script.insert(script.find("\"$0\" \"$@\" &"),
                      "gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method "
                      "org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null || exit 1\n"
                      "A11Y=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method "
                      "org.a11y.Bus.GetAddress | sed \"s/^('\\(.*\\)',)$/\\1/\")\n"
                      "\"$ATSPI_EVENTS\" \"$A11Y\" \"$HOME/atspi-events.log\" \"$HOME/atspi-ready\" &\n"
                      "i=0; while [ ! -e \"$HOME/atspi-ready\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n");
        o.environment.push_back({"ATSPI_EVENTS", CORVANE_ATSPI_EVENTS});
    }
    struct Event {
        std::string event, detail, name, value;
        int detail1 = 0, role = 0;
    };
    // What the app has sent a screen reader so far (a session started with `screenReaderBeside`).
    static std::vector<Event> events(viewtest::ViewTestSession& session) {
        std::vector<Event> out;
        std::ifstream log(session.home() / "atspi-events.log");
        for (std::string line; std::getline(log, line);) {
            const auto entry = nlohmann::json::parse(line, nullptr, false);
            if (!entry.is_object()) continue;
            out.push_back({entry.value("event", ""), entry.value("detail", ""), entry.value("name", ""),
                           entry.value("value", ""), entry.value("detail1", 0), entry.value("role", 0)});
        }
        return out;
    }
    // An object with what it reads out: its role number, spoken name and text.
    struct TextElement {
        int role = 0;
        std::string name, text;
    };
    // Every object of the running app with its role, spoken name and text (of those with a text).
    std::vector<TextElement> everything() const {
        std::vector<TextElement> found;
        std::deque<Node> queue;
        for (auto& app : children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"})) queue.push_back(app);
        std::set<std::string> seen;
        while (!queue.empty() && seen.size() < 4000) {
            const Node node = queue.front();
            queue.pop_front();
            if (!seen.insert(node.bus + node.path).second) continue;
            TextElement element;
            const auto role = data(call(node, "org.a11y.atspi.Accessible", "GetRole"));
            if (role.size() == 1 && role[0].is_number()) element.role = role[0].get<int>();
            // The menus' many entries hold no mail: not walked.
            if (element.role == 33 || element.role == 34 || element.role == 41) continue;
            element.name = property(node, "org.a11y.atspi.Accessible", "Name");
            if (kTextRoles.contains(element.role)) {
                const auto text = data(call(node, "org.a11y.atspi.Text", "GetText", "ii 0 -1"));
                if (text.size() == 1 && text[0].is_string()) element.text = text[0].get<std::string>();
            }
            found.push_back(std::move(element));
            for (auto& child : children(node)) queue.push_back(std::move(child));
        }
        return found;
    }
    // The tree of a session started with `launchBeside`; none when its bus can't be found.
    static std::optional<AtspiTree> of(viewtest::ViewTestSession& session) {
        const auto reply = AppDesktop(session).onSession(
            "gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress");
        if (!reply) return std::nullopt;
        const auto open = reply->find('\'');
        const auto close = open == std::string::npos ? open : reply->find('\'', open + 1);
        if (close == std::string::npos) return std::nullopt;
        return AtspiTree(reply->substr(open + 1, close - open - 1));
    }

    // The list items of the running app whose spoken name holds `text`.
    std::vector<Row> listItems(const std::string& text) const { return elements(kListItem, text); }
    // The push buttons (a profile tile, say) whose spoken name is `name`.
    std::vector<Row> buttonsNamed(const std::string& name) const {
        std::vector<Row> found;
        for (auto& row : elements(kPushButton, name))
            if (row.name == name) found.push_back(std::move(row));
        return found;
    }
    // The elements of that AT-SPI role whose spoken name holds `text`; their own parts are not
    // looked into.
    std::vector<Row> elements(int wantedRole, const std::string& text) const {
        std::vector<Row> found;
        std::deque<Node> queue;
        for (auto& app : children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"})) queue.push_back(app);
        std::set<std::string> seen;
        seenItems_.clear();
        apps_ = queue.size();
        while (!queue.empty() && seen.size() < 4000) {
            const Node node = queue.front();
            queue.pop_front();
            if (!seen.insert(node.bus + node.path).second) continue;
            const auto role = data(call(node, "org.a11y.atspi.Accessible", "GetRole"));
            if (role.size() == 1 && role[0] == wantedRole) {
                const auto name = property(node, "org.a11y.atspi.Accessible", "Name");
                seenItems_.push_back(name);
                if (name.find(text) != std::string::npos) found.push_back({node, name, actions(node)});
                continue;  // a row's own parts are not offered
            }
            for (auto& child : children(node)) queue.push_back(std::move(child));
        }
        visited_ = seen.size();
        return found;
    }
    // One showing object as a screen reader meets it: its role's name ("push button"), spoken
    // name, AT-SPI states (bit n of the 64 is state n: ATSPI_STATE_ENABLED is 8) and named actions.
    struct Element {
        Node node;
        std::string role, name;
        std::uint64_t states = 0;
        std::vector<std::string> actions;
        std::string within;  // the nearest named object above it, for a failure's message
        std::string parentRole;
        bool has(int state) const { return (states >> state) & 1U; }
    };
    static constexpr int kEnabled = 8, kFocusable = 11, kFocused = 12, kChecked = 4, kSelectable = 22,
                         kSelected = 23, kSensitive = 24, kShowing = 25, kCollapsed = 5, kExpandable = 9,
                         kExpanded = 10;
    // Every showing object of the running apps, in breadth-first order; what isn't showing is not
    // looked into.
    std::vector<Element> showing() const {
        std::vector<Element> found;
        struct Queued {
            Node node;
            std::string within, parentRole;
        };
        std::deque<Queued> queue;
        for (auto& app : children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"})) queue.push_back({app, {}, {}});
        std::set<std::string> seen;
        while (!queue.empty() && seen.size() < 6000) {
            const auto [node, within, parentRole] = queue.front();
            queue.pop_front();
            if (!seen.insert(node.bus + node.path).second) continue;
            Element e{node, {}, {}, 0, {}, within, parentRole};
            e.states = stateBits(node);
            // An application object is never showing itself; its windows are.
            const bool application = node.path == "/org/a11y/atspi/accessible/root";
            if (!application && !e.has(kShowing)) continue;
            const auto role = data(call(node, "org.a11y.atspi.Accessible", "GetRoleName"));
            if (!role.empty() && role[0].is_string()) e.role = role[0].get<std::string>();
            e.name = property(node, "org.a11y.atspi.Accessible", "Name");
            e.actions = actions(node);
            for (auto& child : children(node)) queue.push_back({std::move(child), e.name.empty() ? within : e.name, e.role});
            if (!application) found.push_back(std::move(e));
        }
        return found;
    }

    // Every object of the running app in that state (kFocused, kShowing), whether its window
    // shows or not (a closed window's among them), as "role 'name' in window", in breadth-first
    // order.
    std::vector<std::string> inState(int wanted) const {
        std::vector<std::string> found;
        struct Queued {
            Node node;
            std::string window;
        };
        std::deque<Queued> queue;
        for (auto& app : children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"})) queue.push_back({app, {}});
        std::set<std::string> seen;
        while (!queue.empty() && seen.size() < 6000) {
            const auto [node, window] = queue.front();
            queue.pop_front();
            if (!seen.insert(node.bus + node.path).second) continue;
            const std::uint64_t states = stateBits(node);
            const auto name = property(node, "org.a11y.atspi.Accessible", "Name");
            const bool application = node.path == "/org/a11y/atspi/accessible/root";
            if (!application && ((states >> wanted) & 1U)) {
                const auto role = data(call(node, "org.a11y.atspi.Accessible", "GetRoleName"));
                found.push_back((!role.empty() && role[0].is_string() ? role[0].get<std::string>() : "?") + " '" + name +
                                "' in " + window);
            }
            for (auto& child : children(node)) queue.push_back({std::move(child), application ? std::string() : window.empty() ? name : window});
        }
        return found;
    }

    // Every showing object of the running apps that says it has the focus, as "role 'name' in
    // window", in breadth-first order. Cheaper than `showing` and `inState`: only a showing
    // object's state and children are asked for, and only a focused one's role and name.
    std::vector<std::string> focusedShowing() const {
        std::vector<std::string> found;
        eachShowing([&](const Node& node, std::uint64_t states, const std::string& window) {
            if ((states >> kFocused) & 1U)
                found.push_back(described(node, property(node, "org.a11y.atspi.Accessible", "Name"), window));
        });
        return found;
    }
    // Every showing object of the running apps whose spoken name holds `text`, as "role 'name' in
    // window", with " focused" after one that says it has the focus; as cheap as `focusedShowing`
    // but for each showing object's name.
    std::vector<std::string> showingNamed(const std::string& text) const {
        std::vector<std::string> found;
        eachShowing([&](const Node& node, std::uint64_t states, const std::string& window) {
            const auto name = property(node, "org.a11y.atspi.Accessible", "Name");
            if (name.find(text) != std::string::npos)
                found.push_back(described(node, name, window) +
                                ((states >> kFocused) & 1U ? " focused" : ""));
        });
        return found;
    }

    // An object's AT-SPI states as one number: bit n is state n.
    std::uint64_t stateBits(const Node& node) const {
        const auto state = data(call(node, "org.a11y.atspi.Accessible", "GetState"));
        if (state.empty() || !state[0].is_array() || state[0].size() != 2) return 0;
        return state[0][0].get<std::uint64_t>() | (state[0][1].get<std::uint64_t>() << 32);
    }

    // A value control's value and range as a screen reader reads them (its Value interface).
    struct Range {
        double current = 0, minimum = 0, maximum = 0, step = 0;
    };
    Range range(const Node& node) const {
        const auto number = [&](const std::string& name) {
            const auto out = curlOutput("busctl --address='" + address_ + "' --json=short get-property " + node.bus +
                                        " " + node.path + " org.a11y.atspi.Value " + name + " 2>/dev/null");
            const auto value = nlohmann::json::parse(out, nullptr, false);
            return value.is_object() && value.contains("data") && value["data"].is_number() ? value["data"].get<double>() : -1.0;
        };
        return {number("CurrentValue"), number("MinimumValue"), number("MaximumValue"), number("MinimumIncrement")};
    }

    // What an object says beyond its name (a hint, a field's prompt).
    std::string description(const Node& node) const { return property(node, "org.a11y.atspi.Accessible", "Description"); }

    // Where an object lies on the screen, as "x,y wxh", for a failure's message.
    std::string extents(const Node& node) const {
        const auto box = data(call(node, "org.a11y.atspi.Component", "GetExtents", "u 0"));
        if (box.empty() || !box[0].is_array() || box[0].size() != 4) return "?";
        return std::to_string(box[0][0].get<int>()) + "," + std::to_string(box[0][1].get<int>()) + " " +
               std::to_string(box[0][2].get<int>()) + "x" + std::to_string(box[0][3].get<int>());
    }
    // Where an object lies, as x, y, width and height in the coordinates of that kind (0: the
    // screen's pixels, 1: its window's); none when it doesn't say.
    std::optional<std::array<int, 4>> box(const Node& node, int kind = 0) const {
        const auto found = data(call(node, "org.a11y.atspi.Component", "GetExtents", "u " + std::to_string(kind)));
        if (found.empty() || !found[0].is_array() || found[0].size() != 4) return std::nullopt;
        return std::array<int, 4>{found[0][0].get<int>(), found[0][1].get<int>(), found[0][2].get<int>(),
                                  found[0][3].get<int>()};
    }
    // The object at a point of the screen (its pixels) among those within `node`, and its spoken
    // name; none when nothing lies there.
    std::optional<std::pair<Node, std::string>> at(const Node& node, int x, int y) const {
        const auto found = data(call(node, "org.a11y.atspi.Component", "GetAccessibleAtPoint",
                                     "iiu " + std::to_string(x) + " " + std::to_string(y) + " 0"));
        if (found.empty() || !found[0].is_array() || found[0].size() != 2) return std::nullopt;
        const Node hit{found[0][0].get<std::string>(), found[0][1].get<std::string>()};
        if (hit.path == "/org/a11y/atspi/null") return std::nullopt;
        return std::pair{hit, property(hit, "org.a11y.atspi.Accessible", "Name")};
    }
    // What the last walk found, for a failure's message.
    std::string walked() const {
        std::string out = std::to_string(apps_) + " apps, " + std::to_string(visited_) + " objects; of the role asked for:";
        for (const auto& name : seenItems_) out += "\n  " + name;
        return out;
    }
    bool doAction(const Row& row, const std::string& name) const {
        const auto at = std::ranges::find(row.actions, name);
        if (at == row.actions.end()) return false;
        const auto done = call(row.node, "org.a11y.atspi.Action", "DoAction",
                               "i " + std::to_string(at - row.actions.begin()));
        return data(done) == nlohmann::json::array({true});
    }

private:
    static constexpr int kListItem = 32;    // ATSPI_ROLE_LIST_ITEM
    static constexpr int kPushButton = 43;  // ATSPI_ROLE_PUSH_BUTTON
    // The roles whose text is read: label, text, paragraph, heading, link, section, document web,
    // static text.
    static inline const std::set<int> kTextRoles{29, 61, 73, 83, 85, 88, 95, 116};

public:
    static constexpr int kAlert = 2;          // ATSPI_ROLE_ALERT
    static constexpr int kNotification = 101; // ATSPI_ROLE_NOTIFICATION

private:
    // Hands each showing object of the running apps' windows, breadth first, to `visit` with its
    // states and its window's name; what isn't showing is not looked into.
    template <class Visit>
    void eachShowing(Visit&& visit) const {
        struct Queued {
            Node node;
            std::string window;
            bool top = false;  // a window of its app
        };
        std::deque<Queued> queue;
        for (auto& app : children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"}))
            for (auto& window : children(app)) queue.push_back({std::move(window), {}, true});
        std::set<std::string> seen;
        while (!queue.empty() && seen.size() < 6000) {
            auto [node, window, top] = queue.front();
            queue.pop_front();
            if (!seen.insert(node.bus + node.path).second) continue;
            const std::uint64_t states = stateBits(node);
            if (!((states >> kShowing) & 1U)) continue;
            if (top) window = property(node, "org.a11y.atspi.Accessible", "Name");
            visit(node, states, window);
            for (auto& child : children(node)) queue.push_back({std::move(child), window, false});
        }
    }
    // An object as a failure shows it: "role 'name' in window".
    std::string described(const Node& node, const std::string& name, const std::string& window) const {
        const auto role = data(call(node, "org.a11y.atspi.Accessible", "GetRoleName"));
        return (!role.empty() && role[0].is_string() ? role[0].get<std::string>() : "?") + " '" + name +
               "' in " + window;
    }
    // The values of a busctl answer; none when the call failed.
    static nlohmann::json data(const nlohmann::json& answer) {
        if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_array()) return nlohmann::json::array();
        return answer["data"];
    }
    nlohmann::json call(const Node& node, const std::string& interface, const std::string& method,
                        const std::string& arguments = {}) const {
        const auto out = curlOutput("busctl --address='" + address_ + "' --json=short call " + node.bus + " " +
                                    node.path + " " + interface + " " + method + " " + arguments + " 2>/dev/null");
        return nlohmann::json::parse(out, nullptr, false);
    }
    std::string property(const Node& node, const std::string& interface, const std::string& name) const {
        const auto out = curlOutput("busctl --address='" + address_ + "' --json=short get-property " + node.bus +
                                    " " + node.path + " " + interface + " " + name + " 2>/dev/null");
        const auto value = nlohmann::json::parse(out, nullptr, false);
        return value.is_object() && value.contains("data") && value["data"].is_string() ? value["data"].get<std::string>()
                                                                                        : std::string();
    }
    std::vector<Node> children(const Node& node) const {
        std::vector<Node> out;
        const auto listed = data(call(node, "org.a11y.atspi.Accessible", "GetChildren"));
        if (listed.empty()) return out;
        for (const auto& child : listed[0])
            if (child.is_array() && child.size() == 2) out.push_back({child[0].get<std::string>(), child[1].get<std::string>()});
        return out;
    }
    std::vector<std::string> actions(const Node& node) const {
        std::vector<std::string> out;
        const auto listed = data(call(node, "org.a11y.atspi.Action", "GetActions"));
        if (listed.empty()) return out;
        for (const auto& action : listed[0])
            if (action.is_array() && !action.empty()) out.push_back(action[0].get<std::string>());
        return out;
    }

    std::string address_;
    mutable std::vector<std::string> seenItems_;
    mutable std::size_t apps_ = 0, visited_ = 0;
};

}  // namespace corvane::testing
