// The canvas's pixel ratio for SDL's window on the page: the device's own,
// capped by the game's quality tier (Module.coinstackPixelCap, which
// web_main.cpp sets; 3 until the tier is known).
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, Module['coinstackPixelCap'] || 3);
  },
});
