#pragma once
// Which form the send bar's two collapsible groups take: the schedule chips (symbol and text, or
// the symbol alone) and the Templates and Rewrite menus (symbol and title, or the symbol alone).
// The save status gives up its width before either group shortens; the tools give up their titles
// before the chips give up their text, which says when the message goes. Each group keeps its full
// form whenever it fits.
namespace corvane {

struct SendBarForms {
    // Widths in the bar's units. `room` is what is left for the two groups once the fixed
    // controls, the spacing and the least space between the halves are taken out.
    struct Widths {
        double room = 0;
        double chipsFull = 0;
        double chipsCompact = 0;
        double toolsFull = 0;
        double toolsCompact = 0;
    };

    bool chipsFull = true;
    bool toolsFull = true;

    static SendBarForms fitting(const Widths& widths);

    bool operator==(const SendBarForms&) const = default;
};

}  // namespace corvane
