/*
 * Defines the single object behind each asset kind; kinds are compared by address, so other code
 * has to refer to these objects.
 */
#include "engine/assets/AssetEnum.h"

namespace mirel::engine {

// `constinit` demands a value made at compile time, so initializers of globals elsewhere can use
// it in whatever order they run. The second argument is the text of both `type` and `toString`;
// `imageicon` stays empty.
constinit const AssetEnum AssetEnum::ASSET_TEMPLATE{1, "Template", "Represents a template entity."};
constinit const AssetEnum AssetEnum::ASSET_SCRIPT{2, "Script", "Represents a script entity."};
constinit const AssetEnum AssetEnum::ASSET_SOUND{3, "Sound", "Represents a sound entity."};
// The text is "Image", unlike the constant's name.
constinit const AssetEnum AssetEnum::ASSET_SPRITE{4, "Image", "Represents a sprite or art entity."};
constinit const AssetEnum AssetEnum::ASSET_TILE{5, "Tile", "Represents a tile entity."};
constinit const AssetEnum AssetEnum::ASSET_MODULE{6, "Module", "Represents a module entity."};
constinit const AssetEnum AssetEnum::ASSET_PLACE{7, "Place", "Represents a place entity."};
constinit const AssetEnum AssetEnum::ASSET_GATE{8, "Gate", "Represents a gate entity."};
constinit const AssetEnum AssetEnum::ASSET_WINSTYLE{9, "Winstyle", "Represents a winstyle entity."};
constinit const AssetEnum AssetEnum::ASSET_LAYOUT{10, "Layout", "Represents a layout entity."};
constinit const AssetEnum AssetEnum::ASSET_CSS{11, "CSS Style", "Represents a CSS Layout"};
constinit const AssetEnum AssetEnum::ASSET_TILETYPE{12, "Tile Type", "Represents a tile type entity."};
constinit const AssetEnum AssetEnum::ASSET_OBJECT{13, "Object", "Represents an object."};
constinit const AssetEnum AssetEnum::ASSET_FOLDER{14, "Folder", "Represents an asset folder."};
// The IDs jump from 14 to 99, so they are no indexes into a table of the kinds.
constinit const AssetEnum AssetEnum::ASSET_MANAGER{99, "Manager", "Represents an asset manager."};

} // namespace mirel::engine
