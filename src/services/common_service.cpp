/*
 * Brings up the attribution and social services for the run and relays error lines of the log to
 * the crash reports. Awake claims the single instance and adds the log sink, Start initializes the
 * services, and OnDestroy takes the sink out again.
 */
#include "services/common_service.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/run_singleton.h"
#include "platform/services/house_ads.h"
#include "platform/services/startup_services.h"

namespace tb {

void CommonService::Awake() {
  if (!KeepFirstForRun(*this, instance)) return;
  // Lines are forwarded as they are logged, from whichever thread logs them; the report
  // service guards its file.
  sinkId_ = Log::AddSink(
      [](LogLevel, std::string_view line) {
        // The pointer is read anew for each line, so lines logged while no report service is set
        // are dropped.
        if (CrashReportService* report = crashReport) report->Log(line, CurrentStackTrace(2));
      },
      LogLevel::Error);
}

void CommonService::OnDestroy() {
  // A duplicate added no sink and must not clear the kept instance.
  if (instance != this) return;
  Log::RemoveSink(sinkId_);
  sinkId_ = 0;
  instance = nullptr;
}

void CommonService::OnApplicationPause(bool paused) {
  if (HouseAdService* service = HouseAdService::Instance()) service->SetPaused(paused);
}

void CommonService::Start() {
  if (instance != this) return;
  Log::Debug("Calling init..............");
  if (attribution) {
    attribution->InitSDK(attributionDevKey, "");
    attribution->StartSDK();
  }
  Log::Debug("Begin InitComponent");
  if (social) {
    if (social->IsInitialized()) {
      social->ActivateApp();
    } else {
      // The answer goes through instance, not a captured this, because the component may be gone
      // by then.
      social->Init([] {
        if (CommonService* self = instance) self->InitCallback();
      });
    }
  }
  Log::Debug("End InitComponent");
}

void CommonService::InitCallback() {
  if (!social) return;
  // The callback carries no result, so success is read from the platform itself.
  if (!social->IsInitialized()) {
    Log::Debug("Failed to Initialize the social platform SDK");
    return;
  }
  social->ActivateApp();
  Log::Debug("Success - Check log for details");
  Log::Debug("Success Response: OnInitComplete Called\n");
  Log::Debug(std::string("OnInitCompleteCalled IsLoggedIn='") + (social->IsLoggedIn() ? "True" : "False") +
             "' IsInitialized='" + (social->IsInitialized() ? "True" : "False") + "'");
  // The access token is the player's credential: only that there is one is said.
  if (!social->AccessToken().empty()) Log::Debug("Social platform: an access token is present");
}

}  // namespace tb
