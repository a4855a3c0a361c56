#include "platform/ui/UiRegistry.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <vector>

namespace rf {

UiRegistry& UiRegistry::Get() { return Engine::Current().Service<UiRegistry>(); }

namespace {

std::vector<const Transform*> PathFromRoot(const GameObject& o) {
    std::vector<const Transform*> path;
    for (const Transform* t = &o.transform(); t; t = t->parent()) path.push_back(t);
    return {path.rbegin(), path.rend()};
}

}  // namespace

bool HierarchyBefore(const GameObject& a, const GameObject& b) {
    if (&a == &b) return false;
    const auto pa = PathFromRoot(a);
    const auto pb = PathFromRoot(b);
    if (pa.front() != pb.front())
        return pa.front()->gameObject().sceneOrder() < pb.front()->gameObject().sceneOrder();
    size_t i = 1;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size()) return true;   // `a` is above `b`
    if (i == pb.size()) return false;  // `b` is above `a`
    return pa[i]->GetSiblingIndex() < pb[i]->GetSiblingIndex();
}

}  // namespace rf
