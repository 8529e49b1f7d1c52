/*
 * Draws a movie's symbols into one captioned picture. The source is bundled and parsed, clips are
 * chosen by name, and each is shown at the requested frame or once for each of its labels. The
 * chosen clips serve as templates: every picture gets an instance of its own, which the contact
 * sheet keeps until the PNG is written. Exceptions end in main as a message and exit status 1.
 */
#include "ContactSheet.h"
#include "base/Instances.h"
#include "platform/display/MovieClip.h"
#include "platform/movie/Expressions.h"
#include "platform/movie/Movie.h"
#include "platform/movie/MovieBundler.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace {

using namespace mirel;
using display::MovieClip;

struct Options {
    std::string source;
    std::string output = "preview.png";
    Strings symbols;
    std::string frame;
    std::string background = "#6f9a55";
    double scale = 1;
    bool allLabels = false;
    bool outline = false;
    bool tree = false;
};

std::vector<std::shared_ptr<MovieClip>> chooseClips(const display::Movie& movie, const Strings& wanted) {
    std::vector<std::shared_ptr<MovieClip>> clips;
    if (auto root = movie.createRoot();
        root->numChildren() > 0 && (wanted.empty() || contains(wanted, "root")))
        clips.push_back(std::move(root));
    for (const std::string& name : movie.symbolNames()) {
        // A clip is made for each symbol before the test, because the name compared is the one
        // that the clip reports.
        if (auto clip = movie.createClip(name); wanted.empty() || contains(wanted, clip->symbolName()))
            clips.push_back(std::move(clip));
    }
    // At least one clip is needed, and at least as many as the names given: three names with two
    // matches end here, with the list of symbols to choose from.
    if (clips.size() < std::max<std::size_t>(1, wanted.size()))
        throw std::runtime_error(
            fmt::format("No such symbol. There are: {}", join(movie.symbolNames(), " ")));
    return clips;
}

/// "" stands for the clip as it is made.
Strings framesToShow(const MovieClip& clip, const Options& options) {
    // A clip without labels falls back to the single frame option even when all labels are asked
    // for, so it still gets a picture.
    if (!options.allLabels || clip.currentLabels().empty())
        return {options.frame};
    Strings labels;
    for (const auto& label : clip.currentLabels())
        labels.push_back(label.name);
    return labels;
}

void writePreview(const Options& options) {
    const auto movie = *display::Movie::parse(*display::bundleMovie(options.source));
    preview::ContactSheet sheet(options.outline);
    for (const auto& original : chooseClips(*movie, options.symbols)) {
        for (const std::string& frame : framesToShow(*original, options)) {
            // One instance cannot show two frames or stand in two places on the sheet, so each
            // frame gets a new one.
            const auto clip = original->newInstance();
            if (!frame.empty())
                clip->gotoAndStop(frame);
            // Printed after the jump to the frame, so the listing describes the children present
            // there.
            if (options.tree)
                fmt::print("{}", preview::describeTree(*clip));
            sheet.add(clip, fmt::format("{} {}", clip->symbolName(), frame));
        }
    }
    sheet.write(options.output, options.scale, display::readColor(options.background));
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app("Draws the symbols of a movie's source into a PNG file.");
    app.add_option("source", options.source, "The movie, or a file that movies import")->required();
    app.add_option("-o,--output", options.output, "The picture to write")->capture_default_str();
    app.add_option("--symbol", options.symbols, "Bare names, or \"root\"; all by default");
    app.add_option("--frame", options.frame, "A frame number or label");
    app.add_flag("--all-labels", options.allLabels, "One picture for each label");
    app.add_option("--scale", options.scale)->check(CLI::Range(0.05, 16.0));
    app.add_option("--background", options.background)->capture_default_str();
    app.add_flag("--outline", options.outline, "Marks the boxes of text fields and areas");
    app.add_flag("--tree", options.tree, "Prints the named children and their bounds");
    CLI11_PARSE(app, argc, argv);

    int status = 0;
    try {
        writePreview(options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        status = 1;
    }
    // Runs after success and failure alike, once the movie, clips and sheet of writePreview have
    // been released.
    Instances::clear();
    return status;
}
