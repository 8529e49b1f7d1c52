#pragma once

#include "system/ui/NoticePopup.h"

namespace mirel::game {

/// The village gazette: the notice "NOTICE_NEWSPAPER" with its pictures and its column of news. It goes when
/// the player changes place, and takes no other window with it.
class NewspaperPopup : public ui::NoticePopup {
public:
    NewspaperPopup();

    void doClose() override;

private:
    void onCreated() override;
    void onPlaceChanged();
};

} // namespace mirel::game
