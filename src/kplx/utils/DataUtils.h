#pragma once

#include "kplx/types/KPLXSerializable.h"

namespace mirel::display {
class BitmapData;
class DisplayObjectContainer;
} // namespace mirel::display

namespace mirel::kplx {

class KPLXUser;

using PhotoCallback = Callback<void(const KPLXStatus&, const std::shared_ptr<display::BitmapData>&)>;

/// What a photo download needs once its bytes are in: where the picture goes, whose it is, and whom to tell.
struct PhotoRequest {
    /// Held weakly: a row that is gone by the time the photo arrives gets nothing.
    std::weak_ptr<display::DisplayObjectContainer> imageDestination;
    KPLXSocialNetwork socialNetwork;
    std::shared_ptr<KPLXUser> user;
    PhotoCallback gameCallback;
    /// The box to cover, when the caller gave one.
    std::optional<double> imageWidth;
    std::optional<double> imageHeight;
};

class DataUtils {
public:
    /// The typed value of a parsed JSON value, chosen by its "type"; the five classes that take a target
    /// read into it when one is given. Texts, numbers, lists and objects of no known type come back as they
    /// are. Throws for null and booleans, which have no typed form.
    static KPLXValue initializeFromObject(Value& source, const KPLXObject& target = nullptr);

    /// The photo operation's own completion. A failed status, or bytes that are no picture, reach the
    /// game's callback with no picture; a picture is put into the destination first, covering its box, and
    /// kept on the user for the network.
    static void convertByteArraytoBitmap(const KPLXStatus& status, std::string bytes,
                                         std::shared_ptr<PhotoRequest> request);

    /// Decodes a PNG or JPEG on a worker, and answers on the next frame with a picture or none.
    static void decodePicture(std::string bytes, Callback<void(std::shared_ptr<display::BitmapData>)> done);

    /// The text form of a nested value, containers at `spacesLevel`.
    static std::string describe(const KPLXSerializable& object, int spacesLevel);
};

} // namespace mirel::kplx
