/*
 * Ties a sound's file names and loop flag to their columns.
 */
#include "model/content/SoundFile.h"

#include "model/content/ColumnTable.h"

namespace mirel::sound {

const model::ColumnTable& SoundFile::columns() const {
    // `loop` is bound as text, and isLooped() accepts exactly "true": "True" or "1" means no loop.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"filelist", &SoundFile::filelist},
                                              {"loop", &SoundFile::loop},
                                          }};
    return table;
}

} // namespace mirel::sound
