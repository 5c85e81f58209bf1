tb_add_bench(NAME bench_anim SOURCES anim/anim_bench.cpp LIBS tb_anim tb_render tb_bench_alloc)
