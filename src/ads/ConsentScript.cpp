/*
 * Runs the consent dialog and leads on to the next scene. Start reads the stored answer and either
 * moves on by itself or shows the dialog and waits. The answers and the two policy links can then
 * be called by name through the Operations table.
 */
#include "ads/ConsentScript.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/ShowHide.h"
#include "progress/SaveKeys.h"

namespace rf {

void ConsentScript::Start() {
    const auto& children = transform().children();
    dialog = children.empty() ? nullptr : &children.front()->gameObject();
    // A key that was never stored reads as 0, so a first launch shows the dialog. No() also serves
    // the player who agreed earlier, because it hides and loads without writing to the store.
    if (Engine::Current().store().GetInt(keys::kIsFirstTime, 0) != 0)
        No();
    else
        SetShown(dialog, true, "ConsentScript.dialog");
}

void ConsentScript::Yes() {
    Engine::Current().store().SetInt(keys::kIsFirstTime, 1);
    SetShown(dialog, false, "ConsentScript.dialog");
    SceneManager::LoadScene(nextSceneIndex);
}

void ConsentScript::No() {
    SetShown(dialog, false, "ConsentScript.dialog");
    SceneManager::LoadScene(nextSceneIndex);
}

void ConsentScript::openPrivacyPolicy() { Device::OpenURL(PrivacyPolicyLink); }
void ConsentScript::openTermPolicy() { Device::OpenURL(TermConditionsLink); }

// Bindings find a method by these strings, so changing one breaks those that use it. The table is
// built once, on the first call, and shared by all instances.
const OpTable* ConsentScript::Operations() const {
    static const OpTable table = OpTable::For<ConsentScript>()
                                     .Add("Yes", &ConsentScript::Yes)
                                     .Add("No", &ConsentScript::No)
                                     .Add("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
                                     .Add("openTermPolicy", &ConsentScript::openTermPolicy);
    return &table;
}

}  // namespace rf
