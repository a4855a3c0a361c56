#pragma once

#include "ads/StoreLinks.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace rf {

class Button;
class Text;

// The star rating prompt: lights the stars up to the one pressed, thanks the player,
// sends four- and five-star players to the game's page in the store (and remembers
// that under "rateus"), and closes itself after any rating.
class RateUsHelper : public Component {
public:
    std::vector<Ref<Button>> startButtons;  // first star first; each carries an Image
    std::string rateUsGoldStarts;           // the sprite of a lit star
    Ref<Text> infoText;
    // The game's own application identifier, the "id" of its store page.
    std::string applicationIdentifier{kApplicationIdentifier};

    // `starts` counted from 1. A count beyond the star buttons lights them all.
    void RateUs(int starts);
    // Lights the stars 0 to `lenght` inclusive; -1 lights none.
    void FillStart(int lenght);
    void MoreApps(std::string url);

    std::string StorePage() const;

    const OpTable* Operations() const override;
};

}  // namespace rf
