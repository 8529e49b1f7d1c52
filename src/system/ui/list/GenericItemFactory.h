#pragma once

#include "system/ui/carousel/Carousel.h"
#include "system/ui/list/GenericRow.h"

namespace mirel::ui {

/// Turns any rows into the items of a paged carousel: each is a skin whose well-known children are filled
/// from its row.
class GenericItemFactory : public IItemRenderFactory {
public:
    /// Sales that are not running are left out. Sorting is by `sortOrder`, highest first, else by uid.
    GenericItemFactory(std::string artClass, std::vector<GenericRow> rows, bool autoSort = true);

    /// The form in which the front controller holds this class.
    static std::shared_ptr<IItemRenderFactory> make(const std::string& artClass,
                                                    std::vector<GenericRow> rows);

    int itemAmount() const override { return static_cast<int>(_data.size()); }
    /// Null while the skin's library has not loaded.
    std::shared_ptr<display::DisplayObject> create(int index) override;

private:
    std::string _artClass;
    std::vector<GenericRow> _data;
};

} // namespace mirel::ui
