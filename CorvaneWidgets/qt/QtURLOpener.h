#pragma once
// Opens links with the desktop's handler for their scheme, through Qt.
#include "Platform/URLOpener.h"

namespace corvane {

class QtURLOpener final : public URLOpener {
public:
    bool open(std::string_view url) override;
};

}  // namespace corvane
