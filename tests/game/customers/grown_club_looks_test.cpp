// The grown club (every pad bought, from kept fields) left to its staff for some game-minutes:
// the pool hands the same customer objects out as ordinary customers and as troublemakers, and a
// troublemaker's walk is slowed to a drunk's and then set to its catcher's. Every frame each
// customer in play wears the look of what it is now, and every trip out of the pool starts at the
// customer template's speed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/scene_manager.h"
#include "game/customers/customer_state_manager.h"
#include "support/game/opened_club.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

constexpr int kTroublemakerLook = 5;

float TemplateSpeed() {
    std::ifstream in(std::string(BASSLINE_SOURCE_DIR) + "/content/templates/Customer.json");
    const nlohmann::json customer = nlohmann::json::parse(in);
    const nlohmann::json& root = customer.contains("objects") ? customer["objects"][0] : customer;
    for (const auto& component : root["components"])
        if (component["type"] == "NavMeshAgent") return component["speed"].get<float>();
    ADD_FAILURE() << "the customer template has no NavMeshAgent speed";
    return 0;
}

// The looks shown now: the active children of the model container.
std::vector<int> ShownLooks(const CustomerStateManager& customer) {
    std::vector<int> shown;
    Transform* looks = customer.transform()->GetChild(0)->GetChild(0);
    for (int i = 0; i < looks->childCount(); ++i)
        if (looks->GetChild(i)->gameObject()->activeSelf()) shown.push_back(i);
    return shown;
}

bool RightLook(const CustomerStateManager& customer) {
    const std::vector<int> shown = ShownLooks(customer);
    if (shown.size() != 1) return false;
    if (customer.eCustomerType == ECustomerType::troublemaker) return shown[0] == kTroublemakerLook;
    return shown[0] >= 0 && shown[0] <= 3;
}

// What one pooled object went through.
struct Trips {
    int32_t life = 0;
    ECustomerType type = ECustomerType::standard;
    float lastSpeed = 0;
};

// Game-minutes of the run; BASSLINE_GROWN_CLUB_MINUTES sets a longer one by hand.
float Minutes() {
    const char* set = std::getenv("BASSLINE_GROWN_CLUB_MINUTES");
    return set ? std::strtof(set, nullptr) : 3.0f;
}

TEST(GrownClubLooks, EachCustomerWearsTheLookOfWhatItIsNowAndEachTripStartsAtTheTemplatesSpeed) {
    test::TestEngineOptions options;
    options.seed = 3;
    test::TestEngine engine(options);
    test::WriteGrownClub(engine.dataDir());
    engine->scenes().LoadNow(0);
    const float speed = TemplateSpeed();

    std::map<const CustomerStateManager*, Trips> trips;  // looked up only, never walked
    int troublemakerTrips = 0, standardTrips = 0, typeChanges = 0, tripsAfterAChangedSpeed = 0;
    int wrongLookFrames = 0, wrongSpeedTrips = 0;
    std::string firstWrongLook, firstWrongSpeed;
    std::vector<Ref<CustomerStateManager>> customers;
    const float end = Time::time() + Minutes() * 60;
    for (int frame = 0; Time::time() < end; ++frame) {
        engine.Step();
        if (SceneManager::activeSceneIndex() != 2) continue;
        // The pool makes more customers when it runs dry: look for them once a second.
        if (frame % 60 == 0) {
            customers.clear();
            for (CustomerStateManager* customer : Scene::FindObjectsOfType<CustomerStateManager>(true))
                customers.emplace_back(customer);
        }
        for (const Ref<CustomerStateManager>& ref : customers) {
            CustomerStateManager* customer = ref.get();
            if (!customer) continue;
            if (!customer->gameObject()->activeInHierarchy()) continue;
            const std::string name = customer->gameObject()->name;
            const float now = customer->Agent()->speed();
            Trips& seen = trips[customer];
            if (customer->lifeCount() != seen.life) {
                const bool first = seen.life == 0;
                (customer->eCustomerType == ECustomerType::troublemaker ? troublemakerTrips : standardTrips)++;
                if (!first && seen.type != customer->eCustomerType) ++typeChanges;
                if (!first && seen.lastSpeed != speed) ++tripsAfterAChangedSpeed;
                if (now != speed && wrongSpeedTrips++ == 0)
                    firstWrongSpeed = name + " starts trip " + std::to_string(customer->lifeCount()) + " at " +
                                      std::to_string(now) + " at " + std::to_string(Time::time()) + " s";
                seen.life = customer->lifeCount();
                seen.type = customer->eCustomerType;
            }
            seen.lastSpeed = now;
            if (!RightLook(*customer) && wrongLookFrames++ == 0) {
                std::string looks;
                for (const int look : ShownLooks(*customer)) looks += " " + std::to_string(look);
                firstWrongLook = name + (customer->eCustomerType == ECustomerType::troublemaker ? ", a troublemaker," : ", a customer,") +
                                 " shows looks [" + looks + " ] at " + std::to_string(Time::time()) + " s";
            }
        }
    }
    std::printf("%.0f game-minutes: %d troublemaker trips, %d customer trips, %d objects reused as the other kind, "
                "%d trips after one whose speed had changed\n",
                Minutes(), troublemakerTrips, standardTrips, typeChanges, tripsAfterAChangedSpeed);
    // The run must reach the cases the rule is about.
    ASSERT_GT(troublemakerTrips, 0);
    ASSERT_GT(typeChanges, 0) << "objects went from one kind to the other";
    ASSERT_GT(tripsAfterAChangedSpeed, 0) << "objects came back after a drunk or led walk";
    EXPECT_EQ(wrongLookFrames, 0) << firstWrongLook;
    EXPECT_EQ(wrongSpeedTrips, 0) << firstWrongSpeed;
}

}  // namespace
}  // namespace bassline
