#pragma once
// Scenes: registered by name as builder functions. Loading a scene (at the start of the next
// frame) disables and destroys every object of the active scene except those marked to
// survive scene loads, then runs the builder and awakes what it made.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class Engine;

struct SceneInfo {
  int id = 0;
  std::string name;
  bool persistent = false;  // the scene of the objects that survive scene loads
};

// A background scene load. progress goes to 0.9 while the scene's preload steps run, one
// step a frame, and stays there until allowSceneActivation; activation sets it to 1 and
// isDone.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return scene_; }

 private:
  friend class SceneManager;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  size_t stepsDone_ = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;
  using PreloadStep = std::function<void()>;

  explicit SceneManager(Engine& engine);

  // Registers (or replaces) a scene. Preload steps run one per frame during an
  // asynchronous load (resources to read before activation).
  void Register(std::string name, Builder build, std::vector<PreloadStep> preload = {});
  bool Has(std::string_view name) const;
  // Every registered scene, in the order registered.
  std::vector<std::string> Names() const;

  // Loads at the start of the next frame. An unknown name logs an error and does nothing.
  void LoadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  const SceneInfo& activeScene() const { return *active_; }
  const SceneInfo& persistentScene() const { return *persistent_; }
  const SceneInfo* FindScene(int id) const;
  bool loadPending() const { return !pendingName_.empty() || pendingAsync_ != nullptr; }

 private:
  friend class Engine;
  struct Entry {
    std::string name;
    Builder build;
    std::vector<PreloadStep> preload;
  };
  const Entry* FindEntry(std::string_view name) const;
  // Called by the engine at the start of a frame; true when a scene was activated.
  bool ProcessPending();
  void Activate(const Entry& entry);

  Engine& engine_;
  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<SceneInfo>> scenes_;
  SceneInfo* active_ = nullptr;
  SceneInfo* persistent_ = nullptr;
  int nextId_ = 1;
  std::string pendingName_;
  std::shared_ptr<AsyncOperation> pendingAsync_;
};

}  // namespace tb
