#pragma once
// What the club earns while the game is closed, or open and left alone. On the level's first
// frame it asks the kept-fields store when the level was last seen running (the wall-clock
// stamp of its last write) and credits, as `owed`, a rate per minute derived from the club as it
// stands, times the minutes away, up to a cap. `owed` is kept with the balance, so collecting it
// (the credit, `owed` back to 0 and the new stamp) is one write of the store: a kill can neither
// pay it twice nor lose it. A stamp that is not a number or lies in the future (a clock set
// back) counts as "just now", with one warning; a new level, never seen before, earns nothing.
// An open game left without a touch for `idleAwaySeconds` or more counts that stretch as time
// away too, credited on the next touch (or at quit, for the next start) through the same path,
// CountTimeAway, that any other time the club was not seen played will take.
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
    float idleAwaySeconds = 300;      // an open game without a touch this long counts as away

    // Kept: earned away and not yet collected.
    int32_t owed = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;

    // The rate the club as it stands earns away, in money per minute.
    float RatePerMinute() const;
    // The money `seconds` away earn at `ratePerMinute` with this cap (whole money, rounded down).
    int32_t AmountFor(float ratePerMinute, double seconds) const;
    // Credits `owed` to the balance, sets it to 0 and writes the store at once; the amount.
    int32_t Collect();
    // Counts `seconds` the club ran unseen (closed, open without a touch; hidden on a phone) as
    // time away: the club's rate for them goes into `owed`, within the cap that money already
    // owed counts towards, and the store is written at once, so the credit and the new stamp go
    // out together. Under `minimumAwaySeconds` nothing is counted. The welcome-back panel then
    // shows what is owed.
    void CountTimeAway(double seconds);

    // Whether the first frame's look at the clock has been taken.
    bool checked() const { return checked_; }
    // The last time away counted (0 when none earned anything).
    double awaySeconds() const { return awaySeconds_; }
    // Seconds of unscaled time since the last touch.
    double idleSeconds() const { return idleSeconds_; }

    template <class V>
    void Visit(V& v) {
        v("moneyPerSeat", moneyPerSeat);
        v("moneyPerBar", moneyPerBar);
        v("waiterBonus", waiterBonus);
        v("bodyguardBonus", bodyguardBonus);
        v("awayCapMinutes", awayCapMinutes);
        v("minimumAwaySeconds", minimumAwaySeconds);
        v("idleAwaySeconds", idleAwaySeconds);
        v("owed", owed);
        if constexpr (kWritesRunTimeFields<V>) {
            RunTimeField(v, "ratePerMinute", [this] { return RatePerMinute(); });  // a walk over the scene
            v("awaySeconds", awaySeconds_);
            v("checked", checked_);
            v("idleSeconds", idleSeconds_);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    void Check();
    void WatchTouches();
    // Back in sight after a while out of it (a phone's home button, its screen locked).
    void OnShown(double hiddenSeconds);
    // Adds what `seconds` away earn to `owed`, within the cap; the new `owed`.
    int32_t Credit(double seconds);

    bool checked_ = false;
    double awaySeconds_ = 0;
    double idleSeconds_ = 0;
};

}  // namespace bassline
