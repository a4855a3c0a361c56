#pragma once

#include "menus/ItemSelection.h"

namespace rf {

// The tree-form panel: forms 0 to 5 through the arrows; prices 5000, 10000, 12000,
// 15000 and 20000 coins; "TreeIndex" and "tree1".."tree5".
class TreeSelection : public ItemSelection {
public:
    static inline Ref<TreeSelection> instance;

    TreeSelection();
    void Awake() override;
};

}  // namespace rf
