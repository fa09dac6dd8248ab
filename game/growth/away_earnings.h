#pragma once
// What the club earns while the game is closed. On the level's first frame it asks the
// kept-fields store when the level was last seen running (the wall-clock stamp of its last
// write) and credits, as `owed`, a rate per minute derived from the club as it stands, times the
// minutes away, up to a cap. `owed` is kept with the balance, so collecting it (the credit, `owed`
// back to 0 and the new stamp) is one write of the store: a kill can neither pay it twice nor
// lose it. A stamp that is not a number or lies in the future (a clock set back) counts as
// "just now", with one warning; a new level, never seen before, earns nothing.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class FieldReader;

class AwayEarnings : public Behaviour {
public:
    static inline Ref<AwayEarnings> instance;

    // Designer-set: money per minute away for each bought table seat or lounge seat and for each
    // bought bar that pours drinks; the sum grows by these shares for each waiter and each
    // bodyguard, as a club that runs itself earns more than one that needs the player.
    float moneyPerSeat = 0.25f;
    float moneyPerBar = 0.5f;
    float waiterBonus = 0.5f;
    float bodyguardBonus = 0.25f;
    float awayCapMinutes = 120;       // time away beyond this earns nothing more
    float minimumAwaySeconds = 60;    // shorter absences earn nothing and show nothing

    // Kept: earned away and not yet collected.
    int32_t owed = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The one way time away is counted: `seconds` away (whole seconds, rounded down) credited as
    // `owed` at the club's rate, up to the cap, with what is still owed; under the minimum
    // nothing. The level's first look at the clock comes here, and so does a game that was out
    // of sight for a while (the engine's `shown`). The store writes `owed` with a new stamp at
    // the end of the frame, so the same time is never counted twice, even after a kill.
    void CountAway(double seconds);

    // The rate the club as it stands earns away, in money per minute.
    float RatePerMinute() const;
    // The money `seconds` away earn at `ratePerMinute` with this cap (whole money, rounded down).
    int32_t AmountFor(float ratePerMinute, double seconds) const;
    // Credits `owed` to the balance, sets it to 0 and writes the store at once; the amount.
    int32_t Collect();

    // Whether the first frame's look at the clock has been taken.
    bool checked() const { return checked_; }
    // The time away found on the first frame (0 when it earned nothing).
    double awaySeconds() const { return awaySeconds_; }

    template <class V>
    void Visit(V& v) {
        v("moneyPerSeat", moneyPerSeat);
        v("moneyPerBar", moneyPerBar);
        v("waiterBonus", waiterBonus);
        v("bodyguardBonus", bodyguardBonus);
        v("awayCapMinutes", awayCapMinutes);
        v("minimumAwaySeconds", minimumAwaySeconds);
        v("owed", owed);
        if constexpr (kWritesRunTimeFields<V>) {
            RunTimeField(v, "ratePerMinute", [this] { return RatePerMinute(); });  // a walk over the scene
            v("awaySeconds", awaySeconds_);
            v("checked", checked_);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    void Check();
    void OnShown(double hiddenSeconds);

    bool checked_ = false;
    double awaySeconds_ = 0;
};

}  // namespace bassline
