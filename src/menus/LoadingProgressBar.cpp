/*
 * Copies the progress reading to the bar once both are set.
 */
#include "menus/LoadingProgressBar.h"

#include "platform/ui/Image.h"

namespace rf {

void LoadingProgressBar::Update() {
    if (bar && progress) bar->SetFillAmount(progress());
}

}  // namespace rf
