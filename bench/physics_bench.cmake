tb_add_bench(NAME bench_physics SOURCES physics/box2d_step_bench.cpp LIBS tb_match tb_physics tb_core tb_bench_alloc box2d::box2d)
