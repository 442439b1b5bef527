#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

// One finger (or the mouse). Locations are in design points, y up (the view
// converts from window pixels before the dispatcher sees them).
class Touch : public Ref {
public:
    static RefPtr<Touch> create(int id, Vec2 location) { return makeRef<Touch>(id, location); }
    Touch(int id, Vec2 location) : id_(id), start_(location), previous_(location), current_(location) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return current_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Movement since the previous event of this touch.
    Vec2 getDelta() const { return current_ - previous_; }
    void moveTo(Vec2 location) {
        previous_ = current_;
        current_ = location;
    }

private:
    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 current_;
};

}  // namespace engine
