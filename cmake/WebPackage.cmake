# The WebAssembly build, after the targets. The linker packs the staged assets (only what the
# game reads, small: tools/web/stage_assets.py), the fonts cut to the glyphs the game's text uses
# and the country table into one preloaded package; tools/web/package.py then makes the served
# folder (versioned names, service worker, manifest, precompressed copies).
set(web_out "${CMAKE_BINARY_DIR}/www")
set(web_linked "${CMAKE_BINARY_DIR}/linked")
set(web_stage "${CMAKE_BINARY_DIR}/stage")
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
set(web_stage_stamp "${CMAKE_BINARY_DIR}/stage.stamp")
add_custom_command(
  OUTPUT "${web_stage_stamp}"
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/stage_assets.py" "${CMAKE_SOURCE_DIR}/assets" "${web_stage}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${web_stage_stamp}"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/stage_assets.py" ${web_assets}
  COMMENT "Staging the assets the web build packs"
  VERBATIM)
add_custom_target(orvantis_webassets DEPENDS ${web_font_outputs} "${web_stage_stamp}")
add_dependencies(orvantis orvantis_webassets)

set(web_dir "${CMAKE_SOURCE_DIR}/src/platform/web")
set(country_table /usr/share/iso-codes/json/iso_3166-1.json)
set_target_properties(orvantis PROPERTIES
  OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${web_linked}"
  LINK_DEPENDS "${web_dir}/pre.js;${web_dir}/shell.html;${web_font_outputs};${web_stage_stamp}")
target_link_options(orvantis PRIVATE
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s ENVIRONMENT=web"
  # The page is small and hand-written; Debian's emcc cannot start its HTML minifier anyway.
  "SHELL:-s MINIFY_HTML=0"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_orvantis_drive','_malloc','_free']"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['ccall','cwrap']"
  -lidbfs.js
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--preload-file ${web_stage}@/assets"
  "SHELL:--preload-file ${web_fonts}@/usr/share/fonts"
  "SHELL:--preload-file ${country_table}@${country_table}")
set(web_out_stamp "${CMAKE_BINARY_DIR}/www.stamp")
add_custom_command(
  OUTPUT "${web_out_stamp}"
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/package.py" "${web_linked}" "${web_dir}" "${web_out}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${web_out_stamp}"
  DEPENDS orvantis "${web_dir}/sw.js" "${web_dir}/manifest.webmanifest"
          "${CMAKE_SOURCE_DIR}/tools/web/package.py" "${CMAKE_SOURCE_DIR}/tools/web/app_icon.py"
  COMMENT "Packaging the web build into ${web_out}"
  VERBATIM)
add_custom_target(orvantis_www ALL DEPENDS "${web_out_stamp}")
