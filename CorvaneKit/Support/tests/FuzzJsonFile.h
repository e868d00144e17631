#pragma once
// For the fuzz targets of the app's files: one record type read from the input as a file holds
// it, in both date forms, and whatever reads written back.
#include <string_view>

#include "Support/Json.h"

namespace corvane::testing {

template <class T>
void readJsonFileBothDateForms(std::string_view input) {
    for (const auto dates : {JsonDateCoding::iso8601, JsonDateCoding::secondsSince1970}) {
        const JsonOptions options{.dates = dates};
        if (const auto value = decodeJson<T>(input, options)) (void)encodeJson(*value, options);
    }
}

}  // namespace corvane::testing
