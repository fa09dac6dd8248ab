/*
 * Gives a pooled or newly made item its kind and switches on the matching model. The models are
 * children of the item's first child, and their places there are fixed by the constants below, so
 * the template's child order and these constants must change together.
 */
#include "game/carry/beverage_item.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace bassline {
namespace {

// Model children of the first child, in the template's order.
constexpr int kBlueModel = 0;
constexpr int kRedModel = 1;
constexpr int kGreenModel = 2;
constexpr int kRecordModel = 3;

// Child places differ from the enum's values: red is stored as 2 but is child 1. A kind without a
// model gives -1.
int ModelIndexFor(EOrderType type) {
    switch (type) {
        case EOrderType::record: return kRecordModel;
        case EOrderType::red: return kRedModel;
        case EOrderType::green: return kGreenModel;
        case EOrderType::blue: return kBlueModel;
        default: return -1;
    }
}

}  // namespace

void BeverageItem::SetItemType(EOrderType _type) {
    // Looked up afresh on each call; an item without children gets null and shows no model.
    modelParent = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    // Stored before the checks below, so the kind is kept even when no model can be shown.
    orderType = _type;
    if (_type == EOrderType::empty) {
        Debug::LogWarning("Empty Object Spawned!");
        return;
    }
    const int index = ModelIndexFor(_type);
    if (index < 0 || !modelParent || index >= modelParent->childCount()) return;
    // Only switches a model on; the others are not hidden here.
    modelParent->GetChild(index)->gameObject()->SetActive(true);
}

}  // namespace bassline
