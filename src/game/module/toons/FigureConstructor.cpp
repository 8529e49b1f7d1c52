/*
 * Builds stick figures from separately loaded parts and feeds them motion clips. Mesh, body
 * texture and head art may arrive in any order, so each arrival stores its part and tries to apply
 * it, which has an effect only once the mesh is there. A figure's own pack turns an animation key
 * into a file address; the clip loader resolves that address and either plays the clip from its
 * cache or lists the figure as waiting until the load ends. Loads end in callbacks, so a destroyed
 * figure is flagged and waiting figures are held weakly.
 */
#include "game/module/toons/FigureConstructor.h"

#include "foundation/Log.h"
#include "loading/CMS.h"
#include "loading/XResourceLoader.h"
#include "platform/Random.h"
#include "platform/display/BitmapData.h"
#include "skeleton/stickPeople/bvh/BvhUtils.h"
#include "skeleton/stickPeople/lineStyles/HeadStyles.h"

#include <cmath>
#include <unordered_map>

namespace mirel::game {

using namespace skeleton;

namespace {

/// The loader frees a cached picture's pixels after a while, so a figure keeps its own copy of its material;
/// figures that wear the same picture, by its revision, share one, which none of them changes.
std::shared_ptr<display::BitmapData> keptCopyOf(const display::BitmapData& loaded) {
    static std::unordered_map<std::uint64_t, std::weak_ptr<display::BitmapData>> copies;
    // Entries whose last figure is gone are dropped on each call, so the map does not grow with
    // pictures that nobody wears; it owns none itself.
    std::erase_if(copies, [](const auto& entry) { return entry.second.expired(); });
    auto& copy = copies[loaded.revision()];
    if (auto kept = copy.lock())
        return kept;
    auto made = loaded.clone();
    copy = made;
    return made;
}

/// The motions of each animation key that a figure knows before it is told any; a file named twice is
/// twice as likely.
const OrderedMap<Strings>& defaultPack() {
    static const Strings ROSIE_DANCES{"DanceAroundRosie.bvh", "DanceAroundRosieA.bvh", "DanceAroundRosieB.bvh",
                                "DanceAroundRosieB2.bvh"};
    static const Strings TAVERN_DRINKS{"dtinkbeer.bvh", "drink1.bvh", "bellylaugh.bvh", "drunk1A.bvh"};
    // Built once, on the first call. Each FigureConstructor copies it, so setAnimPack on one
    // figure leaves the others as they were.
    static const OrderedMap<Strings> PACK{
        {"collect_airport",
         {"directingtraffic.bvh", "directingtraffic1.bvh", "directingtraffic2.bvh", "directingtraffic3.bvh",
          "directingtraffic4.bvh", "directingtraffic5.bvh"}},
        {"collect_baker", {"laybricks.bvh"}},
        {"collect_barn", {"23_01B3.bvh", "tillground.bvh", "paint.bvh"}},
        {"collect_dance",
         {"breakdance1.bvh", "breakdance10.bvh", "breakdance11.bvh", "breakdance12.bvh", "breakdance13.bvh",
          "breakdance14.bvh", "breakdance2.bvh", "breakdance3.bvh", "breakdance4.bvh", "breakdance5.bvh",
          "breakdance5A.bvh", "breakdance6.bvh", "breakdance7.bvh", "breakdance8.bvh", "breakdance9.bvh"}},
        {"collect_helper", ROSIE_DANCES},
        {"collect_helper2", ROSIE_DANCES},
        {"collect_home", ROSIE_DANCES},
        {"collect_tavern", TAVERN_DRINKS},
        {"collect_tea", {"Mime1.BVH", "Mime2.BVH"}},
        {"collect_bar", TAVERN_DRINKS},
        {"collect_shed", {"toolwork.bvh", "joke6.bvh", "paint.bvh"}},
        {"collect_tower", {"saluteA.bvh", "salutemarchdance1.bvh", "highnkneemarch1.bvh", "21B5.bvh"}},
        {"collect_townhall", {"enthusiasm.bvh", "politicianHello.bvh"}},
        {"collect_trader", {"Getobjectmid1.BVH", "Getobjectmid1.BVH"}},
        {"collect_academy", {"sit_down_cross_leg.bvh"}},
        {"collect_casino", {"vougeing.bvh"}},
        {"collect_gym",
         {"stickenmoves.bvh", "excercizesquats.bvh", "exercizeelbowstoknees.bvh", "excersizetwistarmsup.bvh",
          "excersizearmrolls.bvh", "excersizearmrollsjog.bvh", "excercizetoetouchs.bvh",
          "excercisejumpingjacks.bvh"}},
        {"celebrateHard", {"avatar_jumpforjoy.bvh", "avatar_backflip.bvh", "avatar_kick_roundhouse_R.bvh"}},
        {"celebrateEasy", {"avatar_clap.bvh", "avatar_courtbow.bvh", "avatar_fist_pump.bvh"}},
        {"idleEvent", {"avatar_impatient.bvh", "avatar_hello.bvh", "avatar_express_shrug.bvh"}},
        {"idleStance", {"avatar_cross_arms.bvh", "avatar_stand_2.bvh", "avatar_stand_1.bvh"}},
        {"walk", {"avatar_walk.bvh"}},
        {"run", {"avatar_run.bvh"}},
        {"chop", {"avatar_punch_L.bvh"}},
        {"point", {"avatar_point_you.bvh"}},
        {"frame", {"paint.bvh", "frame.bvh", "paint4.bvh"}},
        {"kneel", {"Stand2Kneel1.bvh"}},
        {"open_gift", {"opensurprise.bvh"}},
        {"major_event", {"raisetheroof.bvh"}},
        {"wave", {"waving.bvh"}},
    };
    return PACK;
}

/// The leading whole number of the text after the first `mark`, up to the next ".": 0 for none.
double numberAfter(const std::string& address, std::string_view mark) {
    const auto at = address.find(mark);
    if (at == std::string::npos)
        return 0;
    const auto rest = address.substr(at + mark.size());
    // With the mark "_r", "walk_r90.bvh" leaves "90.bvh", then "90", and gives 90.
    // "avatar_run.bvh" holds the mark too but leaves "un", which parses to NaN and counts as 0.
    const double number = parseInt(before(rest, "."), 10);
    return std::isnan(number) ? 0 : number;
}

} // namespace

FigureConstructor::FigureConstructor(const std::string& uid) : _animPack(defaultPack()) {
    // StickAvatar::removeEquipable finds a piece by this label, so for equipment the uid has to be
    // the model address that the removal names.
    _figure->modelLabel = uid;
}

FigureConstructor::~FigureConstructor() = default;

// Mesh and picture loads already under way may still call back afterwards; both callbacks return
// at once when they see the flag.
void FigureConstructor::destroy() {
    _destroyed = true;
    _figure->destroy();
    if (_compositeHead)
        _compositeHead->events.removeEventListeners(this);
    _compositeHead = nullptr;
}

double FigureConstructor::turnFromAddress(const std::string& address) {
    return numberAfter(address, "_a");
}

void FigureConstructor::setModelUrn(const std::string& urn) {
    if (urn == _modelAddress)
        return;
    _modelAddress = urn;
    BvhLoadDelegate::loadMesh(urn, {this, &FigureConstructor::onMesh});
}

void FigureConstructor::onMesh(std::shared_ptr<Mesh> mesh) {
    if (_destroyed)
        return;
    _modelLoaded = true;
    _figure->setMesh(std::move(mesh));
    // An angle set beforehand wins over the address. At 0, an address such as "horse_a90.bvh"
    // gives 90, and the root is banked by 90 * π / 180, about 1.571 radians.
    if (angleRadian == 0)
        angleRadian = turnFromAddress(_modelAddress);
    if (angleRadian > 0) {
        Quat4d turn;
        turn.fromBank(angleRadian * M_PI / 180);
        _figure->root().quaternion.setRotation(turn);
    }
    // Head art and texture that came before the mesh are applied here, ahead of the event, so
    // listeners find them already on the figure.
    updateHeadArt();
    applyTexture();
    events.dispatchEvent(Event::COMPLETE);
}

void FigureConstructor::setMaterialUrn(const std::string& urn) {
    loading::XResourceLoader::instance().loadImage(urn, {this, [this](const loading::XResource& result) {
        if (_destroyed)
            return;
        // A failed load empties _texture, and applyTexture then does nothing, so the mesh keeps
        // the texture it already has.
        _texture = result.success() && result.bitmapData() ? keptCopyOf(*result.bitmapData()) : nullptr;
        applyTexture();
    }});
}

void FigureConstructor::applyTexture() {
    if (_modelLoaded && _texture)
        _figure->mesh()->setTexture(_texture);
}

void FigureConstructor::attachTo(Figure& parent, const std::string& vertName) {
    parent.addFigure(vertName, _figure);
}

void FigureConstructor::setHeadURL(const std::string& url) {
    _alternateHead = true;
    _headFile = url;
    const auto dot = url.rfind('.');
    // "face.movie" has its last dot at 4, so "movie", from 5 on, is compared without regard to
    // case. A url without a dot is a plain picture.
    const bool isMovie = dot != std::string::npos && equalsIgnoreCase(url.substr(dot + 1), MOVIE_EXTENSION);
    if (_compositeHead)
        _compositeHead->events.removeEventListeners(this);
    _compositeHead = nullptr;
    if (isMovie) {
        _compositeHead = std::make_shared<CompositeHead>();
        _headStyle = std::make_shared<SheetMovieHead>();
        _compositeHead->events.addEventListener(Event::CHANGE, this, &FigureConstructor::onCompositeChange);
        _compositeHead->addLayer(url);
    }
    updateHeadArt();
}

// Runs for a new head url, for a new layer and when the mesh arrives, and does nothing until both
// a head has been asked for and the mesh is loaded.
void FigureConstructor::updateHeadArt() {
    if (!_alternateHead || !_modelLoaded)
        return;
    auto& mesh = *_figure->mesh();
    if (!mesh.hasHeadLine())
        return;
    // A movie head keeps the SheetMovieHead that setHeadURL made. A plain picture gets its style
    // by the mesh's hint, so it has to wait for the mesh; with another hint _headStyle stays what
    // it was.
    if (!_compositeHead) {
        const auto& hint = mesh.getHeadLine().styleLabelHint;
        if (hint == Mesh::HEAD)
            _headStyle = std::make_shared<Sheet3dv2>(_headFile);
        else if (hint == Mesh::FLAT_HEAD)
            _headStyle = std::make_shared<SheetFlatHead>(_headFile);
    }
    mesh.setHeadStyle(_headStyle);
}

void FigureConstructor::onCompositeChange() {
    if (auto* movieHead = dynamic_cast<SheetMovieHead*>(_headStyle.get()); movieHead && _compositeHead)
        movieHead->sheet.setBitmap(*_compositeHead->getBitmap(), 4, 4);
}

void FigureConstructor::setHeadFeature(const std::string& target, const std::string& url) {
    if (_compositeHead)
        _compositeHead->swapLayer(target, url);
}

void FigureConstructor::setHeadLayer(const std::string& name, const std::string& url) {
    _alternateHead = true;
    setHeadFeature(name, url);
    updateHeadArt();
}

// "wave=a.bvh*b.bvh,walk=c.bvh" gives "wave" two files and "walk" one. A key named here has its
// whole list replaced, other keys keep theirs, and a piece without "=" is skipped.
void FigureConstructor::setAnimPack(const std::string& anims) {
    for (const auto& piece : split(anims, ",")) {
        const auto equals = piece.find('=');
        if (equals == std::string::npos)
            continue;
        _animPack.set(piece.substr(0, equals), split(piece.substr(equals + 1), "*"));
    }
}

std::string FigureConstructor::getOneAnimOrRandom(const std::string& type) const {
    std::string file;
    if (const auto* files = _animPack.find(type); files && !files->empty())
        file = (*files)[std::size_t(platform::Random::below(double(files->size())))];
    // Full addresses pass unchanged; a bare "waving.bvh" becomes "CMS:avatar/anim/waving.bvh".
    if (file.starts_with("http") || file.starts_with("CMS:"))
        return file;
    return std::string(ANIM_PREFIX) + file;
}

void FigureConstructor::addShovel(Figure& figure) {
    const auto style = std::make_shared<Outline>();
    style->label = "TOOLS_SHOVEL";
    figure.mesh()->addLine("LINETOOLSHOVEL", "lHand55", "rHand79", "TOOLS_SHOVEL", {}, style);
    figure._defineMesh();
}

// The lambda holds its own copies of the address and the callback, because the load may end after
// this call has returned. A failed load ends silently, an unreadable file is logged.
void BvhLoadDelegate::loadMesh(const std::string& urn, OnMesh callback) {
    loading::XResourceLoader::instance().loadBinary(
        urn, {CallbackTarget(), [urn, callback](const loading::XResource& result) {
            if (!result.success())
                return;
            auto mesh = BvhUtils::createMesh(result.data());
            if (!mesh)
                return Log::warn("The model " + urn + " cannot be read: " + mesh.error());
            callback(*mesh);
        }});
}

void BvhLoadDelegate::loadSequence(const std::string& urn, OnSequence callback) {
    loading::XResourceLoader::instance().loadBinary(
        urn, {CallbackTarget(), [urn, callback](const loading::XResource& result) {
            if (!result.success())
                return;
            auto sequence = BvhUtils::createSequence(result.data());
            if (!sequence)
                return Log::warn("The motion " + urn + " cannot be read: " + sequence.error());
            callback(*sequence);
        }});
}

double FileControlsClass::correctionFromAddress(const std::string& address) {
    return numberAfter(address, "_r") * M_PI / 180;
}

void FileControlsClass::onCreated() {
    if (!loading::CMS::isReady())
        loading::CMS::onReady({this, &FileControlsClass::reissue});
}

void FileControlsClass::reissue() {
    // The list is emptied before the loop because loadBVHAnim may add to _pending again, which
    // would invalidate iterators into it. Figures that have died meanwhile are dropped.
    const auto waiting = std::exchange(_pending, {});
    for (const auto& [figure, address] : waiting)
        if (const auto target = figure.lock())
            loadBVHAnim(target, address);
}

// A new request replaces the figure's earlier one, so a clip that arrives late for the earlier
// address no longer plays on it. Entries of dead figures go too.
void FileControlsClass::setPending(const std::shared_ptr<Figure>& target, const std::string& address) {
    std::erase_if(_pending, [&](const auto& entry) {
        const auto figure = entry.first.lock();
        return !figure || figure == target;
    });
    _pending.emplace_back(target, address);
}

// Before the CMS is ready the url is queued as given and resolved on reissue. From then on
// _pending and _cache both use the resolved address, which onLoaded compares.
void FileControlsClass::loadBVHAnim(const std::shared_ptr<Figure>& target, const std::string& url) {
    if (!loading::CMS::isReady())
        return setPending(target, url);
    const auto address = loading::XResourceLoader::getDefaultDomain().resolveToString(url);
    if (const auto cached = _cache.find(address); cached != _cache.end())
        return target->playAnim(cached->second);
    // The figure is listed before the load starts, so that an answer given within the call would
    // still find it waiting.
    setPending(target, address);
    loading::XResourceLoader::instance().loadBinary(
        address, {this, [this, address](const loading::XResource& result) { onLoaded(address, result); }});
}

void FileControlsClass::onLoaded(const std::string& address, const loading::XResource& result) {
    if (!result.success())
        return Log::warn("failed to load the thinger.. " + address);
    // Two figures that ask for one address before it is cached start two loads. The first answer
    // serves both; the second then finds nobody waiting and a cached clip, and is not decoded
    // again.
    const bool waited = std::ranges::any_of(_pending, [&](const auto& entry) { return entry.second == address; });
    if (!waited && _cache.contains(address))
        return;

    std::shared_ptr<Sequence> sequence;
    if (contains(address, ".bvx")) {
        ByteBuffer bytes(result.data());
        auto decoded = std::make_shared<Sequence>();
        if (auto read = decoded->deserialize(bytes); !read)
            return Log::warn("The motion " + address + " cannot be read: " + read.error());
        sequence = std::move(decoded);
    } else {
        auto read = BvhUtils::createSequence(result.data());
        if (!read)
            return Log::warn("The motion " + address + " cannot be read: " + read.error());
        sequence = *read;
    }
    // Set before the clip is cached or played, because the figures that play it share this one
    // Sequence object.
    sequence->animCorrection = correctionFromAddress(address);
    if (allowCache)
        _cache[address] = sequence;

    // A request made while a clip starts lands in the fresh list. If A waits for one clip and B
    // for another, the arrival of A's clip plays on A and puts B back.
    const auto waiting = std::exchange(_pending, {});
    for (const auto& [figure, wanted] : waiting) {
        const auto target = figure.lock();
        if (target && wanted == address)
            target->playAnim(sequence);
        else if (target)
            _pending.emplace_back(figure, wanted);
    }
}

} // namespace mirel::game
