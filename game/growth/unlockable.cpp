#include "game/growth/unlockable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_mesh.h"
#include "engine/tween/tween.h"
#include "game/economy/money_manager.h"
#include "game/flow/game_manager.h"
#include "game/events/gameplay_events.h"
#include "game/growth/unlockable_ui.h"
#include "game/player/player_movement.h"
#include "game/utility/constant_container.h"

namespace bassline {
namespace {
constexpr int32_t kStep = 3;
const Vector3 kPunch{0.4f, 0.4f, 0.4f};
constexpr float kPunchDuration = 0.41f;
const Vector3 kMoneyStart{0, 1, 0};
const Vector3 kMoneyTarget{0, 0.5f, 0};
constexpr const char* kVipArea = "VipArea";

// Counts a running payment routine for as long as its frame lives (stopped routines included).
struct RoutineCount {
    int32_t& count;
    explicit RoutineCount(int32_t& c) : count(c) { ++count; }
    ~RoutineCount() { --count; }
    RoutineCount(const RoutineCount&) = delete;
    RoutineCount& operator=(const RoutineCount&) = delete;
};
}  // namespace

void Unlockable::SetAttachedUnlockType(EUnlockType value) {
    attachedUnlockType = value;
    SetUnlockStatus();
}

void Unlockable::SetUnlockCost(int32_t value) {
    unlockCost = value;
    if (unlockableUI) unlockableUI->SetMoneyToWorldCanvas(unlockCost);
    ShowProgress();
    if (unlockCost <= 0) {
        attachedUnlockType = EUnlockType::Unlocked;
        SetUnlockStatus();
        // The children, chain and walking area are already switched when listeners run. isUnlocked
        // keeps later calls with a price of 0 or less from raising the event again.
        if (!isUnlocked) GameplayEvents::OnUnlocked.Raise(*this);
        isUnlocked = true;
    }
}

void Unlockable::Awake() {
    playerMovement = Scene::FindObjectOfType<PlayerMovement>();
    Transform* self = transform();
    // With fewer than two children the missing reference stays null, and SetUnlockStatus skips it.
    if (self->childCount() > 0) mainParent = self->GetChild(0)->gameObject();
    if (self->childCount() > 1) unlockParent = self->GetChild(1)->gameObject();
    unlockableUI = gameObject()->GetComponent<UnlockableUI>();
    designedCost = unlockCost;
}

void Unlockable::Start() {
    // Objects after this one in the scene file are not active yet when it is created.
    if (!playerMovement) playerMovement = Scene::FindObjectOfType<PlayerMovement>();
    // A kept remaining price is the rest of a payment only while it is below the price as
    // designed now: a price kept by a build of another design (Table1 at 25 before it was 10)
    // is not money paid in, and the pad asks for what it costs today.
    if (attachedUnlockType != EUnlockType::Unlocked && designedCost > 0 && unlockCost > designedCost) unlockCost = designedCost;
    if (unlockableUI) unlockableUI->SetMoneyToWorldCanvas(unlockCost);
    ShowProgress();
    if (playerMovement) agent = playerMovement->gameObject()->GetComponent<NavMeshAgent>();
    tempMoney = static_cast<float>(unlockCost);
    SetUnlockStatus();
}

void Unlockable::SetUnlockStatus() {
    switch (attachedUnlockType) {
        case EUnlockType::Locked:
            if (mainParent) mainParent->SetActive(false);
            if (unlockParent) unlockParent->SetActive(false);
            break;
        case EUnlockType::Unlockable:
            if (mainParent) mainParent->SetActive(false);
            if (unlockParent) unlockParent->SetActive(true);
            StartDistanceCheck();
            break;
        case EUnlockType::Unlocked:
            if (mainParent) {
                Tween::PunchScale(mainParent->transform(), kPunch, kPunchDuration, 1, 0);
                mainParent->SetActive(true);
            }
            if (unlockParent) unlockParent->SetActive(false);
            ConfigureChain();
            if (isArea) OpenVipArea();
            break;
    }
}

// Bought members are skipped so that they are not put back on sale. Going on sale does not visit a
// member's own chain, so a chain that loops back cannot recurse.
void Unlockable::ConfigureChain() {
    for (const Ref<Unlockable>& next : unlockChain) {
        Unlockable* member = next.get();
        if (!member || member->attachedUnlockType == EUnlockType::Unlocked) continue;
        member->SetAttachedUnlockType(EUnlockType::Unlockable);
    }
}

void Unlockable::OpenVipArea() {
    // Taken here too: a chain may open the lounge before this object's first frame.
    if (!agent && playerMovement) agent = playerMovement->gameObject()->GetComponent<NavMeshAgent>();
    const int area = NavigationMesh::GetAreaFromName(kVipArea);
    // The sign test also keeps a negative index out of the shift below, where it would be
    // undefined.
    if (!agent || area < 0) return;
    // Adds one bit and keeps the areas already allowed: index 3 turns a mask of 1 into 9.
    agent->SetAreaMask(agent->areaMask() | (1 << area));
}

void Unlockable::StartDistanceCheck() {
    // A pad inside a part of the club that is still hidden starts paying on its own first frame.
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(CheckDistance());
}

bool Unlockable::IsPlayerStandingOnPad() const {
    if (!playerMovement || !unlockPosition) return false;
    if (GameManager::TutorialRuns()) return false;  // no money goes in while the tutorial leads elsewhere
    const float distance = glm::distance(playerMovement->transform()->position(), unlockPosition->position());
    return distance < ArrivalDistanceHolder::CLOSE_RANGE && !playerMovement->isMoving;
}

Routine Unlockable::CheckDistance() {
    RoutineCount running(paymentRoutines_);
    // Ends once paid (or no longer for sale), wherever the player is: a second routine from a
    // chain must not keep polling a pad that is gone.
    while (!isUnlocked && attachedUnlockType == EUnlockType::Unlockable) {
        if (IsPlayerStandingOnPad()) {
            // May pay nothing when the balance is too low; the routine keeps trying, so paying
            // resumes once the player has money again.
            MoneyTransformer(kStep);
            // The pace comes from the price at the first frame; a chain may start paying before it.
            const float pace = tempMoney > 0 ? tempMoney : static_cast<float>(std::max(unlockCost, 1));
            // At a price of 300 and an unlockSpeed of 2, each wait is about 0.0067 s, and 100
            // steps of 3 add up to about 0.67 s. The frame wait after each step comes on top.
            co_await WaitForSeconds(unlockSpeed / pace);
        }
        co_await NextFrame();
    }
}

void Unlockable::MoneyTransformer(int32_t spendAmount) {
    MoneyManager* money = MoneyManager::instance.get();
    // The last step takes only what is left: the pad never takes more than the price it shows.
    if (unlockCost > 0) spendAmount = std::min(spendAmount, unlockCost);
    if (!money || money->MoneyAmount() < spendAmount) return;
    money->SetMoneyAmount(static_cast<int64_t>(money->MoneyAmount()) - spendAmount);
    if (playerMovement && unlockPosition)
        money->MoneyTransformer(playerMovement->transform()->position() + kMoneyStart, kMoneyTarget,
                                EMoneyAnimTypes::moneyMoveScaleDownDestroy, unlockPosition.get());
    SetUnlockCost(static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(unlockCost) - spendAmount, std::numeric_limits<int32_t>::min())));
}

int32_t Unlockable::MoneyToFinish() const {
    if (unlockCost <= 0) return 0;
    return static_cast<int32_t>(std::min<int64_t>((static_cast<int64_t>(unlockCost) + kStep - 1) / kStep * kStep,
                                                  std::numeric_limits<int32_t>::max()));
}

void Unlockable::ShowProgress() {
    // A designed price of 0 or less would make the division below meaningless.
    if (!unlockableUI || designedCost <= 0) return;
    // With 75 left of 300 the bar shows 0.75. A price below 0 gives more than 1, which SetProgress
    // clamps.
    unlockableUI->SetProgress(1.0f - static_cast<float>(unlockCost) / static_cast<float>(designedCost));
}

void Unlockable::Validate(const FieldReader& reader) const {
    // An Unlocked object may hold 0 or less, since paying it off leaves the price there.
    if (attachedUnlockType != EUnlockType::Unlocked && unlockCost <= 0)
        reader.Fail("unlockCost", "must be more than 0 on an unlockable that is not unlocked from the start");
    if (!std::isfinite(unlockSpeed) || unlockSpeed < 0) reader.Fail("unlockSpeed", "must be a number of seconds, 0 or more");
}

}  // namespace bassline
