#pragma once
// The ears of the mix, on the camera as a rule: spatial sources are placed left or right by
// their direction from it and fall quieter with their distance. The listener enabled last is
// the one heard; with none, spatial sources play in the middle at their own volume.
#include <type_traits>

#include "engine/core/behaviour.h"

namespace bassline {

class AudioMixer;
class FieldReader;
class FieldWriter;

class AudioListener : public Behaviour {
public:
    // A source this many degrees to the side, or more, is heard from one speaker alone; nearer
    // the middle it leans that way in proportion. A phone's portrait screen spans some 20
    // degrees either side of the middle.
    float fullPanAngle = 40;

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("fullPanAngle", fullPanAngle);
        if constexpr (std::is_same_v<V, FieldWriter>) v.Computed("isHeard", [this] { return IsHeard(); });  // the dump only
    }
    void Validate(const FieldReader& reader) const override;
    // Whether the mix is heard through this one now.
    bool IsHeard() const;

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;  // set while the mixer counts this among its listeners
};

}  // namespace bassline
