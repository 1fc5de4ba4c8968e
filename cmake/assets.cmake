# What the build makes for the game to load lies in assets/ beside the programs, with a link to content/.
set(assets_dir ${PROJECT_BINARY_DIR}/assets)
file(MAKE_DIRECTORY ${assets_dir})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${assets_dir}/content SYMBOLIC)

find_file(TYPEFACE LXGWWenKai-Bold.ttf REQUIRED
    PATHS /usr/share/fonts /usr/local/share/fonts PATH_SUFFIXES truetype/lxgw-wenkai)
file(CREATE_LINK ${TYPEFACE} ${assets_dir}/font.ttf SYMBOLIC)

add_custom_command(
    OUTPUT ${assets_dir}/icons.json
    COMMAND ${PROJECT_SOURCE_DIR}/tools/fetch-icons ${assets_dir}/icons.json
    COMMENT "Fetching the icon set"
    VERBATIM)
set(made_assets ${assets_dir}/icons.json)

set(render_sound ${PROJECT_SOURCE_DIR}/tools/render-sound)
set(effects ${PROJECT_SOURCE_DIR}/content/sounds/effects.sox)
add_custom_command(
    OUTPUT effects.stamp
    COMMAND ${render_sound} ${effects} ${assets_dir}/sounds
    COMMAND ${CMAKE_COMMAND} -E touch effects.stamp
    DEPENDS ${effects} ${render_sound}
    COMMENT "Rendering the sound effects"
    VERBATIM)
list(APPEND made_assets effects.stamp)

file(GLOB tunes CONFIGURE_DEPENDS content/sounds/background/*.abc)
foreach(tune ${tunes})
    cmake_path(GET tune STEM name)
    set(rendered ${assets_dir}/sounds/background/${name}.ogg)
    add_custom_command(
        OUTPUT ${rendered}
        COMMAND ${render_sound} ${tune} ${rendered}
        DEPENDS ${tune} ${render_sound}
        COMMENT "Rendering the tune ${name}"
        VERBATIM)
    list(APPEND made_assets ${rendered})
endforeach()

add_custom_target(assets DEPENDS ${made_assets})
