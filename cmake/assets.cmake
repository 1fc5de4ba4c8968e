# What the build makes for the game to load lies in assets/ beside the programs, with a link to content/.
set(assets_dir ${PROJECT_BINARY_DIR}/assets)
file(MAKE_DIRECTORY ${assets_dir})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${assets_dir}/content SYMBOLIC)

find_file(FONT_FILE LXGWWenKai-Regular.ttf REQUIRED
    PATHS /usr/share/fonts /usr/local/share/fonts PATH_SUFFIXES truetype/lxgw-wenkai)
file(CREATE_LINK ${FONT_FILE} ${assets_dir}/font.ttf SYMBOLIC)

add_custom_command(
    OUTPUT ${assets_dir}/icons.json
    COMMAND ${PROJECT_SOURCE_DIR}/tools/fetch-icons ${assets_dir}/icons.json
    COMMENT "Fetching the icon set"
    VERBATIM)

add_custom_target(assets DEPENDS ${assets_dir}/icons.json)
