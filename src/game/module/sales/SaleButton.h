#pragma once

#include "base/Events.h"
#include "foundation/Quiesce.h"

#include <cstdint>

namespace mirel::display {
class MovieClip;
}

namespace mirel::game {

/// "01 d 02 h left": the two largest units of the time left, each padded to two digits.
std::string saleCountdownText(std::int32_t seconds);

/// The top bar's sale button. It shows while a sale has time left and the player is at home, counts the time
/// down each second in its `timeLeft_txt`, if it has one, and opens the premium page of the market when tapped.
class SaleButton : public Tracked {
public:
    explicit SaleButton(display::MovieClip& art);

private:
    void onCreated() override;
    void update();
    void show();
    void hide();
    void tick();
    void onClick();
    void holdCaption();

    Weak<display::MovieClip> _art;
    Quiesce _countdown;
};

} // namespace mirel::game
