#include "game/persistence/resource.h"

#include <algorithm>

#include "engine/core/debug.h"

namespace bassline {

void Resource::OnEnable() {
    Initialize(assetName());
    try {
        Load([this](BinaryReader& reader) { ReadData(reader); });
    } catch (const std::exception& e) {
        Debug::LogError("Could not load " + SaveName() + ": " + e.what());
    }
}

std::int32_t Resource::Clamp(std::int64_t value) const {
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return static_cast<std::int32_t>(value);
}

void Resource::SetAmount(std::int32_t value) {
    amount = Clamp(value);
    OnValueChanged.Raise(amount);
    SaveRecord();
}

void Resource::Increase(std::int32_t increaseAmount) {
    if (amount >= maximum) return;
    // The sum is formed in 64 bits, so it saturates at the bound instead of wrapping.
    const std::int64_t sum = static_cast<std::int64_t>(amount) + Clamp(increaseAmount);
    SetAmount(static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max())));
}

void Resource::MaximumIncrease() {
    if (amount < maximum) SetAmount(maximum);
}

void Resource::Decrease(std::int32_t count) {
    if (minimum >= amount) return;
    const std::int64_t difference = static_cast<std::int64_t>(amount) - count;
    SetAmount(static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                                                         std::numeric_limits<std::int32_t>::max())));
}

void Resource::ResetValue() { SetAmount(minimum); }

void Resource::WriteData(BinaryWriter& writer) { writer.Write(amount); }

void Resource::ReadData(BinaryReader& reader) {
    amount = reader.ReadInt32();  // taken as it is: no clamping until the next change
    OnValueChanged.Raise(amount);
}

void Resource::SaveRecord() {
    // A failed save must not stop the game; the previous save file stays as it was.
    try {
        Save([this](BinaryWriter& writer) { WriteData(writer); });
    } catch (const std::exception& e) {
        Debug::LogError("Could not save " + SaveName() + ": " + e.what());
    }
}

}  // namespace bassline
