/*
 * Keeps a text in step with a resource: it listens for changes while enabled and rereads the
 * amount on each one.
 */
#include "game/ui/level_text_viewer.h"

#include "engine/core/game_object.h"
#include "engine/core/string_format.h"
#include "engine/ui/text.h"

namespace bassline {

void LevelTextViewer::OnEnable() {
    if (Resource* resource = levelProgression.get()) resource->OnValueChanged.Add(this, &LevelTextViewer::SetText);
}

void LevelTextViewer::OnDisable() {
    if (Resource* resource = levelProgression.get())
        resource->OnValueChanged.Remove(this, &LevelTextViewer::SetText);
}

void LevelTextViewer::Start() {
    levelText = gameObject()->GetComponent<Text>();
    // Writes the starting value without waiting for a change; the 0 is ignored.
    SetText(0);
}

void LevelTextViewer::SetText(int) {
    Text* text = levelText.get();
    const Resource* resource = levelProgression.get();
    // A change that comes while no text is set is dropped.
    if (!text || !resource) return;
    text->text = Format("Current level: {0}", resource->Amount());
}

}  // namespace bassline
