#pragma once
// One complete SMTP reply: its code and its lines in arrival order, each without code,
// separator and line end.
#include <string>
#include <vector>

namespace corvane {

struct SMTPReply {
    int code = 0;
    std::vector<std::string> lines;

    // The lines joined with single spaces.
    std::string text() const;

    friend bool operator==(const SMTPReply&, const SMTPReply&) = default;
};

}  // namespace corvane
