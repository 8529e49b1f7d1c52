/*
 * Applies tag lines about the ground, tile art, camera, heights and interaction table to the
 * current place. Handlers read their fields by position and hand them on, mostly to the layout,
 * the place view or the camera model, which keep the result; apart from the table loader they hold
 * no state. Camera settings are stored as server values. The two lines that end a stage of setup
 * carry no data and just tell the loading model or the spawn manager to go on. Some lines are
 * accepted though their values are not used, so that they count as handled.
 */
#include "engine/Command.h"
#include "engine/display/CameraModel.h"
#include "engine/display/Layout.h"
#include "engine/display/PlaceView.h"
#include "engine/loading/WorldLoadingModel.h"
#include "engine/place/SPlaceOld.h"
#include "engine/place/WorldArt.h"
#include "engine/tags/TagHandler.h"
#include "game/module/ResourceBundleModule.h"
#include "game/module/interaction/InteractionGuide.h"
#include "game/module/physics/BlockingTileManager.h"
#include "game/module/physics/TileSpawnManager.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "iso/world/ExploreGrid.h"
#include "loading/CMS.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "model/content/Location.h"

#include <fmt/format.h>

// The tags that set up and change the current place. Each handler's comment lists its fields.
namespace mirel::engine {
namespace {

// Returns the shared camera model itself and not a copy, so values set through it stay.
CameraModel& camera() {
    return Command::instance().universum().camera;
}

// The ground.

/// Image address.
bool P_Map(const TagFields& fields) {
    Command::instance().placeView().loadMapFromURL(fields.text(0));
    return true;
}

/// Type, block number, block count, Base64 text.
bool P_MapBlock(const TagFields& fields) {
    // The layout judges the block, and its answer becomes the validity of the line.
    return Command::layout().fromPMapBlock(fields.text(0), fields.integer(1), fields.integer(2),
                                           fields.text(3));
}

/// Style index, address, blocking, name.
bool P_Tile(const TagFields& fields) {
    // Read as unsigned, so a negative index wraps to a very large one ("-1" becomes 4294967295)
    // and the one upper limit is enough to check.
    const auto index = fields.unsignedInteger(0);
    if (index > PlaceView::MAX_TILE_INDEX) {
        Log::error(fmt::format("bad tile index received: {}", index));
        return false;
    }
    // Blocking is a number here: 1 or more blocks, while 0, a negative number or an absent field
    // doesn't.
    Command::instance().placeView().fromPTile(index, fields.text(1), fields.integer(2) >= 1, fields.text(3));
    return true;
}

/// x, y, width, height, style ids row by row.
bool P_TileChunk(const TagFields& fields) {
    // Kept in 64 bits so that the product can't overflow. In 32 bits, 65536 by 65536 would come to
    // 0 and pass the check below with no ids at all.
    const std::uint64_t width = fields.unsignedInteger(2);
    const std::uint64_t count = width * fields.unsignedInteger(3);
    const auto styleIds = fields.list(4);
    // With too few ids the whole chunk is refused before any tile changes. Surplus ids are
    // ignored.
    if (count > styleIds.size())
        return false;

    // Goes through the ids row by row: at width 3, item 4 lands at column 4 % 3 = 1 and row 4 / 3
    // = 1. A width of 0 makes the count 0, so the loop never divides by it.
    for (std::uint64_t i = 0; i < count; ++i)
        Command::layout().tileChange(fields.unsignedInteger(0) + i % width,
                                     fields.unsignedInteger(1) + i / width, toUint(styleIds[i]));
    return true;
}

/// x, y, style id.
bool P_TileChange(const TagFields& fields) {
    // A single change goes through the blocking tile manager, whereas a chunk calls the layout for
    // each tile.
    game::BlockingTileManager::instance().updateTile(fields.unsignedInteger(0), fields.unsignedInteger(1),
                                                     fields.unsignedInteger(2));
    return true;
}

// The counterpart of O_ObjectsComplete for the place itself. Without a load in progress it does
// nothing and is still valid.
bool P_AssetsComplete(const TagFields&) {
    if (auto* load = Command::instance().worldLoadingModel())
        load->placeReady();
    return true;
}

/// Kind, art ids, chance in percent, tint colour, tint intensity.
bool P_TileSpawnSet(const TagFields& fields) {
    // "-1:-1" stands for a set without art and must not be taken for an art id.
    auto sprites = fields.text(1) == "-1:-1" ? Strings() : fields.list(1);
    // The chance arrives in percent and is stored as a fraction: 25 becomes 0.25.
    Command::layout().tileSpawnManager().addTileSpawnSet({fields.text(0), std::move(sprites),
                                                          fields.number(2) / 100, fields.unsignedInteger(3),
                                                          fields.number(4)});
    return true;
}

// Carries no set of its own. The sets have come before it, one for each P_TILESPAWNSET line.
bool P_TileSpawnsCreated(const TagFields&) {
    Command::layout().tileSpawnManager().initializeTileSpawn();
    return true;
}

/// Texture file name, grid size.
bool P_ExploreTile(const TagFields& fields) {
    // The art id is the file name without its extension: "fog.png" gives "fog".
    const auto& file = fields.text(0);
    const auto artId = before(file, ".");
    // Art that the directory already knows is not registered again, so the line may be repeated.
    // An empty name registers nothing, but is still passed to the grid below.
    if (!artId.empty() && !gpurenderer::ArtDirectory::instance().getArtAsset(artId))
        registerArt({.id = artId,
                     .address = loading::CMS::getFileUri("terrain/" + file),
                     .registration = gpurenderer::ArtAsset::REG_POINT_UPPER_LEFT,
                     .preload = true});

    // Comes after the registration, so that the grid never names art which the directory has yet
    // to learn of.
    auto& grid = iso::ExploreGrid::instance();
    grid.exploreTileID = artId;
    grid.setExploreGridTileSize(fields.integer(1));
    return true;
}

/// Mode, included tile ids, excluded tile ids.
bool P_Grid(const TagFields& fields) {
    const bool listsTiles = fields.integer(0) == 1;
    // Mode 1 without any lists leaves the current lists as they are.
    if (listsTiles && fields.size() == 1)
        return true;
    // Both lists are replaced together. Any mode other than 1 empties them, and in mode 1 an
    // absent list counts as empty.
    Command::layout().setIncludedTiles(listsTiles ? fields.list(1) : Strings());
    Command::layout().setExcludedTiles(listsTiles ? fields.list(2) : Strings());
    return true;
}

/// Location uid.
bool P_LoadResourceBundle(const TagFields& fields) {
    // An unknown location loads nothing and is not an error.
    if (const auto* location = model::Model::instance().locationCodec().find(fields.text(0)))
        loading::ResourceBundleModule::instance().loadResourceBundle(location->resourceBundle);
    return true;
}

// The camera.

/// x, y, z, angle, absolute.
bool P_Camera(const TagFields& fields) {
    // The last field is compared as a number, so "1.0" counts as absolute too, which it wouldn't
    // as a flag read by isOne.
    camera().setupCamera({fields.number(0), fields.number(1), fields.number(2)}, fields.unsignedInteger(3),
                         fields.number(4) == 1);
    return true;
}

/// Locked, and optionally movement radius, movement rate, recenter.
bool P_LockScroll(const TagFields& fields) {
    const bool locked = fields.isOne(0);
    camera().lockScroll.setServerValue(locked);
    // A short line changes only the lock and keeps the movement settings. From three fields on
    // they are all set, and an absent recenter is stored as "".
    if (fields.size() < 3)
        return true;

    camera().moveRadius.setServerValue(fields.text(1));
    camera().moveRate.setServerValue(fields.text(2));
    camera().moveRecenter.setServerValue(fields.text(3));
    // The circle is marked dirty after the radius, rate and recenter have been stored, so that a
    // redraw finds the new values.
    Command::layout().setDirtyMovementCircle(true);
    Command::layout().updateFromPLockScroll(locked);
    return true;
}

/// Locked.
bool P_LockZoom(const TagFields& fields) {
    camera().lockZoom.setServerValue(fields.isOne(0));
    // Set on every such line, whether it locks or unlocks.
    camera().lockZoomProcessed = true;
    return true;
}

/// Locked.
bool P_LockView(const TagFields& fields) {
    camera().lockView.setServerValue(fields.isOne(0));
    return true;
}

/// x, y, radius, pan mode.
bool TEMP_W_DRAG(const TagFields& fields) {
    // The circle is set before pan mode is switched, so the mode never starts with the circle of
    // an earlier line.
    Command::layout().setPanRadius(
        {Point(fields.integer(0), fields.integer(1)), static_cast<double>(fields.integer(2))});
    Command::layout().enablePanMode(fields.integer(3) == 1);
    return true;
}

// Heights and lighting. The ground is flat and evenly lit, so their values go nowhere.

bool P_ElevChange(const TagFields&) {
    // The old place is told that something changed, but not what, since the fields are not read.
    Command::instance().sPlaceOld().heightChange();
    return true;
}

bool P_ElevModeChange(const TagFields&) {
    Command::instance().sPlaceOld().elevModeChange();
    return true;
}

// As no heights are read, a chunk of them needs nothing more than a single change does.
constexpr Tag::Function P_ElevChunk = P_ElevChange;
constexpr Tag::Function P_ElevModeChunk = P_ElevModeChange;

/// Scale.
bool P_ElevScale(const TagFields& fields) {
    camera().zScale.setServerValue(fields.number(0));
    return true;
}

// Accepted without effect, so that the line is logged as handled.
bool P_VERTEXLIGHT(const TagFields&) {
    return true;
}

// The interaction table.

/// The table's address.
class P_InteractionDetail : public Tag {
public:
    // A class because loading ends later than the line: the loader needs an object to call back.
    P_InteractionDetail() : Tag("P_INTERACTIONDETAIL") {}

    bool exec(const TagFields& fields) override {
        if (fields.text(0).empty())
            return false;
        // True means only that the load has begun. A failure after this is logged in onLoaded and
        // can't change the answer.
        loading::XResourceLoader::getInstance().loadXML(fields.text(0),
                                                        {this, &P_InteractionDetail::onLoaded});
        return true;
    }

private:
    void onLoaded(const loading::XResource& table) {
        if (!table.success())
            return Log::error("P_INTERACTIONDETAIL failed to load interaction xml");
        // A table that can't be read is logged here. Otherwise the exception would leave through
        // the loader that made this call, long after the line was handled.
        try {
            Command::layout().interactionGuide().readXML(*table.xml());
        } catch (const std::exception& failure) {
            Log::error(std::string("P_INTERACTIONDETAIL had a problem with loading the state xml: ") +
                       failure.what());
        }
    }
};

/// State name.
bool TEMP_INTERACTIONSTATE(const TagFields& fields) {
    Command::layout().interactionGuide().setState(fields.text(0));
    return true;
}

} // namespace

// Function handlers go in by table. Those that are objects are registered singly below.
void registerPlaceTags(TagHandler& tags) {
    tags.registerTags({
        {"P_MAP", P_Map},
        {"P_MAPBLOCK", P_MapBlock},
        {"P_TILE", P_Tile},
        {"P_TILECHUNK", P_TileChunk},
        {"P_TILECHANGE", P_TileChange},
        {"P_ASSETSCOMPLETE", P_AssetsComplete},
        {"P_TILESPAWNSET", P_TileSpawnSet},
        {"P_TILESPAWNSCREATED", P_TileSpawnsCreated},
        {"P_EXPLORETILE", P_ExploreTile},
        {"P_GRID", P_Grid},
        {"P_LOAD_RESOURCEBUNDLE", P_LoadResourceBundle},
        {"P_CAMERA", P_Camera},
        {"P_LOCKSCROLL", P_LockScroll},
        {"P_LOCKZOOM", P_LockZoom},
        {"P_LOCKVIEW", P_LockView},
        {"TEMP_W_DRAG", TEMP_W_DRAG},
        {"P_ELEVCHANGE", P_ElevChange},
        {"P_ELEVCHUNK", P_ElevChunk},
        {"P_ELEVMODECHANGE", P_ElevModeChange},
        {"P_ELEVMODECHUNK", P_ElevModeChunk},
        {"P_ELEVSCALE", P_ElevScale},
        {"P_VERTEXLIGHT", P_VERTEXLIGHT},
        {"TEMP_INTERACTIONSTATE", TEMP_INTERACTIONSTATE},
    });
    tags.registerTag("P_INTERACTIONDETAIL", create<P_InteractionDetail>());
    // The same kind of handler under a second name. Each name has its own instance, but both fill
    // the layout's one interaction guide.
    tags.registerTag("TEMP_INTERACTIONDETAIL", create<P_InteractionDetail>());
}

} // namespace mirel::engine
