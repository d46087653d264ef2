# The web page: lobemap.html, lobemap.js and lobemap.wasm, built with emscripten from the same
# floors as the native programs. Included by the top-level CMakeLists.txt when LOBEMAP_WEB is on.

set(web_dir ${CMAKE_SOURCE_DIR}/frontend/web)

# The screen font, decompressed at build time and carried in the page's file system.
set(web_font ${CMAKE_BINARY_DIR}/screen.psf)
add_custom_command(OUTPUT ${web_font}
                   COMMAND sh -c "gzip -dcf '${LOBEMAP_FONT_PATH}' > '${web_font}'"
                   DEPENDS ${LOBEMAP_FONT_PATH}
                   COMMENT "Decompressing the screen font"
                   VERBATIM)
add_custom_target(lobemap_web_font DEPENDS ${web_font})

# engine/ for the pages: the classic page takes its rules for the names F4 loads (an added file
# F4 could never load is refused) and lobemap-convert's conversion of a pattern into an
# antenna file (an added .msi or .pln gets one), the designer most of it (below).
set(web_engine_root ${CMAKE_BINARY_DIR}/include/engine)
file(MAKE_DIRECTORY ${web_engine_root})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/engine ${web_engine_root}/engine SYMBOLIC)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${web_dir}/*.cpp)
add_executable(lobemap ${WEB_SOURCES})
foreach(name f4_name output_file pattern_convert tool_error)
  target_sources(lobemap PRIVATE ${CMAKE_SOURCE_DIR}/engine/${name}.cpp)
endforeach()
add_dependencies(lobemap lobemap_web_font)
target_include_directories(lobemap PRIVATE ${frontend_root} ${web_engine_root})
target_link_libraries(lobemap PRIVATE lobemap_app)
set_target_properties(lobemap PROPERTIES SUFFIX ".html"
                      LINK_DEPENDS "${web_dir}/shell.html;${web_dir}/page.js;${web_dir}/file_store.js;${web_dir}/offline_page.js;${web_font}")
target_link_options(lobemap PRIVATE
  # next_key(wait) gives the browser its turn while the program waits for a key, however
  # deeply the program's loops are nested.
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  "SHELL:--embed-file ${web_font}@${LOBEMAP_WEB_FONT_PATH}"
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--pre-js ${web_dir}/file_store.js"
  "SHELL:--pre-js ${web_dir}/offline_page.js"
  "SHELL:--pre-js ${web_dir}/page.js")

# The decimal conversions as the web page has them, printed under node and held against the
# native build's <charconv> by the test decimal_chars_check.
add_executable(decimal_chars_print ${CMAKE_SOURCE_DIR}/tests/web/decimal_chars_print.cpp)
target_link_libraries(decimal_chars_print PRIVATE lobemap_model)
set_target_properties(decimal_chars_print PROPERTIES SUFFIX ".js")
# One file, so that node need not fetch the .wasm.
target_link_options(decimal_chars_print PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)

# The site designer: designer.html, .js and .wasm, lobemap-array's engine with the readers of
# its site and pattern files, compiled from the same sources as the tools. toml++ is
# header-only; emscripten sees Debian's copy through a link, not the whole of /usr/include.
set(web_third ${CMAKE_BINARY_DIR}/include/third)
file(MAKE_DIRECTORY ${web_third})
file(CREATE_LINK /usr/include/toml++ ${web_third}/toml++ SYMBOLIC)
# Its own build of the floors it takes (model/, files/, most of engine/), with WebAssembly's
# exceptions.
file(GLOB designer_engine_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/model/*.cpp
     ${CMAKE_SOURCE_DIR}/files/*.cpp)
# The vector units' sums and functions are x86 and SLEEF: the page sums direction by direction.
list(FILTER designer_engine_sources EXCLUDE REGEX
     "/model/(phasor_lanes|vector_math)_[a-z0-9]+\\.cpp$")
foreach(name array_pattern_file array_report array_run array_site_file output_file
             pattern_convert pattern_summary plot_svg site_plot site_ranges svg_text tool_error)
  list(APPEND designer_engine_sources ${CMAKE_SOURCE_DIR}/engine/${name}.cpp)
endforeach()
add_library(lobemap_designer_engine STATIC ${designer_engine_sources})
# The plots sign their title block with the version.
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/plot_svg.cpp PROPERTIES
  COMPILE_DEFINITIONS LOBEMAP_VERSION="${PROJECT_VERSION}")
target_include_directories(lobemap_designer_engine PUBLIC
  ${CMAKE_BINARY_DIR}/include/model ${CMAKE_BINARY_DIR}/include/files ${web_engine_root})
target_include_directories(lobemap_designer_engine SYSTEM PUBLIC ${web_third})

set(designer_dir ${web_dir}/designer)
add_executable(designer ${designer_dir}/designer_main.cpp ${designer_dir}/site_document.cpp)
target_link_libraries(designer PRIVATE lobemap_designer_engine)
set_target_properties(lobemap_designer_engine designer PROPERTIES LOBEMAP_WASM_EXCEPTIONS ON)
# The sample antennas (scripts/designer-samples.sh writes them with lobemap-convert) and site.
file(GLOB designer_samples CONFIGURE_DEPENDS ${designer_dir}/samples/*)
set_target_properties(designer PROPERTIES SUFFIX ".html"
                      LINK_DEPENDS "${designer_dir}/designer.html;${designer_dir}/designer.js;${web_dir}/file_store.js;${web_dir}/offline_page.js;${designer_samples}")
target_link_options(designer PRIVATE
  -lembind
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web,node
  -sEXPORTED_RUNTIME_METHODS=FS
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0
  "SHELL:--embed-file ${designer_dir}/samples@/samples"
  "SHELL:--shell-file ${designer_dir}/designer.html"
  "SHELL:--pre-js ${web_dir}/file_store.js"
  "SHELL:--pre-js ${web_dir}/offline_page.js"
  "SHELL:--pre-js ${designer_dir}/designer.js")

# The pages offline: offline.js, their service worker, caches the files of both pages (the
# samples and the font are inside the .wasm files) under a name made of the version and a hash
# of the files, written after both pages are linked.
set(web_offline_files lobemap.html lobemap.js lobemap.wasm designer.html designer.js designer.wasm)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/offline.js
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DVERSION=${PROJECT_VERSION}
          "-DFILES=${web_offline_files}" -DWORKER=${web_dir}/offline_worker.js
          -DOUTPUT=${CMAKE_BINARY_DIR}/offline.js -P ${web_dir}/offline_cache.cmake
  DEPENDS lobemap designer ${web_dir}/offline_worker.js ${web_dir}/offline_cache.cmake
  COMMENT "Writing the pages' service worker (offline.js)"
  VERBATIM)
add_custom_target(lobemap_web_offline ALL DEPENDS ${CMAKE_BINARY_DIR}/offline.js)
