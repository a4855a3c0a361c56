/*
 * Configures the shared ItemSelection with the tree save keys and prices; form 0 costs nothing.
 */
#include "menus/TreeSelection.h"

#include "progress/SaveKeys.h"

namespace rf {

TreeSelection::TreeSelection()
    : ItemSelection({"TreeSelection", keys::kTreeIndex, &keys::TreePurchaseKey, 6,
                     {0, 5000, 10000, 12000, 15000, 20000}}) {}

void TreeSelection::Awake() { instance = this; }

}  // namespace rf
