/*
 * Builds the snapshot of the club that the autoplay plans from, once per decision. Read first
 * checks that a game scene is running with a player who can carry things, and otherwise hands back
 * a view with nothing filled in. Fixtures such as bars, pads and seats are searched for once and
 * remembered as references, then checked for presence and activity on each read, while customers
 * and money are searched for afresh. The buttons and the joystick are turned into screen points
 * that a finger can press. Positions and counts are copied into the view, so it ages until the
 * next Read replaces it.
 */
#include "game/autoplay/club_view.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/autoplay/touch_finger.h"
#include "game/customers/action_spot.h"
#include "game/customers/customer_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/spot_manager.h"
#include "game/economy/money.h"
#include "game/economy/money_manager.h"
#include "game/flow/scene_system.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"
#include "game/player/joystick_movement.h"
#include "game/player/player_movement.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/stations/dj_set.h"
#include "game/stations/ticket_master.h"
#include "game/stations/trash_can.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_manager.h"
#include "game/ui/welcome_back.h"

namespace bassline {
namespace {

// An order bubble shows at 0, 4 and 8 s; the customer gives up at 12 s.
constexpr float kOrderPatience = 12.0f;
constexpr float kOrderBubbleEvery = 4.0f;

template <class T>
std::vector<Ref<T>> RefsOf(const std::vector<T*>& found) {
    // The remembered pointers become Refs because they outlive the search: later reads test each
    // one for null before using it.
    return std::vector<Ref<T>>(found.begin(), found.end());
}

bool IsDrink(EOrderType kind) { return kind == EOrderType::red || kind == EOrderType::green || kind == EOrderType::blue; }

// Candidates are tried in order and the first one whose press reaches the joystick wins. With
// none, the result is empty and Autoplay::Walk lifts the finger instead of steering.
std::optional<Vector2> JoystickPress(const JoystickMovement& joystick) {
    const auto* area = dynamic_cast<const RectTransform*>(joystick.transform());
    std::vector<Vector2> candidates;
    // A stored position of exactly (0, 0) is passed over, leaving the points taken from the
    // rectangle.
    if (joystick.joystickOriginalPos != Vector2(0, 0)) candidates.push_back(joystick.joystickOriginalPos);
    if (area) {
        const Rect r = area->ScreenRect();
        candidates.push_back(r.center());
        // Screen y grows upwards, so this is a point in the lower half: a rectangle with y 100 and
        // height 400 gives a centre at 300 and this fallback at 200.
        candidates.push_back({r.center().x, r.y + r.height * 0.25f});
    }
    for (const Vector2& at : candidates)
        if (TouchFinger::PressReaches(at, joystick.gameObject())) return at;
    return std::nullopt;
}

// Where a press lands on `button` of `panel`, when both show and nothing covers it.
std::optional<Vector2> PanelButton(const GameObject* panel, const Button* button) {
    if (!panel || !panel->activeInHierarchy() || !button || !button->IsInteractable()) return std::nullopt;
    const auto* rect = dynamic_cast<const RectTransform*>(button->transform());
    // A button without a rectangle transform has no screen rectangle to aim at, so it yields no
    // press point.
    if (!rect) return std::nullopt;
    const Vector2 at = rect->ScreenRect().center();
    if (!TouchFinger::PressReaches(at, button->gameObject())) return std::nullopt;
    return at;
}

}  // namespace

int32_t ClubView::TrayCount(EOrderType kind) const {
    return static_cast<int32_t>(std::count(tray.begin(), tray.end(), kind));
}

// Only the front item is looked at, so a mixed tray is classed by its first item. The empty test
// must come first, as front() on an empty vector is undefined.
bool ClubView::TrayHoldsDrinks() const { return !tray.empty() && IsDrink(tray.front()); }
bool ClubView::TrayHoldsRecords() const { return !tray.empty() && tray.front() == EOrderType::record; }

// The pointer leads into `bars`, so it holds only until that vector changes or the view is
// replaced.
const ClubView::Counter* ClubView::BarOf(EOrderType kind) const {
    for (const Counter& bar : bars)
        if (bar.kind == kind) return &bar;
    return nullptr;
}

// Runs once until the reader is told to forget, so a fixture created after it stays unseen until
// then. Disabled entries do no harm here, because Read tests each for being enabled.
void ClubReader::Catalog() {
    counters_ = RefsOf(Scene::FindObjectsOfType<Bartender>(true));
    unlockables_ = RefsOf(Scene::FindObjectsOfType<Unlockable>(true));
    upgradeables_ = RefsOf(Scene::FindObjectsOfType<Upgradeable>(true));
    // Emptied first because the loops below append; a second catalog would otherwise list every
    // spot and guard twice.
    danceSpots_.clear();
    seats_.clear();
    // Every spot that is not a dance area counts as a seat, whatever its action type.
    for (ActionSpot* spot : Scene::FindObjectsOfType<ActionSpot>(true))
        (spot->eActionType == ActionSpot::EActionType::danceArea ? danceSpots_ : seats_).emplace_back(spot);
    bodyguards_.clear();
    for (WorkerStateManager* worker : Scene::FindObjectsOfType<WorkerStateManager>(true))
        if (worker->workerType == EWorkerType::BODYGUARD) bodyguards_.emplace_back(worker);
    booth_ = Scene::FindObjectOfType<TicketMaster>(true);
    deck_ = Scene::FindObjectOfType<DJSet>(true);
    trashCan_ = Scene::FindObjectOfType<TrashCan>(true);
    cataloged_ = true;
}

ClubView ClubReader::Read() {
    ClubView view;
    const SceneSystem* flow = SceneSystem::instance.get();
    PlayerMovement* movement = Scene::FindObjectOfType<PlayerMovement>();
    const auto* carrier = movement ? dynamic_cast<const WorkerStateManager*>(movement->workerStateManager.get()) : nullptr;
    // Leaves before the catalog is made, so a menu scene or a player not yet ready never fixes an
    // incomplete list. Think sees `inLevel` unset and drops its player.
    if (!flow || flow->sceneType != SceneTypes::Game || !movement || !carrier) return view;
    if (!cataloged_) Catalog();
    view.inLevel = true;

    view.player = movement->transform()->position();
    if (const NavMeshAgent* agent = movement->agent.get()) {
        view.areaMask = agent->areaMask();
        view.speed = agent->speed();
    }
    view.inputEnabled = movement->isInputEnabled;
    view.moving = movement->isMoving;
    view.tray = carrier->StackedKinds();
    view.trayCapacity = carrier->stackHeight;
    if (const MoneyManager* money = MoneyManager::instance.get()) view.money = money->MoneyAmount();

    if (const Tutorial* tutorial = Scene::FindObjectOfType<Tutorial>()) {
        view.tutorialRunning = tutorial->IsRunning();
        view.tutorialPhase = tutorial->phase;
        view.tutorialDrink = tutorial->bartenderOrderType;
        if (const GameObject* arrow = tutorial->tableArrow.get()) view.tutorialTable = arrow->transform()->position();
    }

    for (const Ref<Bartender>& ref : counters_) {
        Bartender* bar = ref.get();
        if (!bar || !bar->isActiveAndEnabled() || !bar->takeTransform) continue;
        ClubView::Counter counter{bar, bar->takeTransform->position(), bar->produceType,
                                  static_cast<int32_t>(bar->spawnedBeverages.size()), bar->buyCost};
        // The first usable counter of each kind wins, in catalog order: with two red bars enabled,
        // only the first is listed. If it is disabled, the second takes its place on the next
        // read.
        if (bar->produceType == EOrderType::record) {
            if (!view.records) view.records = counter;
        } else if (IsDrink(bar->produceType) && !view.BarOf(bar->produceType)) {
            view.bars.push_back(counter);
        }
    }
    if (const TicketMaster* booth = booth_.get(); booth && booth->isActiveAndEnabled())
        view.booth = ClubView::Booth{booth->transform()->position(), booth->HeldCount(), booth->CellCount() - 1};
    if (const DJSet* deck = deck_.get(); deck && deck->isActiveAndEnabled() && deck->djPlateTransform)
        view.deck = ClubView::Deck{deck->djPlateTransform->position(), static_cast<int32_t>(deck->takenRecord.size()),
                                   deck->stackHeight, deck->activeRecord && DJSet::IsMusicOn(), deck->singleRecordDuration,
                                   deck->RecordsPlayed()};
    if (const TrashCan* can = trashCan_.get(); can && can->isActiveAndEnabled()) view.trashCan = can->transform()->position();
    if (const SpotManager* spots = SpotManager::instance.get(); spots && spots->TMThrowTransform)
        view.throwPoint = spots->TMThrowTransform->position();

    // A pad is offered only while it can still be bought and its marker shows in the scene; the
    // null test on the marker must precede the look at its object.
    for (const Ref<Unlockable>& ref : unlockables_) {
        Unlockable* pad = ref.get();
        if (!pad || !pad->isActiveAndEnabled() || pad->AttachedUnlockType() != EUnlockType::Unlockable || pad->isUnlocked ||
            !pad->unlockPosition || !pad->unlockPosition->gameObject()->activeInHierarchy())
            continue;
        view.pads.push_back({pad, pad->unlockPosition->position(), pad->UnlockCost(), pad->gameObject()->name});
    }
    for (const Ref<Upgradeable>& ref : upgradeables_) {
        Upgradeable* point = ref.get();
        if (!point || !point->isActiveAndEnabled() || point->IsAtMaxLevel() || !point->upgradeTransform ||
            !point->upgradeTransform->gameObject()->activeInHierarchy())
            continue;
        view.upgrades.push_back({point, point->upgradeTransform->position(), point->MoneyCost(), point->upgradeLevel,
                                 point->upgradeType, point->isPlayer, point->gameObject()->name});
    }
    view.danceFloorOpen = std::any_of(danceSpots_.begin(), danceSpots_.end(),
                                      [](const Ref<ActionSpot>& spot) { return spot && spot->isActiveAndEnabled(); });
    for (const Ref<ActionSpot>& seat : seats_)
        if (seat && seat->isActiveAndEnabled()) view.seats.push_back(seat->transform()->position());
    // With no bodyguards in the list this is false, as any_of over an empty range is.
    view.bodyguardOnDuty = std::any_of(bodyguards_.begin(), bodyguards_.end(),
                                       [](const Ref<WorkerStateManager>& guard) { return guard && guard->isActiveAndEnabled(); });

    const CustomerManager* flowOfCustomers = CustomerManager::instance.get();
    const Transform* playerTransform = movement->transform();
    for (CustomerStateManager* customer : Scene::FindObjectsOfType<CustomerStateManager>()) {
        const CustomerBaseState* state = customer->currentState;
        if (!state) continue;
        const Vector3 at = customer->transform()->position();
        if (customer->eCustomerType == ECustomerType::troublemaker) {
            // A troublemaker counts only while the customer manager lists it as active; without a
            // manager none are reported.
            const bool inPlay = flowOfCustomers && std::any_of(flowOfCustomers->activeTM.begin(), flowOfCustomers->activeTM.end(),
                                                                [customer](const Ref<CustomerStateManager>& tm) { return tm.get() == customer; });
            if (!inPlay) continue;
            const TMSearchForCustomerState& search = customer->tmSearchForCustomerState;
            const bool led = state == &customer->tmParalyseState;
            // The first flag means free to be taken, the second led by the player. One in the
            // paralysed state that follows somebody else has both false.
            view.troublemakers.push_back({customer, at, search.canBeTaken && !search.isTaken && !led,
                                          led && customer->currentTargetTransform.get() == playerTransform});
            // Keeps troublemakers out of the orders and the dancer count below.
            continue;
        }
        // States are members of each customer, so comparing addresses tells which one is current.
        if (state == &customer->customerOrderState && customer->customerOrderState.hasOrdered && IsDrink(customer->orderType)) {
            const CustomerOrderState& order = customer->customerOrderState;
            // Finished bubble periods plus the time in the present one: a counter of 2 and 1.5 s
            // elapsed make 9.5 s waited, leaving 2.5 s of patience. The remainder is not clamped
            // at zero.
            const float waited = static_cast<float>(order.orderCounter) * kOrderBubbleEvery + order.elapsedTime;
            view.orders.push_back({customer, at, customer->orderType, kOrderPatience - waited});
        } else if (std::string_view(state->Name()) == "CustomerDanceState") {
            ++view.dancersWaiting;
        }
    }
    for (Money* money : Scene::FindObjectsOfType<Money>())
        if (money->IsCollectable()) view.pickups.push_back({money, money->transform()->position()});

    if (const UIManager* display = UIManager::instance.get())
        view.nextLevelButton = PanelButton(display->winGameParent.get(), display->nexLevelButton.get());
    if (const WelcomeBack* welcome = WelcomeBack::instance.get())
        view.collectButton = PanelButton(welcome->panel.get(), welcome->collectButton.get());
    if (const JoystickMovement* joystick = JoystickMovement::Instance.get(); joystick && joystick->isActiveAndEnabled()) {
        view.joystickPress = JoystickPress(*joystick);
        // A radius of 1 or less is replaced by 100, so the finger always has a distance to push:
        // 80 stays 80, 0 becomes 100.
        view.joystickReach = joystick->joystickRadius > 1 ? joystick->joystickRadius : 100.0f;
    }
    // In degrees; Walk converts it to radians and adds it to the stick's angle, so a yaw of 90
    // turns the push by about 1.57.
    if (const Camera* camera = Camera::main()) view.cameraYaw = camera->transform()->eulerAngles().y;
    return view;
}

}  // namespace bassline
