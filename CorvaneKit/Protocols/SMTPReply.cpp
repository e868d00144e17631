/*
 * Flattens a reply into one string: "a" and "b" become "a b", and no lines give an empty string.
 */
#include "Protocols/SMTPReply.h"

namespace corvane {

std::string SMTPReply::text() const {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += ' ';
        out += lines[i];
    }
    return out;
}

}  // namespace corvane
