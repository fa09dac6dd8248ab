#pragma once
// The analytics service layer. Every progression event becomes one JSON line,
// {"time": unix seconds, "build": ..., "status": ..., "name": ..., "id": ...}, in
// analytics.jsonl in the data directory: an offline queue that outlives the run. When an
// endpoint is set ("analyticsEndpoint" in settings.json, or $BASSLINE_ANALYTICS_ENDPOINT), a
// sender posts the queue to it in batches once the service is initialised; without one the
// game makes no network connection at all. The "id" lets a server drop an event it already
// has (a batch whose answer was lost is sent again).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine_core.h"
#include "engine/services/analytics_queue.h"
#include "engine/services/analytics_sender.h"

namespace bassline {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ProgressionStatusName(ProgressionStatus status);  // "start", "complete", "fail"

// The answers of the platform's tracking-authorisation prompt, one call each.
class ITrackingAuthorizationListener {
public:
    virtual ~ITrackingAuthorizationListener() = default;
    virtual void TrackingNotDetermined() = 0;
    virtual void TrackingRestricted() = 0;
    virtual void TrackingDenied() = 0;
    virtual void TrackingAuthorized() = 0;
};

// What game code calls. Without an engine carrying the layer the calls do nothing.
class Analytics {
public:
    static void SetBuildVersion(std::string_view version);
    // Starts the sender when an endpoint is set. Calling it again does nothing more.
    static void Initialize();
    static bool IsInitialized();
    // Queued whether or not the service is initialised yet; they go out once it is.
    static void NewProgressionEvent(ProgressionStatus status, std::string_view progression);
};

class AnalyticsSystem : public EngineSystem {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr const char* EndpointSetting = "analyticsEndpoint";
    static constexpr const char* EndpointVariable = "BASSLINE_ANALYTICS_ENDPOINT";

    // Reads the endpoint; one that is not an http(s) URL throws ContentError naming settings.json.
    explicit AnalyticsSystem(EngineCore& engine, AnalyticsSenderOptions options = {});
    ~AnalyticsSystem() override;

    void SetBuildVersion(std::string_view version) { build_ = version; }
    void Initialize();
    bool initialized() const { return initialized_; }
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression);

    const std::string& endpoint() const { return options_.endpoint; }
    const std::string& buildVersion() const { return build_; }
    AnalyticsQueue& queue() { return queue_; }
    // Null until initialised with an endpoint.
    AnalyticsSender* sender() { return sender_.get(); }

    void OnPhase(FramePhase phase) override;
    void OnQuit() override;

private:
    void ReportSender();
    // Once a run: the bound dropped events.
    void ReportDropped();

    AnalyticsSenderOptions options_;
    AnalyticsQueue queue_;
    std::unique_ptr<AnalyticsSender> sender_;
    std::string build_;
    bool initialized_ = false;
    uint64_t sequence_ = 0;
    std::string idPrefix_;
    std::string reportedError_;
    bool droppedReported_ = false;
};

// The URL without the user name and password it may carry, for messages.
std::string RedactedUrl(std::string_view url);

// Adds the analytics layer to a new engine.
void AddAnalytics(EngineCore& engine);

}  // namespace bassline
