/*
 * Records progression events in a file queue and, when an endpoint is set, runs a sender for them.
 * The static Analytics calls look up the AnalyticsSystem and do nothing when it is absent. Each
 * event is written to the queue first and the sender is woken afterwards. Initialize creates the
 * sender, the end of each frame reports changes in its error, and quitting or destruction stops
 * it.
 */
#include "engine/platform/analytics.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/crypto/bytes.h"
#include "engine/crypto/random_bytes.h"

namespace bassline {
namespace {

AnalyticsSystem* System() { return Engine::GetSystem<AnalyticsSystem>(); }

std::string ReadEndpoint(Engine& engine) {
    // A variable that is set but empty counts as unset, so the setting still applies.
    if (const char* env = std::getenv(AnalyticsSystem::EndpointVariable); env && *env) return env;
    const nlohmann::json& settings = engine.content().settings();
    const auto it = settings.find(AnalyticsSystem::EndpointSetting);
    if (it == settings.end() || it->is_null()) return {};
    if (!it->is_string())
        throw ContentError(engine.content().DisplayPath("settings.json"), "", AnalyticsSystem::EndpointSetting,
                           "expected a URL text (empty for none)");
    return it->get<std::string>();
}

// Only the prefix is checked, in lower case; an empty endpoint is valid and means that no sender
// is created.
void CheckEndpoint(Engine& engine, const std::string& endpoint) {
    if (endpoint.empty() || endpoint.starts_with("http://") || endpoint.starts_with("https://")) return;
    throw ContentError(engine.content().DisplayPath("settings.json"), "", AnalyticsSystem::EndpointSetting,
                       "expected an http:// or https:// URL, got \"" + endpoint + "\"");
}

std::string Hex(const crypto::Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        // High half first, so the byte 0x3f becomes "3f".
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

double UnixSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Keeps the milliseconds as a fraction: 1500 ms gives 1.5.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) / 1000.0;
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value outside the enum.
    return "unknown";
}

AnalyticsSystem::AnalyticsSystem(Engine& engine, AnalyticsSenderOptions options)
    : options_(std::move(options)), queue_(engine.dataDir() / FileName) {
    // An endpoint passed in the options wins over the environment variable, which wins over the
    // settings file. The check then applies to whichever was chosen, and a bad one throws out of
    // the constructor.
    if (options_.endpoint.empty()) options_.endpoint = ReadEndpoint(engine);
    CheckEndpoint(engine, options_.endpoint);
    // Ids are unique across runs: a random prefix per run and a counter.
    idPrefix_ = Hex(crypto::RandomBytes(8));
}

AnalyticsSystem::~AnalyticsSystem() {
    // OnQuit leaves sender_ set, so Stop can run a second time here.
    if (sender_) sender_->Stop();
}

void AnalyticsSystem::Initialize() {
    if (initialized_) return;
    // Set before the endpoint test, so the system counts as initialized even when there is nowhere
    // to send to.
    initialized_ = true;
    if (options_.endpoint.empty()) return;
    sender_ = std::make_unique<AnalyticsSender>(queue_, options_);
    sender_->Start();
}

// Does not require Initialize: events recorded earlier wait in the file. The build is read now, so
// a later version change does not alter events already queued.
void AnalyticsSystem::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    nlohmann::ordered_json event = {{"time", UnixSeconds()},
                            {"build", build_},
                            {"status", ProgressionStatusName(status)},
                            {"name", std::string(progression)},
                            {"id", idPrefix_ + "-" + std::to_string(++sequence_)}};
    // dump() without indentation escapes line breaks and yields a single line, which the
    // line-based queue depends on. If the append fails, the event is not retried and its sequence
    // number stays used.
    if (!queue_.Append(event.dump())) {
        Debug::LogWarning("Could not queue the analytics event " + std::string(progression) + " in " +
                          queue_.file().string());
        return;
    }
    if (sender_) sender_->Wake();
}

// Warns when the error text changes, not every frame. An error seen on two frames, then cleared,
// then seen again gives two warnings, because the cleared state is remembered as well.
void AnalyticsSystem::ReportSender() {
    if (!sender_) return;
    const AnalyticsSender::Status status = sender_->status();
    if (status.lastError == reportedError_) return;
    if (!status.lastError.empty())
        Debug::LogWarning("Analytics events stay queued: " + status.lastError + " (" + options_.endpoint +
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

// Registers the system that the static Analytics calls look up.
void AddAnalytics(Engine& engine) { engine.AddSystem<AnalyticsSystem>(engine); }

}  // namespace bassline
