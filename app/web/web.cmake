# The browser build (em++ through emcmake; scripts/web.sh drives it). The same
# engine, game and window front end as the desktop build, with app/web as the
# entry point: SDL2 and Dear ImGui built from Debian's sources for the web, the
# page's HTTP through the browser's fetch, the save in IndexedDB.
#
# COINSTACK_WEB_DEPS: the folder scripts/web.sh prepared (sdl2/ installed,
# include/ with GLM, nlohmann-json and stb, imgui/ sources).
set(WEB_DEPS "${COINSTACK_WEB_DEPS}")
if(NOT WEB_DEPS OR NOT EXISTS "${WEB_DEPS}/sdl2/lib/libSDL2.a")
  message(FATAL_ERROR "COINSTACK_WEB_DEPS must name the folder scripts/web.sh prepares")
endif()
set(S ${CMAKE_CURRENT_SOURCE_DIR})
set(WEB_FLAGS -fexceptions)
set(WEB_INCLUDES ${S} ${S}/game ${WEB_DEPS}/sdl2/include/SDL2 ${WEB_DEPS}/imgui ${WEB_DEPS}/include)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${S}/engine/*.cpp)
# The page's HTTP is the browser's fetch (app/web/fetch_http.cpp), not libcurl.
list(REMOVE_ITEM ENGINE_SOURCES ${S}/engine/services/http.cpp)
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${S}/game/*.cpp)
file(GLOB APP_SOURCES CONFIGURE_DEPENDS ${S}/app/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${S}/app/main.cpp)
file(GLOB APP_WINDOW_SOURCES CONFIGURE_DEPENDS ${S}/app/window/*.cpp)
file(GLOB APP_WEB_SOURCES CONFIGURE_DEPENDS ${S}/app/web/*.cpp)

set(I ${WEB_DEPS}/imgui)
add_library(imgui_web STATIC ${I}/imgui.cpp ${I}/imgui_draw.cpp ${I}/imgui_tables.cpp ${I}/imgui_widgets.cpp
            ${I}/backends/imgui_impl_sdl.cpp ${I}/backends/imgui_impl_opengl3.cpp)
target_include_directories(imgui_web PRIVATE ${WEB_DEPS}/sdl2/include/SDL2 ${I})
target_compile_definitions(imgui_web PUBLIC IMGUI_IMPL_OPENGL_ES3)

add_library(coinstack_web_core STATIC ${ENGINE_SOURCES} ${GAME_SOURCES} ${APP_SOURCES} ${APP_WINDOW_SOURCES})
target_include_directories(coinstack_web_core PUBLIC ${WEB_INCLUDES})
target_compile_options(coinstack_web_core PUBLIC ${WEB_FLAGS})
target_compile_definitions(coinstack_web_core PUBLIC
  COINSTACK_VERSION="${PROJECT_VERSION}" COINSTACK_SOURCE_ASSETS="/assets")

add_executable(index ${APP_WEB_SOURCES})
set(WEB_OUT "${COINSTACK_WEB_OUT}")
if(NOT WEB_OUT)
  set(WEB_OUT ${CMAKE_CURRENT_BINARY_DIR})
endif()
set_target_properties(index PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT})
target_link_libraries(index PRIVATE coinstack_web_core imgui_web ${WEB_DEPS}/sdl2/lib/libSDL2.a)
set(FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
target_link_options(index PRIVATE
  -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_coinstack_web_start,_coinstack_web_run,_coinstack_web_pause
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap
  # the page's JS functions SDL's audio calls (emscripten's own SDL port would add them)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${S}/app/web/sdl_js_functions.json
  # the canvas's pixel ratio, capped by the quality tier
  "SHELL:--js-library ${S}/app/web/pixel_ratio.js"
  "SHELL:--preload-file ${S}/assets@/assets"
  "SHELL:--preload-file ${FONT}@${FONT}")
set_property(TARGET index APPEND PROPERTY LINK_DEPENDS ${S}/app/web/pixel_ratio.js)

# The app icons: the game's coins drawn by app/web/coin_icon.py (only when
# the script or the coin colours change).
file(GLOB COIN_MATERIALS CONFIGURE_DEPENDS ${S}/assets/CoinMaterials/*.json)
add_custom_command(OUTPUT ${WEB_OUT}/icon-192.png ${WEB_OUT}/icon-512.png
  COMMAND python3 ${S}/app/web/coin_icon.py ${S}/assets ${WEB_OUT}
  DEPENDS ${S}/app/web/coin_icon.py ${COIN_MATERIALS}
  COMMENT "Drawing the page's icons")
add_custom_target(web_icons ALL DEPENDS ${WEB_OUT}/icon-192.png ${WEB_OUT}/icon-512.png)
add_dependencies(index web_icons)

# The page is app/web/shell.html as it is: it loads index.js only when the
# browser offers WebGL2, and says so plainly when it does not. Beside it the
# manifest, and the service worker stamped with this build's version over
# every file it keeps for offline play.
set(OFFLINE_FILES index.html index.js index.wasm index.data manifest.webmanifest icon-192.png icon-512.png)
add_custom_command(TARGET index POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${S}/app/web/shell.html ${WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${S}/app/web/manifest.webmanifest ${WEB_OUT}/manifest.webmanifest
  COMMAND python3 ${S}/app/web/stamp_worker.py ${S}/app/web/sw.js ${WEB_OUT} ${OFFLINE_FILES})
