#pragma once
// Which attachment the preview selects first when the user opens one from a message row. The row
// shows stored names while the parsed message has the attachments' own file names, so the two
// lists are matched by name, and only failing that by position.
#include <string>
#include <vector>

namespace corvane {

// The index into `attachments` (the parsed message's listed file names, in order) of the row name
// at `index` of `names`: the first file name whose stored form equals it; else `index` clamped
// into the attachments (0 when there are none).
std::size_t attachmentIndex(const std::vector<std::string>& names, std::ptrdiff_t index,
                            const std::vector<std::string>& attachments);

}  // namespace corvane
