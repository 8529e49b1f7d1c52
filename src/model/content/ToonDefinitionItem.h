#pragma once

#include "base/Numbers.h"
#include "model/content/StringList.h"

#include <cstdint>

namespace mirel::game {

/// A row of the table "Equipables": something a toon carries while it works.
class EquipableItem : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// The skeleton node that carries it.
    std::string target;
    std::string modelFile;
    std::string artFile;
};

/// A row of the table "CharacterDefinition": the figure and the pace of a toon.
class ToonDefinitionItem : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    void setIcon(std::string_view fileName);
    /// Empty, with an error in the log, for a row without an icon.
    std::string getIconURN() const;

    std::uint32_t walk_speed = 0;
    std::uint32_t run_speed = 0;
    double character_scale = NOT_A_NUMBER;
    double anim_interval_s = NOT_A_NUMBER;
    double range = NOT_A_NUMBER;
    std::string buildable;
    std::string body_file;
    std::string body_texture;
    Strings head_texture;
    /// Entries read "name=file", with further files joined by "*".
    Strings anims;
    const model::StringValue* label = model::NO_VALUE;

private:
    std::string _icon;
};

/// The table "CharacterDefinition".
class ToonDefinitionCodec : public model::Codec<ToonDefinitionItem> {
public:
    ToonDefinitionItem& getItemType(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
