/*
 * Turns calls into events on the input queue. The position of the latest Down or Move is kept,
 * because Up and Key take none and send that one.
 */
#include "support/injected_pointer.h"

#include "engine/input/input.h"

namespace bassline::test {

void InjectedPointer::Down(Vector2 position) {
    last_ = position;
    Input::Queue({InputEvent::Kind::Down, position, {}});
}

void InjectedPointer::Move(Vector2 position) {
    last_ = position;
    Input::Queue({InputEvent::Kind::Move, position, {}});
}

void InjectedPointer::Up() { Input::Queue({InputEvent::Kind::Up, last_, {}}); }

void InjectedPointer::Key(std::string key) { Input::Queue({InputEvent::Kind::Key, last_, std::move(key)}); }

}  // namespace bassline::test
