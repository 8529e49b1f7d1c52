#pragma once

#include "base/Callback.h"
#include "base/Text.h"

namespace mirel::display {
class DisplayObjectContainer;
class MovieClip;
} // namespace mirel::display
namespace mirel::model {
class PlayerScalarItemType;
}

// Views of scalar texts: "5*GOLD", or a uid alone. What they fill goes on working without them, so nobody
// needs to keep one. None follows later changes of the player's amounts.
namespace mirel::ui {

/// Shows one scalar in a clip's `amount_txt`, `label_txt`, `icon_mc` and `more_btn`, each of them optional.
class PlayerScalarView {
public:
    /// With `knockOver` the icon moves up to the right-aligned amount.
    explicit PlayerScalarView(display::MovieClip* clip, bool knockOver = true);

    void setScalarString(std::string_view text);
    /// Greys the clip when the amount is 0, and clears its filters otherwise.
    void greyOutZero();

private:
    void showAmount(bool hasAmount);
    void offerMore(const model::PlayerScalarItemType& item);

    Weak<display::MovieClip> _clip;
    std::uint32_t _amount = 0;
    bool _knockOver;
};

/// Shows each text in the next of the given clips, and hides the clips that get none or an empty one.
class UseArtPopulateList : public Tracked {
public:
    /// A `tagFilter` keeps only amounts of scalars with a tag that contains it.
    UseArtPopulateList(const Strings& scalars, const std::vector<display::MovieClip*>& clips,
                       std::string_view tagFilter = {}, bool knockOver = true);

    void greyOutZeros();

private:
    std::vector<PlayerScalarView> _views;
};

/// Replaces a parent's children by one new clip for each text: a row around its origin, or a column.
class MakeArtPopulateList : public Tracked {
public:
    using ItemArt = std::shared_ptr<display::MovieClip> (*)();

    /// The `ItemArt` of a class whose constructor takes a skin and offers it as `sprite`.
    template <class Holder>
    static std::shared_ptr<display::MovieClip> artOf() {
        return Holder().sprite;
    }

    /// `alignment` is "horizontal" or "vertical". The multiplier counts only together with a filter.
    MakeArtPopulateList(display::DisplayObjectContainer& parent, int size, int padding,
                        std::string_view alignment, const Strings& scalars, ItemArt itemArt,
                        std::string_view tagFilter = {}, std::uint32_t multiplier = 1);
};

/// Shows what the player has in each child that is named "SCALAR_" and a uid.
class AutoPopulateUI : public Tracked {
public:
    explicit AutoPopulateUI(display::DisplayObjectContainer& clip, bool knockOver = true);
};

/// Fills a holder with a scalar's icon, unless it shows or awaits that icon already.
void showScalarIcon(display::MovieClip& holder, const model::PlayerScalarItemType& item);

} // namespace mirel::ui
