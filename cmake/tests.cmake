find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

# Fixtures that the tests, the scripted player and the benchmarks share.
find_sources(support_sources tests/support)
add_library(support STATIC ${support_sources})
target_include_directories(support PUBLIC tests)
target_link_libraries(support PUBLIC game GTest::gmock)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests/content ${assets_dir}/test-content SYMBOLIC)

find_sources(test_sources tests)
list(REMOVE_ITEM test_sources ${support_sources})
add_executable(vellmoor-tests ${test_sources})
target_link_libraries(vellmoor-tests PRIVATE support GTest::gmock_main PkgConfig::httplib platform_libraries)
target_compile_options(vellmoor-tests PRIVATE -O0)
gtest_discover_tests(vellmoor-tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)

find_sources(bench_sources tools/bench)
if(bench_sources)
add_executable(vellmoor-bench ${bench_sources})
target_link_libraries(vellmoor-bench PRIVATE support benchmark::benchmark_main platform_libraries)
endif()
