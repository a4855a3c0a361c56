/*
 * Draws random indices until one is neither in `previous` nor equal to `last`, then gives that
 * texture to the renderer's material. `previous` holds the indices used in the current cycle and
 * is emptied once it holds them all.
 */
#include "effects/SpriteChanger.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Random.h"

#include <algorithm>

namespace rf {

void SpriteChanger::OnEnable() { SelectRandomEffect(); }

void SpriteChanger::SelectRandomEffect() {
    const int count = static_cast<int>(sprites.size());
    if (count < 2) {
        LogOnce("SpriteChanger on \"" + gameObject().name + "\": needs two textures, has " +
                std::to_string(count));
        if (count == 1 && mat) mat->SetTexture(sprites.front());
        return;
    }
    int a = 0;
    do {
        // With three sprites and `previous` at 1, 2, 0, the list is emptied here and `last` = 0
        // leaves 1 or 2 to draw.
        if (static_cast<int>(previous.size()) >= count) previous.clear();
        a = Random::Range(0, count);
    } while (std::find(previous.begin(), previous.end(), a) != previous.end() || a == last);
    previous.push_back(a);
    last = a;
    if (mat)
        mat->SetTexture(sprites[static_cast<size_t>(a)]);
    else LogOnce("SpriteChanger on \"" + gameObject().name + "\": no material to change");
}

const OpTable* SpriteChanger::Operations() const {
    static const OpTable table =
        OpTable::For<SpriteChanger>().Add("SelectRandomEffect", &SpriteChanger::SelectRandomEffect);
    return &table;
}

}  // namespace rf
