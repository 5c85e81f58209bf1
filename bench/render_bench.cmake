tb_add_bench(NAME bench_render
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_bench.cpp
  LIBS tb_render tb_ui tb_bench_alloc SDL2::SDL2)
