# The browser page: the game linked to teeter.html/.js/.wasm/.data, with its assets, scenes,
# templates, settings and fonts preloaded at the paths the game opens them by.
set(TEETER_WEB_ASSETS ${CMAKE_SOURCE_DIR}/build/release/assets CACHE PATH
  "The generated assets (art, sounds, tables) of a native build, preloaded into the page")
if(NOT EXISTS ${TEETER_WEB_ASSETS}/Tables)
  message(FATAL_ERROR "No generated assets in ${TEETER_WEB_ASSETS}: build the native assets first")
endif()

# The game's first font draws every text (Chinese and Latin alike), so the fallbacks stay out of
# the download; English text has a rounded face of its own.
set(TEETER_WEB_FONTS /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
# Options that take a value are passed as SHELL: pairs: CMake drops repeated options otherwise.
# The window icons are the desktop's: a page shows no window icon, so they stay out of the data.
set(preloads
  "SHELL:--preload-file ${TEETER_WEB_ASSETS}@/assets"
  "SHELL:--exclude-file ${TEETER_WEB_ASSETS}/icons"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources/Scenes@/resources/Scenes"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources/Prefabs@/resources/Prefabs"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources/config@/resources/config"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources/Texts@/resources/Texts")
foreach(font ${TEETER_WEB_FONTS})
  if(EXISTS ${font})
    list(APPEND preloads "SHELL:--preload-file ${font}@${font}")
  endif()
endforeach()

set(web ${CMAKE_CURRENT_LIST_DIR})
set_target_properties(teeter PROPERTIES SUFFIX ".html")
target_link_options(teeter PRIVATE
  ${preloads}
  "SHELL:--shell-file ${web}/shell.html"
  "SHELL:--pre-js ${web}/pre.js"
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0
  "SHELL:-sEXPORTED_RUNTIME_METHODS='[\"FS\",\"IDBFS\",\"ccall\",\"UTF8ToString\"]'"
  # SDL built outside emscripten's ports needs two functions of emscripten's own library; their
  # names start with "$", so they are read from a file rather than through the shell.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_functions.json)
# The preloaded files are packed at link time, so a changed one links the page again.
file(GLOB_RECURSE preloaded CONFIGURE_DEPENDS ${TEETER_WEB_ASSETS}/*
  ${CMAKE_SOURCE_DIR}/resources/Scenes/* ${CMAKE_SOURCE_DIR}/resources/Prefabs/*
  ${CMAKE_SOURCE_DIR}/resources/config/* ${CMAKE_SOURCE_DIR}/resources/Texts/*)
set_property(TARGET teeter APPEND PROPERTY LINK_DEPENDS
  ${web}/shell.html ${web}/pre.js ${web}/library_functions.json ${preloaded} ${TEETER_WEB_FONTS})
