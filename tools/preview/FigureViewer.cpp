// Draws a stick figure playing each of its motions, turning under the game's camera, with any equipment hung
// from a node: a contact sheet for whoever makes toon content, before the figure is placed in a game.

#include "ContactSheet.h"
#include "game/module/toons/FigureConstructor.h"
#include "platform/Files.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/movie/Expressions.h"
#include "skeleton/stickPeople/bvh/BvhUtils.h"
#include "skeleton/stickPeople/lineStyles/HeadStyles.h"
#include "skeleton/stickPeople/lineStyles/LineStyles.h"
#include "skeleton/stickPeople/scene/StickView.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cmath>

namespace {

using namespace mirel;
using namespace mirel::skeleton;

struct Options {
    std::string model;
    std::string texture;
    std::string head;
    Strings motions;
    Strings equipment;
    std::string output = "figure.png";
    double zoom = 2;
    int poses = 8;
    std::string background = "#6f9a55";
    // When this is not empty, the motion is written in compressed form and no sheet is drawn.
    std::string compressed;
};

// Cuts at the first dot after the last slash: "a/walk.v2.bvh" gives "walk". Without a slash, npos
// + 1 wraps to 0 and the whole string is searched.
std::string stemOf(const std::string& path) {
    const auto name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

std::string readOrThrow(const std::string& path) {
    auto bytes = platform::readFile(path);
    if (!bytes)
        throw std::runtime_error(bytes.error());
    return *bytes;
}

std::shared_ptr<display::BitmapData> picture(const std::string& path) {
    auto decoded = display::BitmapData::decode(readOrThrow(path));
    // The decoder sees bytes alone, so the path is put into the message here.
    if (!decoded)
        throw std::runtime_error(path + ": " + decoded.error());
    return *decoded;
}

/// A bone that names no style, as a plain motion-capture file's bones all do: a plain line, which shows
/// whatever the thickness of its ends, darker with depth.
class PlainBone : public ALineStyle {
public:
    void apply(StickView& view, const StickLine& line) override {
        constexpr double WIDTH = 3;
        constexpr std::uint32_t NEAR = 0x3B2A1E;
        const double shade = 0.6 + 0.4 * depthFactor(view, line.v2->absPos.z);
        // Each channel is scaled by itself and shifted back, so that fractions of one cannot spill
        // into the next. At a depth factor of 0.5 the shade is 0.8, and the red 0x3B, 59, becomes
        // 47.
        const auto channel = [&](int shift) { return std::uint32_t(((NEAR >> shift) & 0xFF) * shade) << shift; };
        auto& graphics = view.graphics();
        graphics.lineStyle(WIDTH, channel(16) | channel(8) | channel(0), 1);
        graphics.moveTo(line.v1->render.x, line.v1->render.y);
        graphics.lineTo(line.v2->render.x, line.v2->render.y);
        // The graphics belong to the view and are shared, so the pen is reset lest this width and
        // colour carry over to whatever is drawn next.
        graphics.lineStyle(0, 0, 0);
    }
};

std::shared_ptr<Mesh> mesh(const std::string& path, const std::string& texture) {
    auto read = BvhUtils::createMesh(readOrThrow(path));
    if (!read)
        throw std::runtime_error(path + ": " + read.error());
    Mesh& model = **read;
    if (!texture.empty())
        model.setTexture(picture(texture));
    // The game draws only styled bones; here every bone shows, so that any such file can be looked at.
    const auto plain = std::make_shared<PlainBone>();
    // Styles that the file names are kept. One PlainBone can serve all the other lines because it
    // holds no state of its own.
    for (const auto& line : model.lines) {
        if (!line->style)
            line->style = plain;
    }
    // The head's style is set through the model, and the line may be asked for only once
    // hasHeadLine has confirmed it. giveHead may replace this style later.
    if (model.hasHeadLine() && !model.getHeadLine().style)
        model.setHeadStyle(plain);
    return *read;
}

std::shared_ptr<Sequence> motion(const std::string& path) {
    auto read = BvhUtils::createSequence(readOrThrow(path));
    if (!read)
        throw std::runtime_error(path + ": " + read.error());
    return *read;
}

/// The head line's style from a sheet, as the game chooses it by the line's label.
void giveHead(Mesh& model, const std::string& sheet) {
    // Without a sheet the head keeps the style that mesh left on it.
    if (sheet.empty() || !model.hasHeadLine())
        return;
    std::shared_ptr<HeadStyle> head;
    // The choice rests on the label hint, not on the style already set, so the plain style from
    // mesh does not affect it.
    if (model.getHeadLine().styleLabelHint == Mesh::FLAT_HEAD) {
        head = std::make_shared<SheetFlatHead>();
        head->sheet.setBitmap(*picture(sheet), 4, 4);
    } else {
        head = std::make_shared<Sheet3dv2>();
        head->sheet.setBitmap(*picture(sheet), 48, 7);
    }
    model.setHeadStyle(head);
}

/// "model file,texture file,vertex".
std::shared_ptr<Figure> equipment(const std::string& spec) {
    // The comma is the separator, so a path that contains one gives too many parts and is refused
    // below.
    const Strings parts = split(spec, ",");
    if (parts.size() != 3)
        throw std::runtime_error("--equip takes MODEL,TEXTURE,VERTEX, not " + spec);
    auto figure = std::make_shared<Figure>();
    figure->setMesh(mesh(parts[0], parts[1]));
    // writeSheet passes this name to addFigure, which hangs the tool from the carrier's node.
    figure->targetNodeName = parts[2];
    // The angle comes from the model's path, in degrees, and is turned into radians for the
    // quaternion: 90 becomes about 1.571. Zero or less leaves the root's rotation untouched.
    if (const double turn = game::FigureConstructor::turnFromAddress(parts[0]); turn > 0) {
        Quat4d bank;
        bank.fromBank(turn * M_PI / 180);
        figure->root().quaternion.setRotation(bank);
    }
    return figure;
}

/// The first motion in the compressed form, which the game reads from a file whose name holds ".bvx".
void writeCompressed(const Options& options) {
    ByteBuffer bytes;
    // The parser requires at least one motion, so front() has something to return.
    motion(options.motions.front())->serialize(bytes);
    if (const auto written = platform::writeFile(options.compressed, bytes.bytes(), platform::Durability::DISPOSABLE);
        !written)
        throw std::runtime_error(written.error());
}

// One figure, scene and canvas serve the whole sheet. For each pose the figure is turned, its
// animation is set to a moment, the view is rendered, and the canvas is copied into a bitmap that
// goes onto the sheet.
void writeSheet(const Options& options) {
    auto figure = std::make_shared<Figure>();
    auto model = mesh(options.model, options.texture);
    // This must follow mesh, which may have put the plain style on the head line.
    giveHead(*model, options.head);
    figure->setMesh(model);
    for (const auto& spec : options.equipment) {
        auto tool = equipment(spec);
        figure->addFigure(tool->targetNodeName, tool);
    }

    constexpr double WIDTH = 150, HEIGHT = 200;
    StickScene scene;
    scene.addFigure(figure);
    const auto canvas = create<display::Sprite>();
    StickView view(*canvas, scene);
    // The view is 290 high but a cell is 200, so what is drawn below the cell's edge is cut off.
    view.setSize(WIDTH, HEIGHT * 1.45);
    view.camera().usePerpective = false;
    view.camera().zoom = options.zoom;
    // The angle is about 26.6 degrees, which puts the eye near (89.4, 44.7, 89.4).
    const double theta = std::atan2(1, 2);
    view.camera().eye = {100 * std::cos(theta), 100 * std::sin(theta), 100 * std::cos(theta)};

    preview::ContactSheet sheet(false);
    // Poses are sampled at times computed from this one reading, so nothing waits for the motion
    // to play in real time.
    const double start = Clock::currentTimeMS();
    for (const auto& path : options.motions) {
        const auto clip = motion(path);
        figure->playAnim(clip);
        const double duration = clip->getDuration();
        for (int pose = 0; pose < options.poses; ++pose) {
            // Each pose a step further through the motion and an eighth of a turn further round, facing
            // the viewer first.
            const double degrees = 45 + 360.0 * pose / options.poses;
            // The angle goes up by 360 / poses from 45: eight poses give 45, 90 and so on to 360,
            // which the caption's fmod shows as 0.
            figure->setFacing(degrees * M_PI / 180, 0);
            // The half step samples the middle of each slice: eight poses of a 1000 ms motion fall
            // at 62.5, 187.5 and on to 937.5, clear of both ends. Facing and time must both be set
            // before render.
            figure->root().updateAnimation(start + duration * (pose + 0.5) / options.poses);
            view.render();
            // A new bitmap for each pose, as the sheet holds its cells until it is written while
            // the canvas is drawn on again. It starts transparent, so the sheet's background shows
            // through.
            auto cell = std::make_shared<display::BitmapData>(int(WIDTH), int(HEIGHT), true, 0);
            cell->draw(*canvas, {.smoothing = true});
            // Eight cells of 150 with gaps of 20 bring the pen to 1360, and a ninth would end at
            // 1510, past the row's 1500. So at the default count, with captions no wider than a
            // cell, the next motion starts a new row.
            sheet.add(create<display::Bitmap>(cell), fmt::format("{} {:g}°", stemOf(path), std::fmod(degrees, 360)));
        }
    }
    sheet.write(options.output, 1, display::readColor(options.background));
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app("Draws a stick figure playing its motions, turning round, into a PNG file.");
    app.add_option("model", options.model, "The model's hierarchy text")->required();
    app.add_option("--texture", options.texture, "The body texture, a front picture of the model");
    app.add_option("--head", options.head, "The head's sheet");
    app.add_option("--motion", options.motions, "Motion files, one row each")->required();
    app.add_option("--equip", options.equipment, "MODEL,TEXTURE,VERTEX of something the figure carries");
    app.add_option("--zoom", options.zoom)->check(CLI::Range(0.1, 8.0))->capture_default_str();
    // The lower bound also keeps writeSheet from dividing by zero.
    app.add_option("--poses", options.poses, "Poses a motion")->check(CLI::Range(1, 32))->capture_default_str();
    app.add_option("-o,--output", options.output)->capture_default_str();
    app.add_option("--background", options.background)->capture_default_str();
    app.add_option("--compress", options.compressed, "Writes the first motion compressed to this file instead");
    // The macro returns from main on a parsing error or a request for help, before any file is
    // read.
    CLI11_PARSE(app, argc, argv);

    int status = 0;
    try {
        if (options.compressed.empty())
            writeSheet(options);
        else
            writeCompressed(options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        status = 1;
    }
    // Reached after success and failure alike, when the figure, scene and view made inside the try
    // block are already gone.
    Instances::clear();
    return status;
}
