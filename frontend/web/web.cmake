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

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${web_dir}/*.cpp)
add_executable(lobemap ${WEB_SOURCES})
add_dependencies(lobemap lobemap_web_font)
target_include_directories(lobemap PRIVATE ${frontend_root})
target_link_libraries(lobemap PRIVATE lobemap_app)
set_target_properties(lobemap PROPERTIES SUFFIX ".html"
                      LINK_DEPENDS "${web_dir}/shell.html;${web_dir}/page.js;${web_font}")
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
  "SHELL:--embed-file ${web_font}@${LOBEMAP_WEB_FONT_PATH}"
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--pre-js ${web_dir}/page.js")

# The decimal conversions as the web page has them, printed under node and held against the
# native build's <charconv> by the test decimal_chars_check.
add_executable(decimal_chars_print ${CMAKE_SOURCE_DIR}/tests/web/decimal_chars_print.cpp)
target_link_libraries(decimal_chars_print PRIVATE lobemap_model)
set_target_properties(decimal_chars_print PROPERTIES SUFFIX ".js")
# One file, so that node need not fetch the .wasm.
target_link_options(decimal_chars_print PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)
