/*
 * Looks up, checks and changes the key sequences bound to actions, all held in one ordered map.
 * The conflict rules sit in conflictIn: conflict() runs it on the keymap as it stands, conflicts()
 * on a table rebuilt binding by binding, and set() on a copy without the action's own entry. Of
 * the ways to fill a keymap, only set() refuses a clash; the constructor, the factories and the
 * JSON reader accept one, and conflicts() lists them afterwards.
 */
#include "Surfaces/Keymap.h"

#include <algorithm>

#include "Support/HashCombine.h"

namespace corvane {

namespace {

// X is a proper prefix of Y: fewer keys, and Y begins with X. Keys are whole characters, and
// a valid sequence's keys are single scalars, so comparing the texts' bytes is comparing keys.
bool isProperPrefix(const KeySequence& x, const KeySequence& y) {
    return x.keys().size() < y.keys().size() && y.raw().starts_with(x.raw());
}

// The first hit in table order wins, whatever its kind: with "g" on an earlier action and "gi" on
// a later one, testing "gi" for a third reports the prefix clash with "g", not the duplicate.
std::optional<KeymapConflict> conflictIn(const Keymap::Bindings& bindings, const KeySequence& s,
                                         ShortcutAction a) {
    for (const auto& [b, list] : bindings) {
        if (b == a) continue;
        for (const KeySequence& e : list) {
            if (e == s) return KeymapConflict::duplicate(s, b);
            if (isProperPrefix(e, s) || isProperPrefix(s, e)) return KeymapConflict::prefix(s, e, b);
        }
    }
    if (const auto own = bindings.find(a); own != bindings.end()) {
        for (const KeySequence& e : own->second) {
            // Binding a sequence again to the action that already holds it is no conflict.
            if (e == s) continue;
            if (isProperPrefix(e, s) || isProperPrefix(s, e)) return KeymapConflict::prefix(s, e, a);
        }
    }
    return std::nullopt;
}

}  // namespace

Keymap Keymap::nonEmptyBindings(const Bindings& bindings) {
    Bindings kept;
    for (const auto& [action, list] : bindings)
        if (!list.empty()) kept.emplace(action, list);
    return Keymap(std::move(kept));
}

Keymap Keymap::validating(const std::map<ShortcutAction, std::vector<std::string>>& table) {
    Bindings kept;
    for (const auto& [action, texts] : table) {
        std::vector<KeySequence> list;
        for (const std::string& text : texts)
            if (auto sequence = KeySequence::validatedKeyText(text)) list.push_back(std::move(*sequence));
        if (!list.empty()) kept.emplace(action, std::move(list));
    }
    return Keymap(std::move(kept));
}

std::vector<KeySequence> Keymap::sequences(ShortcutAction action) const {
    const auto found = bindings_.find(action);
    return found == bindings_.end() ? std::vector<KeySequence>{} : found->second;
}

std::optional<KeySequence> Keymap::primary(ShortcutAction action) const {
    const auto found = bindings_.find(action);
    // The constructor stores empty lists as they come, so an entry may exist with nothing in it,
    // and front() on an empty vector is undefined.
    if (found == bindings_.end() || found->second.empty()) return std::nullopt;
    return found->second.front();
}

std::optional<std::string> Keymap::displayKey(ShortcutAction action) const {
    if (auto first = primary(action)) return first->displayText();
    return std::nullopt;
}

std::optional<ShortcutAction> Keymap::action(const KeySequence& sequence) const {
    // The table is ordered by declaration order, so the first hit is the earliest action.
    for (const auto& [action, list] : bindings_)
        if (std::find(list.begin(), list.end(), sequence) != list.end()) return action;
    return std::nullopt;
}

bool Keymap::hasChord(std::string_view startingWith) const {
    for (const auto& [action, list] : bindings_) {
        for (const KeySequence& s : list) {
            const auto keys = s.keys();
            // The argument is compared with one whole key, case included: "g" finds "gi", while
            // "G" does not.
            if (keys.size() >= 2 && keys.front() == startingWith) return true;
        }
    }
    return false;
}

std::optional<KeymapConflict> Keymap::conflict(const KeySequence& sequence, ShortcutAction action) const {
    return conflictIn(bindings_, sequence, action);
}

std::vector<KeymapConflict> Keymap::conflicts() const {
    Bindings accepted;
    std::vector<KeymapConflict> found;
    for (const auto& [action, list] : bindings_) {
        for (const KeySequence& s : list) {
            // A refused binding is not added to `accepted`, so later ones are not measured against
            // it. With "g", "gi" and "gi" on three actions in turn, both chords are reported as
            // clashing with "g", and not as duplicates of each other.
            if (auto clash = conflictIn(accepted, s, action)) {
                found.push_back(std::move(*clash));
                continue;
            }
            accepted[action].push_back(s);
        }
    }
    return found;
}

std::optional<KeymapConflict> Keymap::set(const std::optional<KeySequence>& sequence, ShortcutAction action) {
    if (!sequence) {
        bindings_.erase(action);
        return std::nullopt;
    }
    // The old entry has to go before the check: an action moving from "h" to "hb" would otherwise
    // clash with its own old key. Using a copy leaves bindings_ untouched when the check fails.
    Bindings others = bindings_;
    others.erase(action);
    if (auto clash = conflictIn(others, *sequence, action)) return clash;
    bindings_[action] = {*sequence};
    return std::nullopt;
}

void JsonCodec<Keymap>::write(const JsonWriter& out, const Keymap& keymap) {
    out.object().set("bindings", keymap.bindings());
}

JsonResult<Keymap> JsonCodec<Keymap>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    Keymap::Bindings bindings;
    object.required("bindings", bindings);
    return object.result(Keymap(std::move(bindings)));
}

}  // namespace corvane

std::size_t std::hash<corvane::Keymap>::operator()(const corvane::Keymap& keymap) const noexcept {
    // The map is walked in action order, so equal keymaps mix the same values in the same order.
    // An empty list still counts, as it does for operator==.
    std::size_t seed = keymap.bindings().size();
    for (const auto& [action, list] : keymap.bindings()) {
        corvane::hashCombine(seed, static_cast<std::size_t>(action));
        for (const auto& s : list) corvane::hashCombine(seed, std::hash<corvane::KeySequence>{}(s));
    }
    return seed;
}
