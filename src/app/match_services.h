#pragma once
// The run-long services every scene with fighters needs (event bus, catalogues, object pool,
// sound), made when no earlier scene made them; they survive later scene loads.

namespace tb {

class Engine;

void EnsureMatchServices(Engine& engine);

}  // namespace tb
