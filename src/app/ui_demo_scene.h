#pragma once
// "ui-demo": a sandbox with every widget and a few tweens, to look at and poke.

namespace tb {

class Engine;

void BuildUiDemoScene(Engine& engine);

}  // namespace tb
