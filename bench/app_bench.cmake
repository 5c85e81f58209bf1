# A whole headless practice match beside raw Box2D stepping the same bodies.
tb_add_bench(NAME bench_app SOURCES app/practice_match_bench.cpp
  LIBS tb_app tb_match tb_fighters tb_physics tb_input tb_audio tb_render tb_storage tb_core tb_bench_alloc box2d::box2d)
# One frame of a headless match of four fighters: its time and its heap allocations; the
# HUD's layout in a frame with and without a change.
tb_add_bench(NAME bench_game_frame SOURCES app/game_frame_bench.cpp
  LIBS tb_app tb_match tb_fighters tb_audio tb_render tb_storage tb_core tb_bench_alloc)
# Whole game-scene matches: the autopilot and three bots, matches per second and allocations.
tb_add_bench(NAME bench_game_match SOURCES app/game_match_bench.cpp
  LIBS tb_app tb_match tb_fighters tb_audio tb_render tb_storage tb_core tb_bench_alloc)
