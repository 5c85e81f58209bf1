#pragma once
// CommonService: starts the attribution and social services when the game starts and passes
// every error and exception line of the log, with its stack, to the crash-report service.
// It survives scene loads; the first one made is kept.

#include <string>

#include "platform/core/component.h"

namespace tb {

class AttributionStarter;
class CrashReportService;
class SocialPlatform;

class CommonService final : public Component {
 public:
  static inline CommonService* instance = nullptr;
  // Set by the start-up (null: that service is not there and its step is skipped).
  static inline CrashReportService* crashReport = nullptr;
  static inline AttributionStarter* attribution = nullptr;
  static inline SocialPlatform* social = nullptr;
  // The attribution developer key (the "attributionDevKey" setting; empty by default).
  static inline std::string attributionDevKey;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void InitCallback();

 private:
  int sinkId_ = 0;
};

}  // namespace tb
