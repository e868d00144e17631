/*
 * Gives the async helpers their own error category and turns a caught exception into an AsyncError
 * with a code and a text.
 */
#include "Support/Strand.h"

namespace corvane {

namespace {

class AsyncCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "corvane.async"; }
    std::string message(int value) const override {
        switch (static_cast<AsyncErrc>(value)) {
            case AsyncErrc::timedOut:
                return "The operation timed out.";
            case AsyncErrc::failed:
                return "The operation failed.";
        }
        return "Unknown error.";
    }
};

}  // namespace

// Categories compare by address, so every code must refer to this one object for equal codes to
// compare equal.
const std::error_category& asyncCategory() {
    static const AsyncCategory category;
    return category;
}

std::error_code make_error_code(AsyncErrc errc) { return {static_cast<int>(errc), asyncCategory()}; }

namespace detail {

AsyncError asyncErrorFrom(std::exception_ptr exception) {
    if (!exception) return {make_error_code(AsyncErrc::failed), "Unknown exception."};
    try {
        // An exception_ptr can only be examined by rethrowing it. std::system_error is caught
        // before its base std::exception, or its own code would be replaced by AsyncErrc::failed.
        std::rethrow_exception(exception);
    } catch (const std::system_error& error) {
        return {error.code(), error.what()};
    } catch (const std::exception& error) {
        return {make_error_code(AsyncErrc::failed), error.what()};
    } catch (...) {
        return {make_error_code(AsyncErrc::failed), "Unknown exception."};
    }
}

}  // namespace detail

}  // namespace corvane
