#include "kplx/utils/DataUtils.h"

#include "kplx/types/KPLXArray.h"
#include "kplx/types/KPLXRequest.h"
#include "kplx/types/KPLXResult.h"
#include "kplx/types/KPLXUser.h"
#include "platform/FrameLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"

#include <future>

namespace mirel::kplx {
namespace {

struct TypedClass {
    std::string_view name;
    KPLXObject (*make)();
    bool takesTarget;
};

template <class T>
KPLXObject make() {
    return std::make_shared<T>();
}

constexpr TypedClass TYPED_CLASSES[] = {
    {"KPLXUser", make<KPLXUser>, false},
    {"KPLXDictionary", make<KPLXDictionary>, false},
    {"KPLXResult", make<KPLXResult>, true},
    {"KPLXRequest", make<KPLXRequest>, true},
    {"KPLXAggregateStatus", make<KPLXAggregateStatus>, true},
    {"KPLXArray", make<KPLXArray>, true},
    {"KPLXUserAccountInfo", make<KPLXUserAccountInfo>, true},
};

/// Scales the picture to cover the box, keeping its proportions: it may stick out on one side.
void cover(display::Bitmap& picture, double boxWidth, double boxHeight) {
    const double width = picture.bitmapData()->width();
    const double height = picture.bitmapData()->height();
    const double scale = std::max(boxWidth / width, boxHeight / height);
    if (!std::isfinite(scale) || scale <= 0) {
        KPLXTrace::line("unable to resize bitmap data");
        return;
    }
    picture.setScale(scale);
}

} // namespace

KPLXValue DataUtils::initializeFromObject(Value& source, const KPLXObject& target) {
    if (source.isText())
        return source.text();
    if (source.isNumber())
        return source.toNumber();
    if (source.isNull() || source.isBool())
        throw std::invalid_argument("a null or boolean has no typed form");

    const Value& type = source[KPLXSerializable::JSON_TYPE_KEY];
    if (type.isText() && !type.text().empty()) {
        for (const auto& typed : TYPED_CLASSES) {
            if (typed.name != type.text())
                continue;
            KPLXObject object = typed.takesTarget && target ? target : typed.make();
            object->fromJSON(source);
            return object;
        }
    }
    return source;
}

void DataUtils::convertByteArraytoBitmap(const KPLXStatus& status, std::string bytes,
                                         std::shared_ptr<PhotoRequest> request) {
    if (!status.isSuccess()) {
        if (request)
            request->gameCallback(status, nullptr);
        return;
    }
    auto done = [request](std::shared_ptr<display::BitmapData> decoded) {
        if (!request)
            return;
        if (!decoded) {
            KPLXTrace::line("loading userPhoto error: the bytes are no picture");
            request->gameCallback(KPLXStatus(KPLXStatus::GENERIC_ERROR), nullptr);
            return;
        }
        auto shown = std::make_shared<display::BitmapData>(decoded->image(), true);
        if (auto destination = request->imageDestination.lock()) {
            auto picture = create<display::Bitmap>(shown);
            const bool boxGiven = request->imageWidth.value_or(0) > 0 && request->imageHeight.value_or(0) > 0;
            cover(*picture, boxGiven ? *request->imageWidth : destination->width(),
                  boxGiven ? *request->imageHeight : destination->height());
            destination->addChild(picture);
        }
        if (request->user)
            request->user->setPhotoThumbnailBitmapData(request->socialNetwork, decoded->clone());
        request->gameCallback(KPLXStatus(KPLXStatus::SUCCESS), shown);
    };
    decodePicture(std::move(bytes), Callback<void(std::shared_ptr<display::BitmapData>)>::unowned(std::move(done)));
}

void DataUtils::decodePicture(std::string bytes, Callback<void(std::shared_ptr<display::BitmapData>)> done) {
    auto decoding = std::make_shared<std::future<Result<std::shared_ptr<display::BitmapData>>>>(
        std::async(std::launch::async, [bytes = std::move(bytes)] { return display::BitmapData::decode(bytes); }));
    // The frame goes on while the worker decodes; the answer is taken when the next frame starts.
    platform::FrameLoop::instance().nextFrame(Callback<>::unowned([decoding, done = std::move(done)] {
        auto decoded = decoding->get();
        done(decoded ? *decoded : nullptr);
    }));
}

std::string DataUtils::describe(const KPLXSerializable& object, int spacesLevel) {
    if (const auto* dictionary = dynamic_cast<const KPLXDictionary*>(&object))
        return dictionary->toString(spacesLevel);
    if (const auto* array = dynamic_cast<const KPLXArray*>(&object))
        return array->toString(spacesLevel);
    return object.toString();
}

} // namespace mirel::kplx
