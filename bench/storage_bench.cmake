tb_add_bench(NAME bench_storage SOURCES storage/prefs_bench.cpp LIBS tb_storage tb_core)
