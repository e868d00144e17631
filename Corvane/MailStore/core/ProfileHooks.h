#pragma once
// Fills the store's navigation hooks from the profile book: the profiles the menus, search and
// compose window list, switching between them, and the profiles' quiet time that holds back
// new-mail notices. The app calls it once at start, before any window exists.
namespace corvane::ProfileHooks {

void install();

}  // namespace corvane::ProfileHooks
