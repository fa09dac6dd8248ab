#pragma once
// A bounded integer that saves itself on every change. Record: amount, int32 LE.
#include <cstdint>
#include <limits>

#include "engine/core/event.h"
#include "game/persistence/saveable.h"

namespace bassline {

class Resource : public Saveable {
public:
    std::int32_t maximum = std::numeric_limits<std::int32_t>::max();
    std::int32_t minimum = 0;
    std::int32_t amount = 0;
    Event<int> OnValueChanged;  // the new value, whenever it is set or loaded

    // Initialize with the asset's name, then load the saved amount.
    void OnEnable() override;

    std::int32_t Maximum() const { return maximum; }
    void SetMaximum(std::int32_t value) { maximum = value; }  // no re-clamp, no save
    std::int32_t Amount() const { return amount; }
    // Clamps to minimum..maximum, stores, raises OnValueChanged, saves.
    void SetAmount(std::int32_t value);

    void Increase(std::int32_t increaseAmount);
    void MaximumIncrease();
    void Decrease(std::int32_t count);
    void ResetValue();

    void WriteData(BinaryWriter& writer);
    void ReadData(BinaryReader& reader);

    template <class V>
    void Visit(V& v) {
        v("maximum", maximum);
        v("minimum", minimum);
        v("amount", amount);
    }

private:
    // Below the minimum gives the minimum, else above the maximum gives the maximum (so a
    // minimum above the maximum wins).
    std::int32_t Clamp(std::int64_t value) const;
    void SaveRecord();
};

}  // namespace bassline
