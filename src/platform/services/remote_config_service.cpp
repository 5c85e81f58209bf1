/*
 * Turns fetch states and typed in-app defaults into text.
 */
#include "platform/services/remote_config_service.h"

#include <nlohmann/json.hpp>

namespace tb {

std::string_view FetchStatusName(FetchStatus status) {
  switch (status) {
    case FetchStatus::Success: return "Success";
    case FetchStatus::Failure: return "Failure";
    case FetchStatus::Pending: return "Pending";
  }
  return "Pending";
}

std::string RemoteDefaultText(const RemoteDefault& value) {
  struct Visit {
    std::string operator()(int64_t v) const { return std::to_string(v); }
    // The JSON writer keeps the digits short and the type visible: 1.5 gives "1.5" and 2.0 gives
    // "2.0", where std::to_string would give "1.500000".
    std::string operator()(double v) const { return nlohmann::json(v).dump(); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visit{}, value);
}

}  // namespace tb
