/*
 * Maps the columns of a notice and decides whether its popup may show. The decision combines the
 * row's own settings with the scalar value that the caller passes in, so the row itself keeps no
 * record of what the player has seen.
 */
#include "model/content/NoticeType.h"

#include "model/content/ColumnTable.h"
#include "model/content/RowFiles.h"
#include "model/content/ViralType.h"
#include "model/content/WindowTransitionsType.h"

namespace mirel::hud {

const model::ColumnTable& NoticeType::columns() const {
    static const model::ColumnTable table{PlayerScalarItemType::columns(),
                                          {
                                              {"artClass", &NoticeType::artClass},
                                              {"openCommand", &NoticeType::openCommand},
                                              {"viral", &NoticeType::viral},
                                              {"icon2", &NoticeType::icon2},
                                              {"showOnce", &NoticeType::showOnce},
                                              {"sortOrder", &NoticeType::sortOrder},
                                              {"transitionType", &NoticeType::transitionType},
                                              {"closeTimer", &NoticeType::closeTimer},
                                              {"autoShowRequirement", &NoticeType::autoShowRequirement},
                                              {"heading", &NoticeType::heading},
                                              {"title", &NoticeType::title},
                                              {"confirm", &NoticeType::confirm},
                                              {"cancel", &NoticeType::cancel},
                                              {"contentCarouselClasses", &NoticeType::contentCarouselClasses},
                                              {"contentItemClasses", &NoticeType::contentItemClasses},
                                          }};
    return table;
}

// A notice is held back only if all three conditions hold: it shows once, its value is above 1000,
// and it has a skin. With `showOnce` as "True" and a skin, a value of 1 shows it and 2000 does
// not; exactly 1000 still shows. A row without `artClass` is never held back here.
bool NoticeType::showPopup(double scalar) const {
    // Lies between 1, the value of a pending notice, and 2000, that of an acknowledged one.
    constexpr double SEEN_ABOVE = 1000;
    // Case is ignored, as it is by the rule that marks the notice as seen.
    return !(equalsIgnoreCase(showOnce, "true") && scalar > SEEN_ABOVE && !artClass.empty());
}

std::string NoticeType::getIcon2URN() const {
    return game::requiredIconUri(*this, icon2, "null iconURL for PlayerScalarItem : ");
}

} // namespace mirel::hud
