/*
 * Keeps the registered scene builders and switches the active scene when a load is due. LoadScene
 * and LoadSceneAsync only record a request; ProcessPending later carries it out, running preload
 * steps first for an asynchronous one, and Activate does the switch. At most one request is
 * pending, and the latest valid one wins.
 */
#include "platform/core/scene_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tb {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  // Takes id 1 and stays for good; the unnamed scene below is active until the first load. Each
  // SceneInfo has its own allocation, so active_ and persistent_ stay valid as the vector grows.
  scenes_.push_back(std::make_unique<SceneInfo>(SceneInfo{nextId_++, "DontDestroyOnLoad", true}));
  persistent_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<SceneInfo>(SceneInfo{nextId_++, "", false}));
  active_ = scenes_.back().get();
}

void SceneManager::Register(std::string name, Builder build, std::vector<PreloadStep> preload) {
  for (auto& e : entries_) {
    if (e.name == name) {
      // Replaced in place, so the scene keeps its position in Names().
      e.build = std::move(build);
      e.preload = std::move(preload);
      return;
    }
  }
  entries_.push_back({std::move(name), std::move(build), std::move(preload)});
}

bool SceneManager::Has(std::string_view name) const { return FindEntry(name) != nullptr; }

std::vector<std::string> SceneManager::Names() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.name);
  return out;
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const SceneInfo* SceneManager::FindScene(int id) const {
  for (const auto& s : scenes_)
    if (s->id == id) return s.get();
  return nullptr;
}

void SceneManager::LoadScene(std::string_view name) {
  if (!FindEntry(name)) {
    Log::Error("Scene '" + std::string(name) + "' is not registered");
    return;
  }
  // Drops an asynchronous load still waiting; its operation never becomes done. An unknown name
  // returns earlier and leaves the pending request alone.
  pendingAsync_.reset();
  pendingName_ = std::string(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = std::string(name);
  if (!FindEntry(name)) {
    Log::Error("Scene '" + std::string(name) + "' is not registered");
    return op;  // never completes, like a load that cannot start
  }
  pendingName_.clear();
  pendingAsync_ = op;
  return op;
}

bool SceneManager::ProcessPending() {
  if (pendingAsync_) {
    auto op = pendingAsync_;
    const Entry* entry = FindEntry(op->scene_);
    if (!entry) {
      pendingAsync_.reset();
      return false;
    }
    // One step per call, and the call that runs the last step still returns false, so three steps
    // mean activation on the fourth call at the earliest.
    if (op->stepsDone_ < entry->preload.size()) {
      auto step = entry->preload[op->stepsDone_];
      // An empty step is skipped but still counts towards progress.
      if (step) step();
      ++op->stepsDone_;
      // With four steps, the first brings progress to 0.225.
      op->progress_ = 0.9f * static_cast<float>(op->stepsDone_) / static_cast<float>(entry->preload.size());
      return false;
    }
    op->progress_ = 0.9f;
    // The request stays pending, so the flag is looked at again on the next call.
    if (!op->allowSceneActivation) return false;
    // Cleared before Activate, so a load requested by the builder is kept for a later call; op
    // keeps the operation alive.
    pendingAsync_.reset();
    Activate(*entry);
    op->progress_ = 1.0f;
    op->done_ = true;
    return true;
  }
  if (!pendingName_.empty()) {
    std::string name = std::move(pendingName_);
    pendingName_.clear();
    if (const Entry* entry = FindEntry(name)) {
      Activate(*entry);
      return true;
    }
  }
  return false;
}

void SceneManager::Activate(const Entry& entry) {
  int oldId = active_->id;
  // Unloading comes first, while FindScene still knows the old id.
  engine_.UnloadScene(oldId);
  // active_ points to freed memory from here until it is set again below, and references got from
  // activeScene() end here too.
  std::erase_if(scenes_, [oldId](const auto& s) { return s->id == oldId; });
  scenes_.push_back(std::make_unique<SceneInfo>(SceneInfo{nextId_++, entry.name, false}));
  // Set before the builder runs, so activeScene() already gives the new scene to it.
  active_ = scenes_.back().get();
  Builder build = entry.build;  // the builder may register scenes
  engine_.Construct([&] { build(engine_); });
}

}  // namespace tb
