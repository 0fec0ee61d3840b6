// The small files the game keeps in the profile folder beside the preferences' database
// (analytics log, device id, settings). None of them is ever read or written through a symbolic
// link: a link where one of them should be is left as it is, logged once, and the game keeps
// what that file would hold in memory for the run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// Whether a symbolic link (dangling or not) stands at `path`; the link itself is looked at,
// never what it points to.
bool isSymbolicLink(const std::filesystem::path& path);

// Logs once for the run, for each path, that the symbolic link at `link` is not followed and
// what the game does instead: "<who>: <link> is a symbolic link, which the game does not
// follow; <instead>". Returns whether it logged now.
bool warnOfLink(std::string_view who, const std::filesystem::path& link, std::string_view instead);

// The whole of `file`, opened without following a symbolic link at its name. Nothing, with
// `ec` set, when it cannot be read: no such file, a link (too_many_symbolic_link_levels), a
// folder, a read error.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::error_code& ec);

// Makes `bytes` the whole of `file`, so that a crash or power loss leaves either the old or the
// new contents: written into `temporary` (beside `file`, made anew for the owner only, so that
// nothing leftover at that name, not even a link, is written through), synced, and renamed over
// `file`. A symbolic link at `file` is never replaced (too_many_symbolic_link_levels). Returns
// whether `file` holds the bytes; on failure the temporary file is gone again.
bool replaceFileContents(const std::filesystem::path& file, const std::filesystem::path& temporary,
                         std::string_view bytes, std::error_code& ec);

// Asks the file system to keep the folder's entries (files made, renamed or removed in it)
// across a power loss; best effort.
void syncFolder(const std::filesystem::path& folder);

}  // namespace platform
