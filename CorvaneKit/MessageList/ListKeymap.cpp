/*
 * Translates one typed character plus the Shift state into a list action, without keeping any
 * state. Letters of the non-extending actions work in either case, whereas the extending ones need
 * Shift or a capital.
 */
#include "MessageList/ListKeymap.h"

namespace corvane::ListKeymap {

std::optional<ListAction> action(std::string_view key, bool shifted) {
    if (key.size() != 1) return std::nullopt;  // every mapped key is one ASCII character
    switch (key[0]) {
        case '!':
            return ListAction::junk;
        case '1':
            return shifted ? std::optional<ListAction>(ListAction::junk) : std::nullopt;
        case 'v':
        case 'V':
            return ListAction::moveToFolder;
        case 'p':
        case 'P':
            return ListAction::pin;
        case 'm':
        case 'M':
            return ListAction::mute;
        // A capital is enough by itself, so `shifted` isn't consulted; the lower-case forms below
        // cover input that reports the plain letter with Shift held.
        case 'J':
            return ListAction::extendDown;
        case 'K':
            return ListAction::extendUp;
        case 'j':
            return shifted ? std::optional<ListAction>(ListAction::extendDown) : std::nullopt;
        case 'k':
            return shifted ? std::optional<ListAction>(ListAction::extendUp) : std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace corvane::ListKeymap
