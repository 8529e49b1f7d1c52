#pragma once

#include <string>
#include <vector>

namespace mirel::engine {

class GameObjectOld;
class IUndableCommand;

/// What a mode of editing may ask of the engine.
class IEngineModeControl {
public:
    virtual ~IEngineModeControl() = default;

    virtual void setWorldEvents(bool enabled) = 0;
    virtual void setUiVisible(bool visible) = 0;
    virtual void execCommand(IUndableCommand& command) = 0;
    virtual GameObjectOld* getObjByState(const std::string& templateId, double fromX, double fromY) = 0;
    virtual std::vector<GameObjectOld*> getObjectsAt(double x, double y) = 0;
    virtual bool canSelectObject(const GameObjectOld& object) = 0;
    virtual bool doesObjectSnap(const GameObjectOld& object) = 0;
    virtual bool isMoveOk(double x, double y) = 0;
};

/// Answers from the layout and its interaction table.
class EngineModeControl : public IEngineModeControl {
public:
    void setWorldEvents(bool enabled) override;
    /// The interface stays as it is in every mode.
    void setUiVisible(bool) override {}
    void execCommand(IUndableCommand& command) override;

    /// This engine cannot search for objects; both throw.
    GameObjectOld* getObjByState(const std::string& templateId, double fromX, double fromY) override;
    std::vector<GameObjectOld*> getObjectsAt(double x, double y) override;

    bool canSelectObject(const GameObjectOld& object) override;
    bool doesObjectSnap(const GameObjectOld& object) override;
    /// Goes by the pointer, whatever the coordinates.
    bool isMoveOk(double x, double y) override;
};

} // namespace mirel::engine
