/*
 * Finds a graphic's rectangle transform, null when its transform is another kind, and its
 * outermost canvas.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace bassline {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return Canvas::RootCanvasOf(*transform()); }

}  // namespace bassline
