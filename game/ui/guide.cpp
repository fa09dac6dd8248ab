#include "game/ui/guide.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_mesh.h"
#include "game/carry/beverage_item.h"
#include "game/carry/carrier.h"
#include "game/economy/money.h"
#include "game/economy/money_manager.h"
#include "game/events/gameplay_events.h"
#include "game/growth/unlockable.h"
#include "game/stations/bartender.h"
#include "game/stations/ticket_master.h"
#include "game/ui/guide_target.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_manager.h"

namespace bassline {
namespace {

constexpr float kFloorLift = 0.03f;    // the arrow lies just above the floor
constexpr float kCornerReach = 0.3f;   // path corners nearer than this to the player are passed
constexpr float kBobHeight = 0.25f;    // the hanging arrow's bob, metres
constexpr float kBobPerSecond = 1.6f;

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }
float FlatDistance(const Vector3& a, const Vector3& b) { return glm::length(Flat(a - b)); }

}  // namespace

void Guide::Awake() { ringLessonsLeft = ringLessons; }

void Guide::Start() { Catalog(); }

void Guide::OnEnable() {
    GameplayEvents::OnUnlocked.Add(this, std::function<void(const Unlockable&)>([this](const Unlockable&) { OnUnlocked(); }));
}

void Guide::OnDisable() { GameplayEvents::OnUnlocked.RemoveAll(this); }

// Pads bought after the tutorial count off its ring lessons.
void Guide::OnUnlocked() {
    if (tutorial && tutorial->phase == ETutorialPhase::Over && ringLessonsLeft > 0) --ringLessonsLeft;
}

// The club's fixed objects: its pads, the ticket booth, the record source and the "no music"
// mark, found once, inactive ones too.
void Guide::Catalog() {
    cataloged_ = true;
    unlockables_.clear();
    for (Unlockable* pad : Scene::FindObjectsOfType<Unlockable>(true)) unlockables_.emplace_back(pad);
    booth_ = Scene::FindObjectOfType<TicketMaster>(true);
    records_ = nullptr;
    for (Bartender* counter : Scene::FindObjectsOfType<Bartender>(true))
        if (counter->produceType == EOrderType::record) {
            records_ = counter;
            break;
        }
    noMusicMark_ = nullptr;
    for (GuideTarget* mark : Scene::FindObjectsOfType<GuideTarget>(true))
        if (mark->onlyWithoutMusic) {
            noMusicMark_ = mark;
            break;
        }
}

int32_t Guide::Balance() const {
    const MoneyManager* money = MoneyManager::instance.get();
    return money ? money->MoneyAmount() : 0;
}

bool Guide::Holds(const Bartender& counter) const {
    const Carrier* carrier = player ? player->gameObject()->GetComponent<Carrier>() : nullptr;
    if (!carrier) return false;
    for (const Ref<BeverageItem>& item : carrier->stackedBeverages)
        if (item && item->orderType == counter.produceType) return true;
    return false;
}

bool Guide::RingLessonRuns() const {
    return tutorial && tutorial->phase == ETutorialPhase::Over && ringLessonsLeft > 0;
}

Guide::Lead Guide::ToMark(GuideTarget& mark) const {
    // A counter's item the player has none of and cannot pay for: the money first.
    if (const Bartender* counter = mark.counter.get(); counter && !Holds(*counter) && Balance() < counter->buyCost)
        return ToMoney();
    return {mark.gameObject(), &mark, mark.StandPosition(), mark.hint, true};
}

std::optional<Guide::Lead> Guide::ToCheapestPad() const {
    const Unlockable* cheapest = nullptr;
    for (const Ref<Unlockable>& ref : unlockables_) {
        const Unlockable* pad = ref.get();
        if (!pad || pad->attachedUnlockType != EUnlockType::Unlockable || !pad->unlockPosition || !pad->unlockParent ||
            !pad->unlockParent->activeInHierarchy())
            continue;
        if (!cheapest || pad->unlockCost < cheapest->unlockCost) cheapest = pad;
    }
    if (!cheapest) return std::nullopt;
    if (Balance() < cheapest->MoneyToFinish()) return ToMoney();
    Transform* pay = cheapest->unlockPosition.get();
    return Lead{pay->gameObject(), nullptr, Flat(pay->position()), ringHint, false};
}

std::optional<Guide::Lead> Guide::ToMusic() const {
    const UIManager* display = UIManager::instance.get();
    if ((tutorial && tutorial->IsRunning()) || !display || !display->isNoMusicShown()) return std::nullopt;
    const Bartender* source = records_.get();
    GuideTarget* booth = noMusicMark_.get();
    // Records in hand go to the booth; an empty-handed player fetches them first.
    if (booth && booth->isActiveAndEnabled() && (!source || Holds(*source))) return ToMark(*booth);
    if (!source || !source->isActiveAndEnabled() || !source->takeTransform) return std::nullopt;
    if (Balance() < source->buyCost) return ToMoney();
    return Lead{source->gameObject(), nullptr, Flat(source->takeTransform->position()), recordsHint, false};
}

Guide::Lead Guide::ToMoney() const {
    const Vector3 feet = player ? player->position() : Vector3(0);
    TicketMaster* booth = booth_.get();
    const bool boothOpen = booth && booth->isActiveAndEnabled();
    const Vector3 boothStand = moneyPoint ? moneyPoint->position() : (boothOpen ? booth->transform()->position() : feet);
    Lead best;
    float nearest = std::numeric_limits<float>::infinity();
    if (boothOpen && booth->HeldCount() > 0) {
        best = {booth->gameObject(), nullptr, Flat(boothStand), boothHint, false};
        nearest = FlatDistance(feet, boothStand);
    }
    for (Money* pickup : Scene::FindObjectsOfType<Money>()) {
        if (!pickup->IsCollectable()) continue;
        const Vector3 at = pickup->transform()->position();
        if (const float d = FlatDistance(feet, at); d < nearest) {
            nearest = d;
            best = {pickup->gameObject(), nullptr, Flat(at), pickupHint, false};
        }
    }
    // Nothing to pick up yet: the booth, where the entry fees land.
    if (!best.object && boothOpen) best = {booth->gameObject(), nullptr, Flat(boothStand), boothHint, false};
    return best;
}

Guide::Lead Guide::Choose() const {
    // Once the level is over there is nowhere to lead.
    if (const UIManager* display = UIManager::instance.get(); display && display->isLevelEnded()) return {};
    const std::vector<GuideTarget*> shown = GuideTarget::Shown();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (!(*it)->onlyWithoutMusic) return ToMark(**it);
    if (RingLessonRuns())
        if (std::optional<Lead> pad = ToCheapestPad()) return *pad;
    if (std::optional<Lead> music = ToMusic()) return *music;
    return {};
}

void Guide::Update() {
    if (!cataloged_) Catalog();
    const Lead lead = Choose();
    target = lead.mark;
    targetObject = lead.object;
    if (lead.object)
        targetPosition = lead.stand;
    else
        targetPosition.reset();
    // While the tutorial shows a leg's view, before its arrow comes up, the card already says it.
    hint = lead.hint;
    Vector3 said = lead.object ? lead.object->transform()->position() : Vector3(0);
    if (!lead.object && tutorial && tutorial->IsRunning())
        if (GameObject* arrow = tutorial->LegArrow())
            if (const GuideTarget* mark = arrow->GetComponent<GuideTarget>()) {
                hint = mark->hint;
                said = arrow->transform()->position();
            }
    // The "no music" mark keeps the display's own marker; any other target is pointed at from
    // the screen's edge while it is out of sight.
    if (UIManager* display = UIManager::instance.get()) {
        display->PointIndicatorAt(lead.object && !(lead.mark && lead.mark->onlyWithoutMusic) ? lead.object : nullptr);
        display->ShowHint(hint, said, targetPosition.value_or(said));
    }
    PlaceArrow(lead.object != nullptr);
    PlaceMarkArrow(lead);
}

Vector3 Guide::WalkDirection(const Vector3& from, const Vector3& to) const {
    Vector3 toward = Flat(to - from);
    const NavMeshAgent* agent = player ? player->gameObject()->GetComponent<NavMeshAgent>() : nullptr;
    NavMeshPath path;
    if (NavigationMesh::CalculatePath(from, to, agent ? agent->areaMask() : NavigationMesh::AllAreas, path)) {
        for (const Vector3& corner : path.corners) {
            const Vector3 step = Flat(corner - from);
            if (glm::length(step) > kCornerReach) {
                toward = step;
                break;
            }
        }
    }
    const float length = glm::length(toward);
    return length > 1e-4f ? toward / length : Vector3(0, 0, 0);
}

void Guide::PlaceArrow(bool shown) {
    GameObject* arrow = groundArrow.get();
    if (!arrow) return;
    const Transform* body = player.get();
    const Vector3 feet = body ? body->position() : Vector3(0);
    const bool far = shown && body && glm::length(Flat(*targetPosition - feet)) > arriveDistance;
    const Vector3 direction = far ? WalkDirection(feet, *targetPosition) : Vector3(0);
    const bool show = far && glm::length(direction) > 0;
    if (arrow->activeSelf() != show) arrow->SetActive(show);
    if (!show) {
        wasShown_ = false;
        return;
    }
    Transform* placed = arrow->transform();
    const Quaternion facing = LookRotation(direction);
    // Turns smoothly, except when it first appears: then it points the right way at once.
    const float t = wasShown_ ? 1.0f - std::exp(-turnSharpness * Time::deltaTime()) : 1.0f;
    const Quaternion turned = Slerp(placed->rotation(), facing, t);
    placed->SetRotation(turned);
    placed->SetPosition(Vector3(feet.x, feet.y + kFloorLift, feet.z) + turned * Vector3(0, 0, arrowDistance));
    wasShown_ = show;
}

// A target without an arrow of its own (a pad, the booth, a pickup, the record source when the
// guide sends the player there) gets the hanging one, bobbing over it.
void Guide::PlaceMarkArrow(const Lead& lead) {
    GameObject* arrow = markArrow.get();
    if (!arrow) return;
    const bool show = lead.object && !lead.ownArrow;
    if (arrow->activeSelf() != show) arrow->SetActive(show);
    if (!show) return;
    const float bob = kBobHeight * 0.5f * (1.0f + std::sin(Time::time() * kBobPerSecond * 6.2831853f));
    arrow->transform()->SetPosition(lead.stand + Vector3(0, markHeight + bob, 0));
}

void Guide::Validate(const FieldReader& reader) const {
    if (ringLessons < 0) reader.Fail("ringLessons", "must not be negative");
    if (!std::isfinite(markHeight)) reader.Fail("markHeight", "must be a number");
}

}  // namespace bassline
