#include "Reading/core/ReaderPreferences.h"

#include "Kit/core/PreferenceAccessors.h"
#include "Platform/DefaultsDomain.h"

namespace corvane::ReaderPreferences {

DarkMailMode darkMailMode(const DefaultsDomain* defaults) {
    const auto raw = defaults ? defaults->text("readerDarkMailMode") : std::nullopt;
    if (!raw) return DarkMailMode::adapt;
    return DarkMailMode::fromRawValue(*raw).value_or(DarkMailMode(DarkMailMode::adapt));
}

ReaderDocument::BodyFont bodyFont(const DefaultsDomain* defaults) {
    return defaults && PreferenceAccessors::readerBodyFontPreference(*defaults)
               ? ReaderDocument::BodyFont::serif
               : ReaderDocument::BodyFont::system;
}

}  // namespace corvane::ReaderPreferences
