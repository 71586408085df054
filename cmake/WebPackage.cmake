# The WebAssembly build, after the targets: the page, its script and one preloaded package with
# the assets, the fonts cut to the glyphs the game's text uses and the country table.
set(web_out "${CMAKE_BINARY_DIR}/www")
set(web_fonts "${CMAKE_BINARY_DIR}/webfonts")
set(web_font_files
  truetype/noto/NotoSans-Regular.ttf truetype/noto/NotoSans-Bold.ttf
  truetype/noto/NotoSansArabic-Regular.ttf truetype/noto/NotoSansArabic-Bold.ttf
  opentype/noto/NotoSansCJK-Regular.ttc opentype/noto/NotoSansCJK-Bold.ttc)
file(GLOB_RECURSE web_text_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*.json")
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set(web_font_outputs "")
foreach(f ${web_font_files})
  list(APPEND web_font_outputs "${web_fonts}/${f}")
endforeach()
add_custom_command(
  OUTPUT ${web_font_outputs}
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py"
          "${CMAKE_SOURCE_DIR}/assets" /usr/share/fonts "${web_fonts}" ${web_font_files}
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py" ${web_text_sources}
  COMMENT "Cutting the fonts to the game's glyphs"
  VERBATIM)
add_custom_target(orvantis_webfonts DEPENDS ${web_font_outputs})
add_dependencies(orvantis orvantis_webfonts)

set(web_dir "${CMAKE_SOURCE_DIR}/src/platform/web")
set(country_table /usr/share/iso-codes/json/iso_3166-1.json)
set_target_properties(orvantis PROPERTIES
  OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${web_out}"
  LINK_DEPENDS "${web_dir}/pre.js;${web_dir}/shell.html;${web_font_outputs};${web_assets}")
target_link_options(orvantis PRIVATE
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s FORCE_FILESYSTEM=1"
  # The page is small and hand-written; Debian's emcc cannot start its HTML minifier anyway.
  "SHELL:-s MINIFY_HTML=0"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_orvantis_drive','_malloc','_free']"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['ccall','cwrap']"
  -lidbfs.js
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${web_fonts}@/usr/share/fonts"
  "SHELL:--preload-file ${country_table}@${country_table}")
