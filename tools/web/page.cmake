# The browser page: the game linked to teeter.html/.js/.wasm/.data, with its assets, scenes,
# templates, settings and font preloaded at the paths the game opens them by, and around it what
# makes it an installable app that plays offline (tools/web/page_site.py).
set(TEETER_WEB_ASSETS ${CMAKE_SOURCE_DIR}/build/release/assets CACHE PATH
  "The generated assets (art, sounds, tables) of a native build, preloaded into the page")
if(NOT EXISTS ${TEETER_WEB_ASSETS}/Tables)
  message(FATAL_ERROR "No generated assets in ${TEETER_WEB_ASSETS}: build the native assets first")
endif()
# Debian's Python, where Debian's fonttools is.
set(TEETER_WEB_PYTHON /usr/bin/python3)
find_program(TEETER_PNGQUANT pngquant REQUIRED)
find_program(TEETER_WEB_RSVG_CONVERT rsvg-convert REQUIRED)
set(web ${CMAKE_CURRENT_LIST_DIR})

# The game's first font draws every text (Chinese and Latin alike), so the fallbacks stay out of
# the download; English text has a rounded face of its own. The page carries both cut down to
# the characters the game shows, and fetches the whole first face only for a text that needs it
# (fonts/wqy-microhei.ttf beside the page).
set(TEETER_WEB_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(TEETER_WEB_LATIN_FONT /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
file(GLOB_RECURSE shown_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/Scenes/*.json ${CMAKE_SOURCE_DIR}/resources/Prefabs/*.json
  ${CMAKE_SOURCE_DIR}/resources/config/*.json ${CMAKE_SOURCE_DIR}/resources/Texts/*.json
  ${CMAKE_SOURCE_DIR}/resources/Tables/*.tsv ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
set(shown_text ${CMAKE_BINARY_DIR}/page-fonts/shown.txt)
set(shown_font ${CMAKE_BINARY_DIR}/page-fonts/wqy-microhei-shown.ttf)
set(shown_latin_font ${CMAKE_BINARY_DIR}/page-fonts/Comfortaa-Bold-shown.ttf)
set(whole_font ${CMAKE_BINARY_DIR}/fonts/wqy-microhei.ttf)
add_custom_command(OUTPUT ${shown_text}
  COMMAND ${TEETER_WEB_PYTHON} ${web}/shown_text.py ${shown_text}
  DEPENDS ${web}/shown_text.py ${shown_sources}
  COMMENT "Gathering the characters the game shows"
  VERBATIM)
add_custom_command(OUTPUT ${shown_font} ${whole_font} ${shown_latin_font}
  COMMAND ${TEETER_WEB_PYTHON} ${web}/fonts.py ${shown_text} ${TEETER_WEB_FONT} ${shown_font} ${whole_font}
  COMMAND ${TEETER_WEB_PYTHON} ${web}/fonts.py ${shown_text} ${TEETER_WEB_LATIN_FONT} ${shown_latin_font}
  DEPENDS ${web}/fonts.py ${shown_text} ${TEETER_WEB_FONT} ${TEETER_WEB_LATIN_FONT}
  COMMENT "Cutting the fonts down to the characters the game shows"
  VERBATIM)

# What the page carries, made lighter in folders of its own: the assets with their pictures
# quantized, and the scenes, templates and settings with the spaces of their layout left out.
# The pictures in English and the English font go to a pack of their own (teeter-en.data), which
# the page fetches only while the game plays in English.
file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS ${TEETER_WEB_ASSETS}/*
  ${CMAKE_SOURCE_DIR}/resources/Scenes/* ${CMAKE_SOURCE_DIR}/resources/Prefabs/*
  ${CMAKE_SOURCE_DIR}/resources/config/* ${CMAKE_SOURCE_DIR}/resources/Texts/*)
set(page_data ${CMAKE_BINARY_DIR}/page-data)
add_custom_command(OUTPUT ${page_data}.stamp
  COMMAND ${TEETER_WEB_PYTHON} ${web}/page_data.py --root ${page_data} --packs ${CMAKE_BINARY_DIR}
    --also en /fonts/Comfortaa-Bold-shown.ttf ${shown_latin_font}
    ${TEETER_WEB_ASSETS} ${page_data}/assets
    ${CMAKE_SOURCE_DIR}/resources/Scenes ${page_data}/resources/Scenes
    ${CMAKE_SOURCE_DIR}/resources/Prefabs ${page_data}/resources/Prefabs
    ${CMAKE_SOURCE_DIR}/resources/config ${page_data}/resources/config
    ${CMAKE_SOURCE_DIR}/resources/Texts ${page_data}/resources/Texts
  COMMAND ${CMAKE_COMMAND} -E touch ${page_data}.stamp
  DEPENDS ${web}/page_data.py ${page_sources} ${shown_latin_font}
  COMMENT "Quantizing the pictures and packing the scenes for the page"
  VERBATIM)

add_custom_target(page_files DEPENDS ${page_data}.stamp ${shown_font} ${whole_font} ${shown_latin_font})

# Options that take a value are passed as SHELL: pairs: CMake drops repeated options otherwise.
set(preloads
  "SHELL:--preload-file ${page_data}/assets@/assets"
  "SHELL:--preload-file ${page_data}/resources@/resources"
  "SHELL:--preload-file ${shown_font}@/fonts/wqy-microhei-shown.ttf")

# The game's screens and the command line are built for size: that costs no frame time
# (measured in a match with the page's CPU slowed four times, README). The engine keeps -O3:
# built for size, even its parts a frame seems not to need, it took up to half as long again
# per frame.
target_compile_options(teeter_game PRIVATE -Oz)
target_compile_options(teeter_app PRIVATE -Oz)
# So are the readers of the files a start loads (scenes, templates, settings).
set(load_sources scene_file scene_fields json_text settings component_registry analytics load_check
  preferences_sqlite preferences_memory profile_fault profile_files profile_lock profile_sync_web ad_network
  haptics haptics_web log keys clock audio resources window_fit)
list(TRANSFORM load_sources PREPEND ${CMAKE_SOURCE_DIR}/src/platform/)
list(TRANSFORM load_sources APPEND .cpp)
set_source_files_properties(${load_sources} DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -Oz)

set_target_properties(teeter PROPERTIES SUFFIX ".html")
add_dependencies(teeter page_files)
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
set_property(TARGET teeter APPEND PROPERTY LINK_DEPENDS
  ${web}/shell.html ${web}/pre.js ${web}/library_functions.json ${page_data}.stamp ${shown_font})

# Around the linked page: the icons, the manifest, the service worker that keeps the build for
# offline play, and a gzip and brotli copy of every file for servers that send them as they are.
add_custom_command(TARGET teeter POST_BUILD
  COMMAND ${TEETER_WEB_PYTHON} ${web}/page_site.py --dir ${CMAKE_BINARY_DIR}
    --icon ${CMAKE_SOURCE_DIR}/resources/icons/teeter.svg --worker ${web}/sw.js
  COMMENT "Writing the icons, the manifest, the service worker and the compressed copies"
  VERBATIM)
set_property(TARGET teeter APPEND PROPERTY LINK_DEPENDS ${web}/page_site.py ${web}/sw.js
  ${CMAKE_SOURCE_DIR}/resources/icons/teeter.svg)
