#pragma once

#include "base/Callback.h"
#include "foundation/Clock.h"

#include <deque>
#include <string>

namespace mirel::engine {
class GameObject;
}

namespace mirel::game {

class AvatarObject;

/// Something that an avatar does when its turn comes.
class IQueueAction : public Tracked {
public:
    using Done = Callback<void(IQueueAction&)>;

    /// It has been queued.
    virtual void setup() {}
    /// Its turn has come.
    virtual void handleAction() = 0;
    /// It is called off, whether started or not.
    virtual void dispose() = 0;
};

struct QueueNode {
    /// May be empty.
    std::string uniqueID;
    std::shared_ptr<IQueueAction> data;
};

/// An avatar's actions, first in, first out. An action may clear the queue that holds it: what leaves the
/// queue lives to the end of the frame.
class Queue {
public:
    void add(std::shared_ptr<IQueueAction> action, std::string entryId = {});
    /// Drops the front entry, without calling it off.
    void remove();
    /// Calls every entry off.
    void clear();

    const QueueNode* peek() const { return _nodes.empty() ? nullptr : &_nodes.front(); }
    bool isInQueue(std::string_view entryId) const;
    int length() const { return static_cast<int>(_nodes.size()); }
    /// How many entries have an id.
    int maxNumUniqueItems() const;

private:
    std::deque<QueueNode> _nodes;
};

/// Walks to a building, which is dimmed until then. Where there is no way, it clears the whole queue; when
/// the building is gone on arrival, it moves on to the next one. Neither calls back.
class QueueAction_Work : public IQueueAction {
public:
    QueueAction_Work(AvatarObject& avatar, engine::GameObject& building, Done onArrival);

    void setup() override;
    void handleAction() override;
    void dispose() override;

private:
    bool hasBuilding() const;
    bool walkToBuilding();
    bool walkTo(Point tile, bool forcePath = false);
    void arrive();
    void giveUp();
    void skipBuilding();

    Weak<AvatarObject> _avatar;
    Weak<engine::GameObject> _building;
    Done _callback;
};

/// Plays a row of "Animations" for its full length; an endless one, once.
class QueueAction_PlayAnim : public IQueueAction {
public:
    QueueAction_PlayAnim(AvatarObject& avatar, std::string animLabel, Done onFinished);

    void handleAction() override;
    void dispose() override;

private:
    Weak<AvatarObject> _avatar;
    std::string _animLabel;
    Done _callback;
    Clock::Id _clockId = 0;
};

} // namespace mirel::game
