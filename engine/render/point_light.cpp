/*
 * Lists a light in the render world while it is enabled and checks its fields; without a render
 * world, listing and removal do nothing.
 */
#include "engine/render/point_light.h"

#include <string>

#include "engine/content/field_reader.h"
#include "engine/render/render_world.h"

namespace bassline {

PointLight::~PointLight() {
    if (RenderWorld* world = RenderWorld::Get()) world->pointLights.Remove(this);
}

void PointLight::OnEnable() {
    if (RenderWorld* world = RenderWorld::Get()) world->pointLights.Add(this);
}

void PointLight::OnDisable() {
    if (RenderWorld* world = RenderWorld::Get()) world->pointLights.Remove(this);
}

void PointLight::Validate(const FieldReader& fields) const {
    // Written as a negated comparison so that NaN fails as well.
    if (!(range > 0)) fields.Fail("range", "must be above 0, got " + std::to_string(range));
    if (!(intensity >= 0)) fields.Fail("intensity", "must not be negative, got " + std::to_string(intensity));
}

}  // namespace bassline
