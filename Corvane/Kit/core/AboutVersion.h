#pragma once
// The About view's version line from the information dictionary: "Version 1.2 (345)", the build
// left out when it is missing or repeats the short version, "1.0" standing in for a missing one.
#include <string>

#include "Kit/core/BundleInfo.h"

namespace corvane::AboutVersion {

std::string line(const BundleInfo::Dictionary& info);

}  // namespace corvane::AboutVersion
