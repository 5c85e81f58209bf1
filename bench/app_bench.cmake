# A whole headless practice match beside raw Box2D stepping the same bodies; whole game-scene
# matches with the autopilot and three bots.
tb_add_bench(NAME bench_app SOURCES app/practice_match_bench.cpp app/game_match_bench.cpp
  LIBS tb_app tb_match tb_fighters tb_physics tb_input tb_audio tb_render tb_storage tb_core tb_bench_alloc box2d::box2d)
