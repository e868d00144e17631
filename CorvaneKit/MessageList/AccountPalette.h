#pragma once
// The 24 account colours in their fixed order, and the mapping from an account's colour slot to
// its ink. Every contrast colour keeps a WCAG contrast ratio of at least 4.5 against its
// appearance's background.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "MessageList/AccountInk.h"
#include "MessageList/InkAppearance.h"
#include "Support/Uuid.h"

namespace corvane {
struct MailAccount;
}

namespace corvane::AccountPalette {

inline constexpr std::size_t count = 24;
inline constexpr std::uint32_t lightBackground = 0xFFFFFF;
inline constexpr std::uint32_t darkBackground = 0x1E1E1E;

inline constexpr std::array<AccountInk, count> inks = {{
    {"Ink Blue", 0x3361AD, 0x6991D3, 0x3361AD, 0x6991D3},
    {"Terracotta", 0xBF613D, 0xD79981, 0xAB5738, 0xD79981},
    {"Sage", 0x5C875C, 0x8DB28D, 0x527852, 0x8DB28D},
    {"Plum", 0x805C9E, 0xAD95C1, 0x805C9E, 0xAD95C1},
    {"Ochre", 0xB7862D, 0xD9B166, 0x8F6823, 0xD9B166},
    {"Teal", 0x338C8F, 0x5AC1C4, 0x2E787B, 0x5AC1C4},
    {"Rose", 0xC25C7A, 0xDB9FB1, 0xBD486B, 0xDB9FB1},
    {"Slate", 0x6B7585, 0x9CA4B0, 0x67717F, 0x9CA4B0},
    {"Moss", 0x6E7F3A, 0xA0B65F, 0x687736, 0xA0B65F},
    {"Indigo", 0x4B4F9C, 0x8184C2, 0x4B4F9C, 0x8184C2},
    {"Burgundy", 0x8C3B4A, 0xBE6575, 0x8C3B4A, 0xC26D7B},
    {"Sand", 0xA8875A, 0xC8B396, 0x8B6945, 0xC8B396},
    {"Petrol", 0x2E6A7A, 0x49A3BA, 0x2E6A7A, 0x49A3BA},
    {"Lavender", 0x8A7AB8, 0xBFB6D8, 0x7565AA, 0xBFB6D8},
    {"Graphite", 0x4E5359, 0x79818A, 0x4E5359, 0x7F878E},
    {"Clover", 0x439D43, 0x77C577, 0x347D34, 0x77C577},
    {"Walnut", 0x6D4D36, 0xAA7854, 0x6D4D36, 0xAC7B57},
    {"Orchid", 0x9D439D, 0xC577C5, 0x9D439D, 0xC577C5},
    {"Mulberry", 0x883A6E, 0xBC629E, 0x883A6E, 0xC06AA2},
    {"Dusk", 0x46537C, 0x707FAE, 0x46537C, 0x7685B2},
    {"Pine", 0x3B6859, 0x5CA38B, 0x3B6859, 0x5CA38B},
    {"Forest", 0x317231, 0x4DB24D, 0x317231, 0x4DB24D},
    {"Olive", 0x68653B, 0xA39E5C, 0x68653B, 0xA39E5C},
    {"Aubergine", 0x4D2B64, 0x8854B5, 0x4D2B64, 0x9E74C5},
}};

// A saved colour (any value) as a slot: modulo 24 as the non-negative remainder (-1 is slot 23).
std::size_t slot(std::int64_t colorIndex);
// The ink of a slot taken modulo 24 as above.
const AccountInk& ink(std::int64_t slot);
// The slot of an account without a saved one: its first position among the accounts, modulo 24;
// 0 when it is not among them.
std::size_t index(const Uuid& account, const std::vector<Uuid>& accounts);
// An account's slot, the one every view of its colour shows: the first account with that id
// among `accounts` gives its saved colour's slot, or without one its position modulo 24; 0 when
// no account has that id.
std::size_t slot(const Uuid& account, std::span<const MailAccount> accounts);
// The background the appearance draws on.
constexpr std::uint32_t background(InkAppearance appearance) {
    return appearance.isDark() ? darkBackground : lightBackground;
}

}  // namespace corvane::AccountPalette
