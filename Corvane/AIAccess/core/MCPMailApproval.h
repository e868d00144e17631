#pragma once
// The question the mail tools put to the person before a change they may not make on their own
// (sending a draft, changing many conversations at once). The app shows it as an approval panel;
// tests answer it themselves.
#include <asio/awaitable.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

class MCPMailApproval {
public:
    struct Request {
        std::string symbol;
        std::string title;
        std::string message;
        std::vector<std::pair<std::string, std::string>> details;  // label, value
        std::optional<std::string> body;
        std::string confirmTitle;
        std::string cancelTitle;
        int timeoutSeconds = 600;
        std::vector<std::pair<std::string, std::vector<std::string>>> recipients;  // label, addresses
        std::optional<std::string> warning;

        friend bool operator==(const Request&, const Request&) = default;
    };

    virtual ~MCPMailApproval() = default;
    // True only when the person confirmed; declining, closing, a timeout or a locked app is false.
    virtual asio::awaitable<bool> requestApproval(Request request) = 0;
};

}  // namespace corvane
