// Resources: read-only JSON data of the game (levels, coin materials, layout
// records) loaded by resource path.
//
// A resource path is a folder-relative name without extension:
// "Levels/Level-1" reads <root>/Levels/Level-1.json. The root is, first of:
// the current Runtime's options().assetsDir (--assets), SetDefaultRoot(), the
// "assets" folder next to the executable, the source tree's assets folder.
//
// Loaded documents are cached by file path for the life of the process and
// never change, so the returned pointer stays valid and may be kept.
// A missing or malformed resource gives one log line naming it and nullptr;
// paths that try to leave the root ("..", absolute paths, symbolic links
// inside the root that lead out of it) are refused the same way, because parts
// of the path come from the remote configuration. Files larger than a few
// megabytes, or nested deeper than any game data, are refused when read.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct Resources {
    /// The parsed document of `path` (cached), or nullptr + a log line.
    static const nlohmann::json* Load(const std::string& path);
    /// True when `path` names an existing resource file (no log line).
    static bool Exists(const std::string& path);
    /// Number of .json resources directly inside `folder` (0 when it is missing);
    /// cached like the documents until ClearCache().
    static int Count(const std::string& folder);
    /// A resource file's text as a document, or a discarded value with the
    /// reason in `why` (malformed, or nested or sized beyond any game data).
    static nlohmann::json Parse(std::string_view text, std::string& why);
    /// The file a resource path names (<root>/<path>.json), for the authoring
    /// tools that write resources; "" when the path would leave the root.
    static std::string FileFor(const std::string& path);
    /// The resources root in force (no trailing slash).
    static std::string Root();
    /// Root used when no Runtime names one (the app sets it; empty clears it).
    static void SetDefaultRoot(const std::string& dir);
    /// Reloads every resource on its next Load and recounts on the next Count
    /// (tests and tools that write resource files);
    /// documents handed out earlier stay valid.
    static void ClearCache();
};

}  // namespace engine
