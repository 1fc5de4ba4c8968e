find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

# Fixtures that the tests, the scripted player and the benchmarks share.
find_sources(support_sources tests/support)
add_library(support STATIC ${support_sources})
target_include_directories(support PUBLIC tests)
target_link_libraries(support PUBLIC game GTest::gmock)
target_precompile_headers(support PRIVATE ${common_headers})
add_dependencies(support assets)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests/content ${assets_dir}/test-content SYMBOLIC)

find_sources(test_sources tests)
list(REMOVE_ITEM test_sources ${support_sources})
add_executable(vellmoor-tests ${test_sources})
target_link_libraries(vellmoor-tests PRIVATE support GTest::gmock_main PkgConfig::httplib platform_libraries)
target_compile_options(vellmoor-tests PRIVATE -O0)
set_source_files_properties(tests/content_links_test.cpp PROPERTIES
    COMPILE_DEFINITIONS SOURCE_FOLDER="${PROJECT_SOURCE_DIR}")
target_precompile_headers(vellmoor-tests PRIVATE ${common_headers} <gmock/gmock.h>)
gtest_discover_tests(vellmoor-tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)

find_sources(bench_sources tools/bench)
find_sources(watch_sources tools/bench/watch)
list(REMOVE_ITEM bench_sources ${watch_sources})
add_executable(vellmoor-bench ${bench_sources})
target_link_libraries(vellmoor-bench PRIVATE support benchmark::benchmark_main platform_libraries)
target_precompile_headers(vellmoor-bench PRIVATE ${common_headers})

# Watches any program on the X display: its first picture, its CPU standing still, its peak memory.
pkg_check_modules(watch_libraries REQUIRED IMPORTED_TARGET x11 xext)
add_executable(vellmoor-watch ${watch_sources})
target_link_libraries(vellmoor-watch PRIVATE PkgConfig::watch_libraries)
add_dependencies(vellmoor-bench vellmoor vellmoor-watch)

find_sources(drive_sources tools/drive)
add_executable(vellmoor-drive ${drive_sources})
target_link_libraries(vellmoor-drive PRIVATE support PkgConfig::httplib)
target_precompile_headers(vellmoor-drive REUSE_FROM support)
add_dependencies(vellmoor-tests vellmoor vellmoor-drive)

add_test(NAME check.format COMMAND ${PROJECT_SOURCE_DIR}/tools/format --check)
add_test(NAME check.floors COMMAND ${PROJECT_SOURCE_DIR}/tools/check-floors)

# Every tour runs in both languages and leaves its screenshots in shots/.
file(GLOB tours CONFIGURE_DEPENDS tests/tours/*.tour)
foreach(tour ${tours})
    cmake_path(GET tour STEM name)
    foreach(language en zh)
        add_test(NAME tour.${name}.${language}
            COMMAND vellmoor-drive ${tour} --language ${language} --shots ${PROJECT_BINARY_DIR}/shots/${name}.${language})
    endforeach()
endforeach()

# The tour of every screen also runs at the narrowest and the widest shape of screen, and the labels over the map at
# 4:3 and 21:9; the others run at 16:9.
foreach(size 1280x960 1680x720)
    foreach(language en zh)
        add_test(NAME tour.screens.${size}.${language}
            COMMAND vellmoor-drive ${PROJECT_SOURCE_DIR}/tests/tours/screens.tour --language ${language} --size ${size}
                --shots ${PROJECT_BINARY_DIR}/shots/screens.${size}.${language})
    endforeach()
endforeach()
foreach(size 1280x960 2520x1080)
    foreach(language en zh)
        add_test(NAME tour.map_labels.${size}.${language}
            COMMAND vellmoor-drive ${PROJECT_SOURCE_DIR}/tests/tours/map_labels.tour --language ${language} --size ${size}
                --shots ${PROJECT_BINARY_DIR}/shots/map_labels.${size}.${language})
    endforeach()
endforeach()

function(add_window_tour name)
    add_test(NAME window.${name}
        COMMAND xvfb-run --auto-servernum "--server-args=-screen 0 1280x720x24 -noreset" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
            $<TARGET_FILE:vellmoor-drive> ${PROJECT_SOURCE_DIR}/tests/tours/${name}.tour --window
            --shots ${PROJECT_BINARY_DIR}/shots/${name}.window)
    set_tests_properties(window.${name} PROPERTIES RESOURCE_LOCK display)
endfunction()
add_window_tour(engine)
add_window_tour(opening)

# A player who clears every map on the way, from an empty data folder to the last boss that the story has, with the
# daily rewards, the shops and the forge and no purchase, on three seeds of the game's rolls; and one who does nothing to
# be ready, whom the first area's last boss beats.
# Under the sanitizers, which play about three times slower, the seeds stop at the bosses of 2_9. The drive calls a run
# stuck after 15 minutes of wall-clock time; ctest waits a little longer, so that a slow machine hears the drive's own
# reason rather than a timeout.
set(playthrough_until)
if(VELLMOOR_SANITIZE)
    set(playthrough_until --until 2_9)
endif()
foreach(seed 7 11 23)
    add_test(NAME playthrough.${seed} COMMAND vellmoor-drive --playthrough ${playthrough_until} --no-render --seed ${seed})
    set_tests_properties(playthrough.${seed} PROPERTIES TIMEOUT 1000)
endforeach()
add_test(NAME playthrough.unprepared COMMAND vellmoor-drive --playthrough --unprepared --until 0_9 --no-render --seed 7)
set_tests_properties(playthrough.unprepared PROPERTIES TIMEOUT 300)

# A player who touches, drags and types at random, on an early save and on a late, full one.
foreach(save early late)
    add_test(NAME monkey.${save} COMMAND vellmoor-drive --monkey 300 --save ${save} --no-render --seed 3)
    set_tests_properties(monkey.${save} PROPERTIES TIMEOUT 600)
endforeach()

# A full disk, on a small one of the tour's own that a new mount namespace holds.
foreach(language en zh)
    add_test(NAME tour.full_disk.${language}
        COMMAND ${PROJECT_SOURCE_DIR}/tests/tours/disk/on-small-disk ${PROJECT_BINARY_DIR}/small-disk.${language}
            $<TARGET_FILE:vellmoor-drive> ${PROJECT_SOURCE_DIR}/tests/tours/disk/full_disk.tour
            --data-dir ${PROJECT_BINARY_DIR}/small-disk.${language}/data --language ${language}
            --shots ${PROJECT_BINARY_DIR}/shots/full_disk.${language})
    set_tests_properties(tour.full_disk.${language} PROPERTIES SKIP_RETURN_CODE 77)
endforeach()

# With no times from an earlier run, ctest starts tests in the order they were added, and the longest, added last,
# would run alone at the end of a first ./test. Those start first.
get_directory_property(added_tests TESTS)
foreach(test ${added_tests})
    if(test MATCHES "^(playthrough|Kill\\.|monkey\\.|tour\\.screens|tour\\.cloud|window\\.)")
        set_tests_properties(${test} PROPERTIES COST 1000)
    endif()
endforeach()
