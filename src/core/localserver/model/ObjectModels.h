#pragma once

#include "core/localserver/config/GameConstants.h"
#include "core/localserver/model/AbstractModel.h"

namespace mirel::localserver {

/// The record of something that stands in a place. `PlaceService` makes them.
class ObjectModel : public RecordModel {
public:
    explicit ObjectModel(ObjectId uid) : _uid(uid) {}

    ObjectId uid() const { return _uid; }

    /// A copy of every field: the form in which replies carry the record.
    virtual Value toValue() const;

protected:
    std::string keyIn(std::string_view table) const;

private:
    ObjectId _uid;
};

/// A placed or stored buildable.
class BuildableModel : public ObjectModel {
public:
    static constexpr const char* LOG_KEY = "buildable_model";
    static constexpr const char* MODULE_PARAMS_LOG_KEY = "module_params_model";
    std::string getLogKey() const override { return keyIn(LOG_KEY); }

    using ObjectModel::ObjectModel;

    double x() const { return _x; }
    double y() const { return _y; }
    double z() const { return _z; }
    double zr() const { return _zr; }
    const std::string& artIndex() const { return _artIndex; }
    const std::string& templateId() const { return _templateId; }
    const std::string& buildableUID() const { return _buildableUID; }
    int major() const { return _major; }
    int minor() const { return _minor; }
    int state() const { return _state; }
    bool isRotated() const { return _isRotated; }
    bool isVisible() const { return _isVisible; }
    bool stored() const { return _stored; }
    double repeatCount() const { return _repeatCount; }
    double endWaitStateTime() const { return _endWaitStateTime; }
    double endActionStateTime() const { return _endActionStateTime; }
    double timeRemaining() const { return _timeRemaining; }
    int indicatorId() const { return _indicatorId; }
    int progressBarId() const { return _progressBarId; }

    void setX(double value) { change("x", _x, value); }
    void setY(double value) { change("y", _y, value); }
    void setZ(double value) { change("z", _z, value); }
    void setZr(double value) { change("zr", _zr, value); }
    void setArtIndex(std::string value) { change("artIndex", _artIndex, std::move(value)); }
    void setTemplateId(std::string value) { change("templateId", _templateId, std::move(value)); }
    void setBuildableUID(std::string value) { change("buildableUID", _buildableUID, std::move(value)); }
    void setMajor(int value) { change("major", _major, value); }
    void setMinor(int value) { change("minor", _minor, value); }
    void setState(int value) { change("state", _state, value); }
    void setIsRotated(bool value) { change("isRotated", _isRotated, value); }
    void setIsVisible(bool value) { change("isVisible", _isVisible, value); }
    void setStored(bool value) { change("stored", _stored, value); }
    void setRepeatCount(double value) { change("repeatCount", _repeatCount, value); }
    void setEndWaitStateTime(double value) { change("endWaitStateTime", _endWaitStateTime, value); }
    void setEndActionStateTime(double value) { change("endActionStateTime", _endActionStateTime, value); }
    void setTimeRemaining(double value) { change("timeRemaining", _timeRemaining, value); }
    void setIndicatorId(int value) { change("indicatorId", _indicatorId, value); }
    void setProgressBarId(int value) { change("progressBarId", _progressBarId, value); }

    /// What modules keep on the buildable, each a module's name, ":" and a value.
    const Strings& moduleParams() const { return _moduleParams; }

    /// The first parameter that begins with `prefix`, whole; empty when there is none.
    std::string findModuleParam(std::string_view prefix) const;

    void addModuleParam(const std::string& param);

    /// Of several equal parameters only the first goes.
    void removeModuleParam(const std::string& param);

    /// Takes the stored parameters, and journals nothing.
    void initModuleParams(Strings params) { _moduleParams = std::move(params); }

    Value toValue() const override;

    /// The form in snapshots, which blanks the end times.
    Value toJSON() const;

private:
    std::span<const Column> columns() const override;

    double _x = 0;
    double _y = 0;
    double _z = 0;
    double _zr = 0;
    std::string _artIndex;
    std::string _templateId;
    std::string _buildableUID;
    int _major = 1; ///< The current step of the sequence, from 1.
    int _minor = 0;
    int _state = GameConstants::BUILDABLE_STATE_READY;
    bool _isRotated = false;
    bool _isVisible = true;
    bool _stored = false;
    double _repeatCount = 0;        ///< Times that the current step was completed.
    double _endWaitStateTime = 0;   ///< Epoch seconds.
    double _endActionStateTime = 0; ///< Epoch seconds.
    double _timeRemaining = 0;      ///< Of a paused action, in milliseconds.
    int _indicatorId = 0;
    int _progressBarId = 0;
    Strings _moduleParams;
};

/// A character: the player's own avatar or one of the villagers.
class PlayerAvatarModel : public ObjectModel {
public:
    static constexpr const char* LOG_KEY = "player_avatar_model";
    std::string getLogKey() const override { return keyIn(LOG_KEY); }

    using ObjectModel::ObjectModel;

    double x() const { return _x; }
    double y() const { return _y; }
    double scale() const { return _scale; }
    const std::string& avatarUID() const { return _avatarUID; }
    bool isUserAvatar() const { return _isUserAvatar; }
    bool isWorkerAvatar() const { return _isWorkerAvatar; }

    void setX(double value) { change("x", _x, value); }
    void setY(double value) { change("y", _y, value); }
    void setScale(double value) { change("scale", _scale, value); }
    void setAvatarUID(std::string value) { change("avatarUID", _avatarUID, std::move(value)); }
    void setIsUserAvatar(bool value) { change("isUserAvatar", _isUserAvatar, value); }
    void setIsWorkerAvatar(bool value) { change("isWorkerAvatar", _isWorkerAvatar, value); }

    /// The form in snapshots.
    Value toJSON() const;

private:
    std::span<const Column> columns() const override;

    double _x = 0;
    double _y = 0;
    double _scale = 1;
    std::string _avatarUID;
    bool _isUserAvatar = false;
    bool _isWorkerAvatar = false;
};

/// A picture on the ground.
class DecalsModel : public ObjectModel {
public:
    static constexpr const char* LOG_KEY = "decals_model";
    std::string getLogKey() const override { return keyIn(LOG_KEY); }

    using ObjectModel::ObjectModel;

    const std::string& decalUID() const { return _decalUID; }
    double x() const { return _x; }
    double y() const { return _y; }
    bool isRotated() const { return _isRotated; }

    void setDecalUID(std::string value) { change("decalUID", _decalUID, std::move(value)); }
    void setX(double value) { change("x", _x, value); }
    void setY(double value) { change("y", _y, value); }
    void setIsRotated(bool value) { change("isRotated", _isRotated, value); }

    /// The form in snapshots.
    Value toJSON() const { return columnValues(); }

private:
    std::span<const Column> columns() const override;

    std::string _decalUID;
    double _x = 0;
    double _y = 0;
    bool _isRotated = false;
};

} // namespace mirel::localserver
