#pragma once

#include "foundation/Mutator.h"
#include "model/content/CollectionType.h"

namespace mirel::display {
class MovieClip;
}

namespace mirel::game {

/// A toast that shows how far a collection has come. It fades in when it is created, and soon out again.
class CollectionIndicator : public Tracked {
public:
    explicit CollectionIndicator(std::string_view collectionUid);

    const std::shared_ptr<display::MovieClip>& sprite() const { return _sprite; }
    void update();
    /// The slot at which a flying item aims.
    display::MovieClip* getDooberTarget(std::string_view itemUid) const;

private:
    void onCreated() override;
    display::MovieClip* slot(std::size_t index) const;
    void fadeTo(double alpha, Callback<> onEnd);
    void linger();
    void leave();

    const CollectionType& _collection;
    std::shared_ptr<display::MovieClip> _sprite;
    Mutator _fade;
};

} // namespace mirel::game
