#pragma once
// How the settings say mail reads, as the reader renders it: the dark-mail mode and the font of
// simple and plain-text mail, read from the stored settings each time a page is built.
#include "Reader/DarkMailMode.h"
#include "Reader/ReaderDocument.h"

namespace corvane {

class DefaultsDomain;

namespace ReaderPreferences {

// "adapt" unless "alwaysLight" or "alwaysDark" is stored; adapt without settings.
DarkMailMode darkMailMode(const DefaultsDomain* defaults);
// Serif only when exactly "serif" is stored.
ReaderDocument::BodyFont bodyFont(const DefaultsDomain* defaults);

}  // namespace ReaderPreferences

}  // namespace corvane
