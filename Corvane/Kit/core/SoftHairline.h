#pragma once
// The hairline that frames a soft-glass shape: a line just inside its edge and one just outside;
// a missing colour is a line not drawn.
#include <optional>

#include "Kit/core/SoftRGBA.h"
#include "Kit/core/SoftSurfaceKind.h"

namespace corvane {

struct SoftHairline {
    double width = 0.5;
    std::optional<SoftRGBA> inner;
    std::optional<SoftRGBA> outer;

    // The kit's hairline for a surface kind; increased contrast decides before the kind does.
    static SoftHairline standard(SoftSurfaceKind kind, bool dark, bool increasedContrast);

    friend bool operator==(const SoftHairline&, const SoftHairline&) = default;
};

}  // namespace corvane
