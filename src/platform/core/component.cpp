/*
 * Forwards a component's calls to its owning game object and that object's engine, which run the
 * lifecycle callbacks and routines.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tb {

// owner_ stays null in a component never attached, which has nobody to tell.
Component::~Component() {
  if (owner_) owner_->StructureChanged();
}

void LogCallbackException(const Component& c, const char* what, const char* message) {
  Log::Exception(std::string(what) + " of '" + c.name() + "': " + message);
}

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::name() const { return owner_->name(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While the owner is pending only the flag is stored: EndConstruction activates the components
  // later, and Activate reads enabled_ then. A component being destroyed gets no callback from
  // here.
  if (!owner_ || owner_->pending_ || destroying_) return;
  if (enabled && owner_->activeInHierarchy())
    owner_->engine().Activate(*this);
  else if (!enabled)
    owner_->engine().Deactivate(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { engine().routines().Stop(handle); }

void Component::StopAllRoutines() { engine().routines().StopAll(*this); }

}  // namespace tb
