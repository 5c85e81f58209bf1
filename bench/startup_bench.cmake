# The raw SDL + text window that scripts/startup_bench.sh times beside the game.
add_executable(bench_startup_raw ${CMAKE_CURRENT_SOURCE_DIR}/startup/raw_window.cpp)
target_link_libraries(bench_startup_raw PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf)
target_compile_definitions(bench_startup_raw PRIVATE TILEBRAWL_ASSET_DIR="${TILEBRAWL_ASSET_DIR}")
# The raw Box2D match that a headless match is measured against (timed from outside).
add_executable(raw_match ${CMAKE_CURRENT_SOURCE_DIR}/anchors/raw_match.cpp)
target_link_libraries(raw_match PRIVATE box2d::box2d)
# The raw SDL software frame that a software match frame is measured against.
add_executable(raw_sdl_frame ${CMAKE_CURRENT_SOURCE_DIR}/anchors/raw_sdl_frame.cpp)
target_link_libraries(raw_sdl_frame PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf)
target_compile_definitions(raw_sdl_frame PRIVATE TILEBRAWL_ASSET_DIR="${TILEBRAWL_ASSET_DIR}")
