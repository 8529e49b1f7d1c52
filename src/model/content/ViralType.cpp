/*
 * Ties a feed post's texts and picture to their columns and gives the picture's address.
 */
#include "model/content/ViralType.h"

#include "model/content/ColumnTable.h"
#include "model/content/RowFiles.h"

namespace mirel::game {

const model::ColumnTable& ViralType::columns() const {
    // The four texts start as null rather than as NO_VALUE, so test them for null before reading.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"body", &ViralType::body},
                                              {"header", &ViralType::header},
                                              {"linkTitle", &ViralType::linkTitle},
                                              {"linkBody", &ViralType::linkBody},
                                              {"image", &ViralType::image},
                                          }};
    return table;
}

std::string ViralType::getImageURN() const {
    // A post can do without a picture, hence the variant that merely warns.
    return optionalIconUri(*this, image, "null image for ViralType : ");
}

} // namespace mirel::game
