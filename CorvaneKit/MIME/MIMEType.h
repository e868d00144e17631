#pragma once
// Validation and normalisation of a bare MIME type text ("type/subtype", no parameters).
#include <string>
#include <string_view>

namespace corvane::MIMEType {

// Exactly one "/", both sides non-empty, every character a letter, digit or one of
// ! # $ & ^ _ . + - (the restricted-name characters of RFC 6838).
bool isValid(std::string_view text);

// The lower-cased text when it is valid, "application/octet-stream" otherwise.
std::string sanitized(std::string_view text);

}  // namespace corvane::MIMEType
