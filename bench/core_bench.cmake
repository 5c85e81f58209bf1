tb_add_bench(NAME bench_core SOURCES core/frame_bench.cpp LIBS tb_core tb_bench_alloc)
