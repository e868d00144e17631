#pragma once
// Bytes that are written once and then only read, shared by every copy of the value that holds
// them: copying a record with a large file in it copies a pointer, never the file. Reads see a
// `const std::string`; assigning gives the value new bytes of its own.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace corvane {

class SharedBytes {
public:
    SharedBytes() = default;
    SharedBytes(std::string bytes) : bytes_(std::make_shared<const std::string>(std::move(bytes))) {}
    SharedBytes(const char* bytes) : SharedBytes(std::string(bytes)) {}

    const std::string& str() const {
        static const std::string empty;
        return bytes_ ? *bytes_ : empty;
    }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    std::size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }
    const char* data() const { return str().data(); }
    std::string substr(std::size_t position, std::size_t count = std::string::npos) const {
        return str().substr(position, count);
    }

    // Both hold the very same bytes (not merely equal ones).
    bool sharesWith(const SharedBytes& other) const { return bytes_ && bytes_ == other.bytes_; }

    friend bool operator==(const SharedBytes& a, const SharedBytes& b) {
        return a.bytes_ == b.bytes_ || a.str() == b.str();
    }
    friend bool operator==(const SharedBytes& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SharedBytes& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const SharedBytes& a, const char* b) { return a.str() == b; }

private:
    std::shared_ptr<const std::string> bytes_;
};

}  // namespace corvane
