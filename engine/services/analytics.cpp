#include "engine/services/analytics.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/crypto/bytes.h"
#include "engine/crypto/random_bytes.h"
#include "engine/platform/data_directory.h"

namespace bassline {
namespace {

AnalyticsSystem* System() { return EngineCore::GetSystem<AnalyticsSystem>(); }

}  // namespace

std::string RedactedUrl(std::string_view url) {
    // scheme://user:password@host/... : the part before the last '@' of the authority goes.
    const size_t scheme = url.find("://");
    const size_t authority = scheme == std::string_view::npos ? 0 : scheme + 3;
    const size_t end = std::min(url.find_first_of("/?#", authority), url.size());
    const size_t at = url.substr(authority, end - authority).rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, authority)) + "***" + std::string(url.substr(authority + at));
}

namespace {

// Where the endpoint came from, for errors that name it.
struct Endpoint {
    std::string url;
    bool fromEnvironment = false;
};

Endpoint ReadEndpoint(Content& content) {
    if (const char* env = std::getenv(AnalyticsSystem::EndpointVariable); env && *env) return {env, true};
    const nlohmann::json& settings = content.settings();
    const auto it = settings.find(AnalyticsSystem::EndpointSetting);
    if (it == settings.end() || it->is_null()) return {};
    if (!it->is_string())
        throw ContentError(content.DisplayPath("settings.json"), "", AnalyticsSystem::EndpointSetting,
                           "expected a URL text (empty for none)");
    return {it->get<std::string>(), false};
}

void CheckEndpoint(Content& content, const Endpoint& endpoint) {
    const std::string& url = endpoint.url;
    if (url.empty() || url.starts_with("http://") || url.starts_with("https://")) return;
    const std::string problem = "expected an http:// or https:// URL, got \"" + RedactedUrl(url) + "\"";
    if (endpoint.fromEnvironment)
        throw ContentError(std::string("environment variable $") + AnalyticsSystem::EndpointVariable, "", "", problem);
    throw ContentError(content.DisplayPath("settings.json"), "", AnalyticsSystem::EndpointSetting, problem);
}

std::string Hex(const crypto::Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

double UnixSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) / 1000.0;
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "unknown";
}

AnalyticsSystem::AnalyticsSystem(EngineCore&, AnalyticsSenderOptions options)
    : options_(std::move(options)), queue_(EngineCore::RequireSystem<DataFolder>().path / FileName) {
    Content& content = EngineCore::RequireSystem<Content>();
    if (options_.endpoint.empty()) {
        const Endpoint endpoint = ReadEndpoint(content);
        CheckEndpoint(content, endpoint);
        options_.endpoint = endpoint.url;
    } else {
        CheckEndpoint(content, Endpoint{options_.endpoint, false});
    }
    // Ids are unique across runs: a random prefix per run and a counter.
    idPrefix_ = Hex(crypto::RandomBytes(8));
    ReportDropped();
}

AnalyticsSystem::~AnalyticsSystem() {
    if (sender_) sender_->Stop();
}

void AnalyticsSystem::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    if (options_.endpoint.empty()) return;
    sender_ = std::make_unique<AnalyticsSender>(queue_, options_);
    sender_->Start();
}

void AnalyticsSystem::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    nlohmann::ordered_json event = {{"time", UnixSeconds()},
                            {"build", build_},
                            {"status", ProgressionStatusName(status)},
                            {"name", std::string(progression)},
                            {"id", idPrefix_ + "-" + std::to_string(++sequence_)}};
    if (!queue_.Append(event.dump()))
        Debug::LogWarning("Could not write the analytics event " + std::string(progression) + " to " +
                          queue_.file().string() + "; it waits in memory for the next write");
    ReportDropped();
    if (sender_) sender_->Wake();
}

void AnalyticsSystem::ReportDropped() {
    if (droppedReported_ || queue_.dropped() == 0) return;
    droppedReported_ = true;
    Debug::LogWarning("The analytics queue " + queue_.file().string() + " holds at most " +
                      std::to_string(queue_.maxEvents()) + " events; the oldest are dropped (" +
                      std::to_string(queue_.dropped()) + " so far)");
}

void AnalyticsSystem::ReportSender() {
    if (!sender_) return;
    const AnalyticsSender::Status status = sender_->status();
    if (status.lastError == reportedError_) return;
    if (!status.lastError.empty())
        Debug::LogWarning("Analytics events stay queued: " + status.lastError + " (" + RedactedUrl(options_.endpoint) +
                          "); trying again later");
    reportedError_ = status.lastError;
}

void AnalyticsSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::FrameEnd) ReportSender();
}

void AnalyticsSystem::OnQuit() {
    if (sender_) sender_->Stop();
}

void Analytics::SetBuildVersion(std::string_view version) {
    if (AnalyticsSystem* system = System()) system->SetBuildVersion(version);
}

void Analytics::Initialize() {
    if (AnalyticsSystem* system = System()) system->Initialize();
}

bool Analytics::IsInitialized() {
    const AnalyticsSystem* system = System();
    return system && system->initialized();
}

void Analytics::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    if (AnalyticsSystem* system = System()) system->NewProgressionEvent(status, progression);
}

void AddAnalytics(EngineCore& engine) { engine.AddSystem<AnalyticsSystem>(engine); }

}  // namespace bassline
