#pragma once
// The welcome-back panel: when the club earned money while the game was closed (AwayEarnings
// holds it as `owed`), a card in the style of the end panels shows "WELCOME BACK", the time
// away and the amount beside the money note; its button collects the money, which flies into
// the money counter as a few notes. Under a minute away nothing was earned and nothing shows.
// It comes back whenever money is owed again (a stretch left alone in an open game).
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Button;
class FieldReader;
class RectTransform;
class Text;

class WelcomeBack : public Behaviour {
public:
    static inline Ref<WelcomeBack> instance;

    // Designer-set.
    Ref<GameObject> panel;            // the dimmed screen and the card; hidden until money waits
    Ref<Text> timeText;               // "You were away 1 h 5 min"
    Ref<Text> amountText;             // the amount, beside the note
    Ref<Button> collectButton;        // "COLLECT"
    Ref<RectTransform> noteStart;     // the card's note: where the flying notes leave from
    Ref<RectTransform> noteTarget;    // the money counter's note: where they land
    std::vector<Ref<RectTransform>> flyingNotes;  // hidden notes, flown on collecting
    float flightSeconds = 0.5f;
    float flightStagger = 0.06f;      // between one note's start and the next

    void Awake() override;
    void Start() override;
    void Update() override;

    // Collects the money waiting (the button's action); the amount credited.
    int32_t Collect();
    bool isShown() const { return shown_; }  // up now
    int32_t shownAmount() const { return shownAmount_; }

    // "45 min", "1 h 5 min", "3 days": the time away as the panel writes it.
    static std::string AwayText(double seconds);

    template <class V>
    void Visit(V& v) {
        v("panel", panel);
        v("timeText", timeText);
        v("amountText", amountText);
        v("collectButton", collectButton);
        v("noteStart", noteStart);
        v("noteTarget", noteTarget);
        v("flyingNotes", flyingNotes);
        v("flightSeconds", flightSeconds);
        v("flightStagger", flightStagger);
        if constexpr (kWritesRunTimeFields<V>) {
            v("shown", shown_);
            v("amount", shownAmount_);
            v("collected", collected_);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    void Show(int32_t amount, double awaySeconds);
    void FlyNotes();

    bool shown_ = false;
    int32_t shownAmount_ = 0;
    int32_t collected_ = 0;  // credited by this panel in this run
};

}  // namespace bassline
