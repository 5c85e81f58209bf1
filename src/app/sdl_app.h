#pragma once
// The game's main loop around the engine: a real window (input, sound, accelerated
// drawing), an offscreen run that writes a picture (--screenshot: software drawing, no
// display or sound device needed), or a headless run (--headless: no SDL video or audio).

#include <functional>
#include <string_view>

#include "app/command_line.h"

namespace tb {

class Engine;
struct WindowDef;

// Registers the game's scenes on the engine before the first one loads. False when the
// command line asks for something the game does not have (the registrar has said what):
// the run stops with status 2.
using SceneRegistrar = std::function<bool(Engine&)>;

// The size and mode the window opens with: the saved ones (settings.json in the data folder
// the run will use), unless --size or --fullscreen say otherwise for the run.
WindowDef StartWindow(const CommandLine& cl);

// Runs the game as the command line asks and returns the process exit status: 0, 1 when
// something the run needs is missing (the assets folder, a window, a picture it could not
// write), 2 for a request the game cannot meet. The tool scenes of the platform ("ui-demo")
// are registered here; `firstScene` opens when no --scene is given.
// `driveFrame`, when given, runs each frame in place of Engine::Frame (a replay's frames).
using FrameDriver = std::function<void(Engine&, float realDelta)>;
int RunApp(const CommandLine& cl, const SceneRegistrar& registerScenes, std::string_view firstScene,
           const FrameDriver& driveFrame = {});

}  // namespace tb
