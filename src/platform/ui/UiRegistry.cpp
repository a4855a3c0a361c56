/*
 * Turns the sets that components join while active into one index by object, and answers layout
 * and ancestry questions from it. Lookups go through NodeOf, which has Refresh compare the sets'
 * summed revision with the one the index was built at, so a caller need not announce a change.
 * RectOf, CanvasAbove and ButtonAbove climb the transform parents through NodeOf. HierarchyBefore
 * needs no index and reads only transforms and scene order.
 */
#include "platform/ui/UiRegistry.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <vector>

namespace rf {

UiRegistry& UiRegistry::Get() { return Engine::Current().Service<UiRegistry>(); }

namespace {

std::vector<const Transform*> PathFromRoot(const GameObject& o) {
    std::vector<const Transform*> path;
    for (const Transform* t = &o.transform(); t; t = t->parent()) path.push_back(t);
    // Collected from the object upwards, then turned round: the first entry is the root, the last
    // the object itself.
    return {path.rbegin(), path.rend()};
}

// Puts one object's components of a kind in the order the object holds them (a set
// keeps its members in no order); only objects with more than one pay for it.
template <typename T>
void InComponentOrder(std::vector<T*>& list) {
    if (list.size() < 2) return;
    // The whole list must belong to one object, as the ranks are positions among the first entry's
    // siblings.
    const auto& all = list.front()->gameObject().components();
    auto rank = [&](const T* c) {
        return std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.get() == c; }) -
               all.begin();
    };
    std::sort(list.begin(), list.end(), [&](const T* a, const T* b) { return rank(a) < rank(b); });
}

}  // namespace

std::uint64_t UiRegistry::Revision() const {
    // Each set's count only rises, so the sum changes whenever one of them does.
    return canvases.revision() + buttons.revision() + images.revision() + rects.revision() +
           rawImages.revision() + texts.revision();
}

void UiRegistry::Refresh() {
    const std::uint64_t now = Revision();
    // builtAt_ starts at all ones, so the first call builds even when the sum is still 0.
    if (now == builtAt_) return;
    builtAt_ = now;
    // Node pointers handed out earlier die here, so none may be kept across a change to the sets.
    nodes_.clear();
    for (RectTransform* r : rects.items()) nodes_[&r->gameObject()].rect = r;
    for (Canvas* c : canvases.items()) nodes_[&c->gameObject()].canvas = c;
    for (Button* b : buttons.items()) nodes_[&b->gameObject()].button = b;
    for (Image* i : images.items()) nodes_[&i->gameObject()].images.push_back(i);
    for (RawImage* i : rawImages.items()) nodes_[&i->gameObject()].rawImages.push_back(i);
    for (Text* t : texts.items()) nodes_[&t->gameObject()].texts.push_back(t);
    for (auto& [object, node] : nodes_) {
        InComponentOrder(node.images);
        InComponentOrder(node.rawImages);
        InComponentOrder(node.texts);
    }
}

const UiRegistry::Node* UiRegistry::NodeOf(const GameObject& object) {
    Refresh();
    const auto found = nodes_.find(&object);
    return found == nodes_.end() ? nullptr : &found->second;
}

Rect UiRegistry::RectOf(const GameObject& object) {
    const Node* node = NodeOf(object);
    if (node && node->canvas) return RectTransform::CanvasRect();
    Rect parent = RectTransform::CanvasRect();
    const Transform* up = object.transform().parent();
    if (up) {
        const Node* above = NodeOf(up->gameObject());
        // The climb ends at a parent without a registered rectangle: its child is laid out in the
        // whole canvas, whatever lies higher up.
        if (above && above->rect) parent = RectOf(up->gameObject());
    }
    return node && node->rect ? node->rect->RectIn(parent) : parent;
}

Canvas* UiRegistry::CanvasAbove(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Node* node = NodeOf(t->gameObject()); node && node->canvas) return node->canvas;
    return nullptr;
}

Button* UiRegistry::ButtonAbove(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Node* node = NodeOf(t->gameObject()); node && node->button) return node->button;
    return nullptr;
}

bool HierarchyBefore(const GameObject& a, const GameObject& b) {
    // An object is not before itself, which a sort's comparison relies on.
    if (&a == &b) return false;
    const auto pa = PathFromRoot(a);
    const auto pb = PathFromRoot(b);
    if (pa.front() != pb.front())
        return pa.front()->gameObject().sceneOrder() < pb.front()->gameObject().sceneOrder();
    // The roots are equal here, so the search for the fork starts below them. Paths R,A,B and
    // R,A,C stop at 2, where B and C share a parent and their sibling indexes can be compared.
    size_t i = 1;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size()) return true;   // `a` is above `b`
    if (i == pb.size()) return false;  // `b` is above `a`
    return pa[i]->GetSiblingIndex() < pb[i]->GetSiblingIndex();
}

}  // namespace rf
