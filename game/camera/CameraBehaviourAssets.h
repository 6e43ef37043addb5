// CameraBehaviourAssets: the camera-behaviour asset records, read from
// assets/CameraBehaviours/<name>.json. Each document names its class in "type"
// (one of the eight behaviours) and carries that class's fields by name.
//
// An asset is read once and then shared for the life of the process (as an editor
// asset is): every smooth camera that lists it, and every settings panel that edits
// it, holds the same object. A missing document, an unknown "type", or fields that
// are missing or of the wrong type give one log line naming the asset, and the
// defaults of the class stay (a SimpleFollow when the class is unknown). Reset()
// (through ResetGameStatics) drops them between tests.
#pragma once

#include <memory>
#include <string>

#include "camera/BaseCameraState.h"

struct CameraBehaviourAssets {
    /// Resource folder of the behaviour assets.
    static constexpr const char* kFolder = "CameraBehaviours/";
    /// The shared asset `name` (read on first use); never null.
    static std::shared_ptr<BaseCameraState> Load(const std::string& name);
    /// A new, unshared behaviour of the named class with its defaults; null for an unknown name.
    static std::unique_ptr<BaseCameraState> Make(const std::string& type);
    /// Forgets every asset read so far.
    static void Reset();
};
