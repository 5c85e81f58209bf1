# The fight benchmark runs on the tests' fight fixture.
if(TARGET tb_fight_fixture)
  tb_add_bench(NAME bench_fighters SOURCES fighters/fight_bench.cpp LIBS tb_fight_fixture tb_bench_alloc)
endif()
