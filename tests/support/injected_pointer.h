#pragma once
// Queues pointer and key events straight into the input queue, as the window does; positions
// are pixels of the actual screen, origin bottom-left. They become input in the next Step.
#include <string>

#include "engine/core/math.h"

namespace bassline::test {

class InjectedPointer {
public:
    void Down(Vector2 position);
    void Move(Vector2 position);
    void Up();  // where the pointer last was
    void Key(std::string key);

private:
    Vector2 last_{0, 0};
};

}  // namespace bassline::test
