find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(box2d REQUIRED)
pkg_check_modules(system REQUIRED IMPORTED_TARGET
    sdl2 SDL2_ttf SDL2_image SDL2_mixer glesv2 sqlite3 libcurl libcrypto libsodium yaml-cpp)
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)

add_library(platform_libraries INTERFACE)
target_link_libraries(platform_libraries INTERFACE PkgConfig::system box2d::box2d spdlog::spdlog Threads::Threads)
