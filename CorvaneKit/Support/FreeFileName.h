#pragma once
// Names for files kept beside another one (backups, files set aside): the first name of a family
// at which nothing exists yet, and taking it without ever replacing what another writer put
// there in the meantime. A family is numbered from 1: the plain name, then its "-2", "-3"
// forms, spelled by the caller.
#include <expected>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <system_error>

namespace corvane::FreeFileName {

// Name number k (1, 2, 3...) of a family.
using Candidate = std::function<std::filesystem::path(int k)>;
// Makes something at the name, failing with EEXIST (never replacing) when something is there.
using Claim = std::function<std::error_code(const std::filesystem::path&)>;

// The first name of the family at which nothing exists (a folder or a dangling link counts), nor
// at any companion name: the name followed by one of `companions` (a database's "-wal", say).
std::filesystem::path first(const Candidate& candidate, std::initializer_list<std::string_view> companions = {});

// `claim` at the first free name; when it fails with EEXIST because the name was taken between
// the choice and the claim, again at the next free name, a few times. The name claimed, or the
// last error.
std::expected<std::filesystem::path, std::error_code> take(const Candidate& candidate, const Claim& claim,
                                                            std::initializer_list<std::string_view> companions = {});

// Renames `from` to `to` unless something is at `to` (EEXIST then). On a file system without
// the no-replace rename it falls back to a plain rename.
std::error_code renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves `from` to the first free name of the family (see take).
std::expected<std::filesystem::path, std::error_code> moveAside(const std::filesystem::path& from,
                                                                 const Candidate& candidate,
                                                                 std::initializer_list<std::string_view> companions = {});

}  // namespace corvane::FreeFileName
