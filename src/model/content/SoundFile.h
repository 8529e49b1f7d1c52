#pragma once

#include "model/content/BaseItem.h"

namespace mirel::sound {

/// A row of the table "SoundFile": a sound key and the files that take turns serving it.
class SoundFile : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    bool isLooped() const { return loop == "true"; }

    /// A name N stands for the file "sound/N.mp3".
    Strings filelist;
    std::string loop;
};

} // namespace mirel::sound
