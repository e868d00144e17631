#pragma once
// The soft-glass catalogue's fixed texts and its three values of demo state: the segment picked,
// the note typed into the dock and whether the transition's panel shows.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Kit/core/SoftMotionRole.h"

namespace corvane {

struct SoftGlassCatalog {
    static constexpr std::array<std::string_view, 6> captions{
        "Panel · softGlassPanel(radius: 28, elevation: .floating) + SoftInputDock(surface: .inset)",
        "Buttons · softCapsule / softIcon",
        "Segmented · SoftSegmented",
        "Bar · softGlassPanel(radius: 22) in SoftGlassGroup",
        "Card · softGlassCard() + softHover() + softAppear(delay:)",
        "Transition · .softAppear(reduceMotion:)"};
    static constexpr std::array<std::string_view, 3> segments{"Day", "Week", "Month"};
    static constexpr std::string_view contactName = "Tovin";
    static constexpr std::string_view contactStatus = "Active now";
    static constexpr std::string_view timeStamp = "Today 9:41";
    static constexpr std::string_view notePlaceholder = "Note to Tovin…";
    static constexpr std::string_view keycap = "↩";
    // The neutral grey of the avatar and media stand-ins.
    static constexpr std::uint32_t placeholderGray = 0x8E8E93;
    static constexpr int cardCount = 3;
    static constexpr double minimumWidth = 640;
    static constexpr double minimumHeight = 760;

    std::string segment{segments[0]};
    std::string note;
    bool showsCard = true;

    // The page's flat grey: white level 0.11 in dark, 0.965 in light.
    static constexpr double backgroundLevel(bool dark) { return dark ? 0.11 : 0.965; }
    // Cards count from 1 and appear one stagger step after another.
    static std::string cardTitle(int index) { return "Card " + std::to_string(index + 1); }
    static double cardDelay(int index);
    std::string_view transitionButtonTitle() const { return showsCard ? "Hide" : "Show"; }
    // Flips the panel; the curve is chosen by the value before the flip: a quick ease-out to hide,
    // the appear spring to show.
    SoftMotionCurve toggleCard();
};

}  // namespace corvane
