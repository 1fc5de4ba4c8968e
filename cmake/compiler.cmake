set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Game arithmetic is strict float32: a fused multiply-add would change stat sheets and damage.
add_compile_options(-ffp-contract=off)
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
# g++ 12 raises these falsely from inside std::string and std::optional.
add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)

option(VELLMOOR_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(VELLMOOR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let every checkout on the machine share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    add_compile_options(-fpch-preprocess)
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Reading these is half the cost of compiling a typical file.
set(common_headers
    <algorithm> <array> <cmath> <coroutine> <functional> <map> <memory> <optional> <ranges> <set> <span> <string>
    <unordered_map> <variant> <vector> <fmt/core.h> <glm/geometric.hpp> <glm/vec2.hpp> <glm/vec3.hpp>)
